// The mask manager as a code extension of the CATIA session: it forwards each
// call to the product's own mask (MSKIProductMask). Holds no state.
//
// The library registers its extensions with the host's dictionary from its
// registration function, which the host runs when it loads "RQ3CAAMaskImpl":
//
//   CATRegisterLibrary("RQ3CAAMaskImpl", RQ3CAAMaskImplRegistration);
//   CATLoadRegisteredLibrary("RQ3CAAMaskImpl");
//   MSKIMaskManager_var masks = CATBaseUnknown_var(GetPtrSession());
#pragma once

#include "MSKIMaskManager.h"

class MSKEMaskManager : public MSKIMaskManager {
  CATDeclareClass;

 public:
  MSKEMaskManager();
  ~MSKEMaskManager() override;

  HRESULT setMask(CATBaseUnknown* product, int value) override;
  HRESULT getMask(CATBaseUnknown* product, int* value) override;
  HRESULT removeAllMasks(CATBaseUnknown* product) override;

 private:
  MSKEMaskManager(const MSKEMaskManager&) = delete;
  MSKEMaskManager& operator=(const MSKEMaskManager&) = delete;
};

CATBaseUnknown* CreateTIEMSKIMaskManagerMSKEMaskManager();

// Registers, under the framework "External": MSKEFeatExtAccess (MSKIFeatExtAccess
// of "MSKExtensionLT"), MSKEMaskManager (MSKIMaskManager of "CATSession"),
// MSKEProductIcon (CATICustoIconProduct of "MSKExtensionLT") and
// MSKEProductMask (MSKIProductMask of "ASMPRODUCT").
void RQ3CAAMaskImplRegistration();
