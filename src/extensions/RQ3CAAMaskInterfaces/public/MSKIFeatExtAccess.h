// The mask feature itself (late type "MSKExtensionLT" of "MSKCatalog.CATfct"):
// its integer attribute "mask" and the icon bitmap of that value. Each
// operation gives the failing code when the feature has no CATISpecAttrAccess.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_MSKIFeatExtAccess;

class MSKIFeatExtAccess : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // 0 when the feature has no "mask" attribute.
  virtual HRESULT getMask(int* value) = 0;
  // S_OK when the stored value changed; S_FALSE when it held that value already
  // or the feature has no "mask" attribute.
  virtual HRESULT setMask(int value) = 0;
  // The full path of the value's bitmap along CATGraphicPath; empty when the
  // value has no bitmap, is 0 or negative, or the bitmap is not found.
  virtual HRESULT getMaskIconPath(CATUnicodeString& path) = 0;
};
CATDeclareHandler(MSKIFeatExtAccess, CATBaseUnknown);
