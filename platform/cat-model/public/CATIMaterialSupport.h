// An object a material can be applied to: a part feature or a body.
#pragma once

#include "CATBaseUnknown.h"

class CATIPositionedMaterial;
extern const IID IID_CATIMaterialSupport;

class CATIMaterialSupport : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The material applied to the object (counted); E_FAIL and null when none is.
  virtual HRESULT GetAppliedMaterial(CATIPositionedMaterial*& material) = 0;
};
CATDeclareHandler(CATIMaterialSupport, CATBaseUnknown);
