// The root objects of a document: the root product of a part or product document.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

extern const IID IID_CATIDocRoots;

class CATIDocRoots : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the roots in document order; empty
  // for a document without root product.
  virtual CATListValCATBaseUnknown_var* GiveDocRoots() = 0;
};
CATDeclareHandler(CATIDocRoots, CATBaseUnknown);
