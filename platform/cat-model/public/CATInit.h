// A document's initialisation interface: it gives the document's root container.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATInit;

class CATInit : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The root container as the named interface ("CATIContainer", "CATIPrtContainer",
  // ...), counted for the caller, or null when the root container does not answer
  // it. The pointer is that interface's own, so the usual cast is right:
  //   auto* c = (CATIPrtContainer*)init->GetRootContainer("CATIPrtContainer");
  virtual void* GetRootContainer(const char* interfaceName) = 0;
};
CATDeclareHandler(CATInit, CATBaseUnknown);
