// A material as applied to an object: it gives the material feature.
#pragma once

#include "CATBaseUnknown.h"

class CATIMaterialFeature;
extern const IID IID_CATIPositionedMaterial;

class CATIPositionedMaterial : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Counted; E_FAIL and null when the material is gone.
  virtual HRESULT GetMaterialFeature(CATIMaterialFeature*& feature) = 0;
};
CATDeclareHandler(CATIPositionedMaterial, CATBaseUnknown);
