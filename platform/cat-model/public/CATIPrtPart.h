// The part feature of a part document ("MechanicalPart"). A part document's
// products hand it out too: asked for it, a product answers its part
// feature's (as they answer its mass properties).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIPrtPart;

class CATIPrtPart : public virtual CATBaseUnknown {
  CATDeclareInterface;
};
CATDeclareHandler(CATIPrtPart, CATBaseUnknown);
