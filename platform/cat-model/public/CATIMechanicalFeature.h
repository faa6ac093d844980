// A feature of a part's geometry: the part feature, its bodies and the features
// of the part's root container.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIMechanicalFeature;

class CATIMechanicalFeature : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The part feature the feature belongs to (counted); null once detached.
  virtual CATBaseUnknown* GetPart() = 0;
};
CATDeclareHandler(CATIMechanicalFeature, CATBaseUnknown);
