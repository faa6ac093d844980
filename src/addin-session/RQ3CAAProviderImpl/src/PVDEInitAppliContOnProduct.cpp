/*
 * Installs the providers as a side effect of making a product's workbench extension: the
 * constructor runs initClassProcess, which drives a short-lived PVDEInitApplicativeContainer. A
 * failure there is told on the console and goes no further, so the extension still answers its
 * workbench name. The registration function gives the dictionary the creation functions of this
 * extension and of the container's CATInit.
 */
#include "PVDEInitAppliContOnProduct.h"

#include <new>

#include "CATDictionary.h"
#include "PVDConsole.h"
#include "PVDEInitApplicativeContainer.h"
#include "PVDEInitProviders.h"

CATImplementClass(PVDEInitAppliContOnProduct, DataExtension, CATBaseUnknown, ASMPRODUCT);

PVDEInitAppliContOnProduct::PVDEInitAppliContOnProduct() : _workbench("CATProduct") { initClassProcess(); }

PVDEInitAppliContOnProduct::~PVDEInitAppliContOnProduct() = default;

CATString PVDEInitAppliContOnProduct::GetInitialWorkbench() { return _workbench; }

void PVDEInitAppliContOnProduct::initClassProcess() {
  auto* container = new (std::nothrow) PVDEInitApplicativeContainer;
  if (!container || FAILED(container->initContainer()))
    PVDWriteConsole("PVDEInitAppliContOnProduct::initClassProcess",
                    "Impossible to get the ApplicativeContainer");
  // Serves this one call and is then given back; null when memory ran out.
  if (container) container->Release();
}

void RQ3CAAProviderImplRegistration() {
  CATDictionaryAdd(
      "ASMPRODUCT", "CATIAfrActivateWorkbench", "PVDEInitAppliContOnProduct", []() -> CATBaseUnknown* {
        return static_cast<CATIAfrActivateWorkbench*>(new (std::nothrow) PVDEInitAppliContOnProduct);
      });
  CATDictionaryAdd("PVDEProviderLT", "CATInit", "PVDEInitProviders", []() -> CATBaseUnknown* {
    return static_cast<CATInit*>(new (std::nothrow) PVDEInitProviders);
  });
}
