/*
 * Passes each mask call on to the product it is given: productMask asks the product for its
 * MSKIProductMask, the method calls it, releases it and returns its code. The registration at the
 * end ties both halves together, as it enters this manager for the session and MSKEProductMask for
 * the products it queries.
 */
#include "MSKEMaskManager.h"

#include "CATDictionary.h"
#include "MSKEFeatExtAccess.h"
#include "MSKEProductIcon.h"
#include "MSKEProductMask.h"
#include "MSKIProductMask.h"
#include "WinError.h"

CATImplementClass(MSKEMaskManager, CodeExtension, CATBaseUnknown, CATSession);

namespace {

// The product's own mask (counted); E_FAIL for a null product, else the query's code.
HRESULT productMask(CATBaseUnknown* product, MSKIProductMask*& mask) {
  mask = nullptr;
  if (!product) return E_FAIL;
  HRESULT rc = product->QueryInterface(IID_MSKIProductMask, reinterpret_cast<void**>(&mask));
  if (FAILED(rc)) {
    mask = nullptr;
    return rc;
  }
  // A query that succeeds without an object counts as a failure, so callers need to test the code
  // alone before they use the mask.
  if (!mask) return E_FAIL;
  return rc;
}

}  // namespace

MSKEMaskManager::MSKEMaskManager() {}

MSKEMaskManager::~MSKEMaskManager() {}

HRESULT MSKEMaskManager::setMask(CATBaseUnknown* product, int value) {
  MSKIProductMask* mask = nullptr;
  HRESULT rc = productMask(product, mask);
  if (FAILED(rc)) return rc;
  rc = mask->setMask(value);
  // Gives back the reference counted by the query; the code to return is already in rc.
  mask->Release();
  return rc;
}

HRESULT MSKEMaskManager::getMask(CATBaseUnknown* product, int* value) {
  // Done before the query, so a null product or one without a mask interface also leaves 0.
  if (value) *value = 0;
  MSKIProductMask* mask = nullptr;
  HRESULT rc = productMask(product, mask);
  if (FAILED(rc)) return rc;
  rc = mask->getMask(value);
  mask->Release();
  return rc;
}

HRESULT MSKEMaskManager::removeAllMasks(CATBaseUnknown* product) {
  MSKIProductMask* mask = nullptr;
  HRESULT rc = productMask(product, mask);
  if (FAILED(rc)) return rc;
  rc = mask->removeAllMasks();
  mask->Release();
  return rc;
}

CATBaseUnknown* CreateTIEMSKIMaskManagerMSKEMaskManager() {
  return static_cast<MSKIMaskManager*>(new MSKEMaskManager);
}

void RQ3CAAMaskImplRegistration() {
  // Each entry names the extended type, the interface, the class and the function that creates it.
  // The type has to agree with the one in the class's CATImplementClass, here MSKExtensionLT.
  CATDictionaryAdd("MSKExtensionLT", "MSKIFeatExtAccess", "MSKEFeatExtAccess",
                   &CreateTIEMSKIFeatExtAccessMSKEFeatExtAccess);
  CATDictionaryAdd("CATSession", "MSKIMaskManager", "MSKEMaskManager",
                   &CreateTIEMSKIMaskManagerMSKEMaskManager);
  CATDictionaryAdd("MSKExtensionLT", "CATICustoIconProduct", "MSKEProductIcon",
                   &CreateTIECATICustoIconProductMSKEProductIcon);
  CATDictionaryAdd("ASMPRODUCT", "MSKIProductMask", "MSKEProductMask",
                   &CreateTIEMSKIProductMaskMSKEProductMask);
}
