/*
 * Reads and writes the integer attribute "mask" of the feature this extension is attached to, and
 * finds the bitmap that belongs to its value. The value stays in the feature; nothing is kept
 * here. Each method gets the attribute access and key from maskAttribute and has to release both
 * before it returns. A feature without the attribute is not an error but a null key, which each
 * method handles in its own way.
 */
#include "MSKEFeatExtAccess.h"

#include <cstdlib>

#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "CATLib.h"
#include "WinError.h"

CATImplementClass(MSKEFeatExtAccess, DataExtension, CATBaseUnknown, MSKExtensionLT);

const char* const MSKEFeatExtAccess::_CteMASK_ATTRIBUTE = "mask";
const char* const MSKEFeatExtAccess::_CteGRAPHIC_PATH = "CATGraphicPath";

namespace {

// The feature's attribute access (counted) and the key of "mask" (counted, or null).
HRESULT maskAttribute(CATBaseUnknown* feature, CATISpecAttrAccess*& access, CATISpecAttrKey*& key) {
  access = nullptr;
  key = nullptr;
  if (!feature) return E_FAIL;
  HRESULT rc = feature->QueryInterface(IID_CATISpecAttrAccess, reinterpret_cast<void**>(&access));
  if (FAILED(rc) || !access) {
    // Callers return at once on a failure and release nothing, so no pointer may be left in
    // access.
    access = nullptr;
    return FAILED(rc) ? rc : E_FAIL;
  }
  // A null key still returns the success code of the query, so callers must test it before use.
  key = access->GetAttrKey(MSKEFeatExtAccess::_CteMASK_ATTRIBUTE);
  return rc;
}

void release(CATBaseUnknown* object) {
  if (object) object->Release();
}

}  // namespace

MSKEFeatExtAccess::MSKEFeatExtAccess() {}

MSKEFeatExtAccess::~MSKEFeatExtAccess() {}

HRESULT MSKEFeatExtAccess::getMask(int* value) {
  // Set first, so that a failure or a missing attribute leaves 0.
  if (value) *value = 0;
  CATISpecAttrAccess* access = nullptr;
  CATISpecAttrKey* key = nullptr;
  HRESULT rc = maskAttribute(GetImpl(), access, key);
  if (FAILED(rc)) return rc;
  if (key && value) *value = access->GetInteger(key);
  release(key);
  access->Release();
  return rc;
}

HRESULT MSKEFeatExtAccess::setMask(int value) {
  CATISpecAttrAccess* access = nullptr;
  CATISpecAttrKey* key = nullptr;
  HRESULT rc = maskAttribute(GetImpl(), access, key);
  if (FAILED(rc)) return rc;
  if (!key) {
    rc = S_FALSE;
  } else if (access->TestAttributeValue(key) && access->GetInteger(key) == value) {
    // Nothing is written when the value is already there. An attribute never set is written even
    // if it reads as the same number, since TestAttributeValue is asked first.
    rc = S_FALSE;
  } else {
    rc = access->SetInteger(key, value);
    // Other success codes become S_OK, so that S_FALSE means only that nothing was written.
    if (SUCCEEDED(rc)) rc = S_OK;
  }
  release(key);
  access->Release();
  return rc;
}

CATUnicodeString MSKEFeatExtAccess::iconName(int value) {
  // The combined values are sums: 3 is 1 + 2, 6 is 4 + 2 and 10 is 8 + 2. Others, such as 5, have
  // no bitmap.
  switch (value) {
    case 1:
      return "I_Mav2MaskLocked.bmp";
    case 2:
      return "I_Mav2MaskNotConfigured.bmp";
    case 3:
      return "I_Mav2MaskLockedAndNotConfigured.bmp";
    case 4:
      return "I_Mav2MaskDummy.bmp";
    case 6:
      return "I_Mav2MaskDummyAndNotConfigured.bmp";
    case 8:
      return "I_Mav2MaskCatalogComp.bmp";
    case 10:
      return "I_Mav2MaskCatalogCompAndNotConfigured.bmp";
    default:
      return CATUnicodeString();
  }
}

HRESULT MSKEFeatExtAccess::getMaskIconPath(CATUnicodeString& path) {
  path = CATUnicodeString();
  CATISpecAttrAccess* access = nullptr;
  CATISpecAttrKey* key = nullptr;
  HRESULT rc = maskAttribute(GetImpl(), access, key);
  if (FAILED(rc)) return rc;
  const int value = key ? access->GetInteger(key) : 0;
  release(key);
  access->Release();
  // No mask: the path stays empty and the call succeeds.
  if (value <= 0) return rc;

  char* folders = nullptr;
  if (!CATLibSucceeded(CATGetEnvValue(_CteGRAPHIC_PATH, &folders))) folders = nullptr;
  const CATUnicodeString name = iconName(value);
  // A bitmap that is not found leaves the path empty with a success code. The found string belongs
  // to this method, which frees it once copied.
  if (char* found = CATFindPath(name.CastToCharPtr(), folders)) {
    path = found;
    std::free(found);
  }
  std::free(folders);
  return rc;
}

CATBaseUnknown* CreateTIEMSKIFeatExtAccessMSKEFeatExtAccess() {
  return static_cast<MSKIFeatExtAccess*>(new MSKEFeatExtAccess);
}
