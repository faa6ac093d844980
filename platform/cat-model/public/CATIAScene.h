// An assembly scene (an item of a root product's "ScenesCollection",
// CATIABase::GetItem): a named variant of the assembly in which products are
// moved or hidden. A product is in the scene when the scene holds data for it.
#pragma once

#include "CATIABase.h"

class CATIAProduct;
class CATIASceneProductData;
extern const IID IID_CATIAScene;

// 1 a full scene, 0 a partial scene.
enum CatSceneType { catScenePartial = 0, catSceneFull = 1 };

class CATIAScene : public virtual CATIABase {
  CATDeclareInterface;

 public:
  virtual HRESULT get_Type(CatSceneType& type) = 0;
  // Whether the product (reached from the scene's root) is in the scene.
  virtual HRESULT ExistsInScene(CATIAProduct* product, CAT_VARIANT_BOOL& exists) = 0;
  // The product's data in the scene (counted); E_FAIL and null when it is not in the scene.
  virtual HRESULT GetSceneProductData(CATIAProduct* product, CATIASceneProductData*& data) = 0;
};
CATDeclareHandler(CATIAScene, CATBaseUnknown);
