// The root container of a part document.
#pragma once

#include "CATIContainer.h"
#include "CATISpecObject.h"

extern const IID IID_CATIPrtContainer;

class CATIPrtContainer : public virtual CATIContainer {
  CATDeclareInterface;

 public:
  // The part feature (late type "MechanicalPart"); NULL_var when there is none.
  virtual CATISpecObject_var GetPart() = 0;
};
CATDeclareHandler(CATIPrtContainer, CATBaseUnknown);
