// The attribute access of the mask feature, a data extension of "MSKExtensionLT".
#pragma once

#include "CATUnicodeString.h"
#include "MSKIFeatExtAccess.h"

class MSKEFeatExtAccess : public MSKIFeatExtAccess {
  CATDeclareClass;

 public:
  static const char* const _CteMASK_ATTRIBUTE;  // "mask"
  static const char* const _CteGRAPHIC_PATH;    // "CATGraphicPath"

  MSKEFeatExtAccess();
  ~MSKEFeatExtAccess() override;

  HRESULT getMask(int* value) override;
  HRESULT setMask(int value) override;
  HRESULT getMaskIconPath(CATUnicodeString& path) override;

  // The bitmap of a mask value: 1, 2, 3, 4, 6, 8 and 10 have one; empty otherwise.
  static CATUnicodeString iconName(int value);

 private:
  MSKEFeatExtAccess(const MSKEFeatExtAccess&) = delete;
  MSKEFeatExtAccess& operator=(const MSKEFeatExtAccess&) = delete;
};

CATBaseUnknown* CreateTIEMSKIFeatExtAccessMSKEFeatExtAccess();
