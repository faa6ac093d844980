// How the product provider reaches a product document: the frame asks a
// product document's root product for its workbench when a window opens on it
// (CATIAfrActivateWorkbench.h), which makes this extension. Making it installs
// the providers: the document's applicative container "PVDEProvider" (late
// type "PVDEProviderLT", made when missing) is initialised through its CATInit
// (PVDEInitProviders), which adds the system's providers to the document's
// provider list (PVDProvidersFactory.h).
//
//   CATRegisterLibrary("RQ3CAAProviderImpl", RQ3CAAProviderImplRegistration);
#pragma once

#include "CATIAfrActivateWorkbench.h"

class PVDEInitAppliContOnProduct : public CATIAfrActivateWorkbench {
  CATDeclareClass;

 public:
  // Runs initClassProcess.
  PVDEInitAppliContOnProduct();
  ~PVDEInitAppliContOnProduct() override;

  // "CATProduct".
  CATString GetInitialWorkbench() override;

 private:
  PVDEInitAppliContOnProduct(const PVDEInitAppliContOnProduct&) = delete;
  PVDEInitAppliContOnProduct& operator=(const PVDEInitAppliContOnProduct&) = delete;
  static void initClassProcess();

  CATString _workbench;
};

// Registers the workbench extension of "ASMPRODUCT" and the CATInit extension
// of "PVDEProviderLT" (framework "External").
void RQ3CAAProviderImplRegistration();
