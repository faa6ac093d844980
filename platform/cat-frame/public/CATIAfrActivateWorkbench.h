// The workbench the frame activates for a document's root object: when a
// window opens on a product document, the frame asks the root product for this
// interface (which makes the extension that answers it) and for its workbench.
#pragma once

#include "CATBaseUnknown.h"
#include "CATString.h"

extern const IID IID_CATIAfrActivateWorkbench;

class CATIAfrActivateWorkbench : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The workbench's name ("CATProduct", ...).
  virtual CATString GetInitialWorkbench() = 0;
};
CATDeclareHandler(CATIAfrActivateWorkbench, CATBaseUnknown);
