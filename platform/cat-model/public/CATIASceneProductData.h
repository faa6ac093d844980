// A product's data in a scene: its position (relative to its father, as the
// 12 placement numbers: three axes then the origin) and whether it is hidden.
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIASceneProductData;

class CATIASceneProductData : public virtual CATIABase {
  CATDeclareInterface;

 public:
  // Fills a one-dimensional array of at least 12 elements (VT_VARIANT
  // elements receive VT_R8, VT_R8 arrays the numbers); E_FAIL for a smaller array.
  virtual HRESULT GetPosition(CATSafeArrayVariant& components) = 0;
  virtual HRESULT get_Hidden(CAT_VARIANT_BOOL& hidden) = 0;
};
CATDeclareHandler(CATIASceneProductData, CATBaseUnknown);
