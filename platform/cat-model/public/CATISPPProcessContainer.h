// The root container of a process document (CATInit::GetRootContainer
// ("CATISPPProcessContainer")): the products the process works on, and its
// processes.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

extern const IID IID_CATISPPProcessContainer;

class CATISPPProcessContainer : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the products of the process's
  // product list (CATIProduct instances), in order; null once detached.
  virtual CATListValCATBaseUnknown_var* GetAllProducts() = 0;
  // A new list (the caller deletes it) of the processes (features that publish
  // parameters: CATISpecObject, CATIParmPublisher), in order; null once detached.
  virtual CATListValCATBaseUnknown_var* GetProcessList() = 0;
};
CATDeclareHandler(CATISPPProcessContainer, CATBaseUnknown);
