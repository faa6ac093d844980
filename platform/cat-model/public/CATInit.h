// The initialisation interface of a document (it gives the document's root
// container) and of an applicative container, whose application answers it
// through an extension of the container's late type.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"

extern const IID IID_CATInit;

class CATInit : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The root container as the named interface ("CATIContainer", "CATIPrtContainer",
  // ...), counted for the caller, or null when the root container does not answer
  // it. The pointer is that interface's own, so the usual cast is right:
  //   auto* c = (CATIPrtContainer*)init->GetRootContainer("CATIPrtContainer");
  virtual void* GetRootContainer(const char* interfaceName) = 0;
  // Initialises the object's data (an applicative container: its application
  // sets itself up on it); true: what it held before is dropped. A document's
  // data is read when it opens, so its own does nothing.
  virtual void Init(CATBoolean destroyExistingData) = 0;
};
CATDeclareHandler(CATInit, CATBaseUnknown);
