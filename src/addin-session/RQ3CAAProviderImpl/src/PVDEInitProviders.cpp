/*
 * Answers CATInit for the applicative container. Init has initProvidersList walk from the
 * container to its document and on to the document's provider list, then lets a
 * PVDProvidersFactory add to that list. Init returns nothing, so a failure shows as console lines
 * alone and the caller cannot tell.
 */
#include "PVDEInitProviders.h"

#include "CATDocument.h"
#include "CATILinkableObject.h"
#include "PVDConsole.h"
#include "PVDProvidersFactory.h"

CATImplementClass(PVDEInitProviders, DataExtension, CATBaseUnknown, PVDEProviderLT);

PVDEInitProviders::PVDEInitProviders() = default;

PVDEInitProviders::~PVDEInitProviders() = default;

void* PVDEInitProviders::GetRootContainer(const char*) { return nullptr; }

HRESULT PVDEInitProviders::initProvidersList(CATIProviders*& providers) {
  const char* context = "PVDEInitProviders::initProvidersList";
  providers = nullptr;
  CATILinkableObject* linkable = nullptr;
  // GetImpl gives the container that this object extends, and the container is what can name its
  // document.
  if (FAILED(GetImpl()->QueryInterface(IID_CATILinkableObject, reinterpret_cast<void**>(&linkable))) ||
      !linkable) {
    PVDWriteConsole(context, "Impossible to initialize the Providers, pi_linkable_obj is NULL");
    return E_FAIL;
  }
  CATDocument* document = linkable->GetDocument();
  // The link is counted and goes back here; the document pointer is used without a reference of
  // its own.
  linkable->Release();
  if (!document) {
    PVDWriteConsole(context, "Impossible to initialize the Providers, p_document is NULL");
    return E_FAIL;
  }
  if (FAILED(document->QueryInterface(IID_CATIProviders, reinterpret_cast<void**>(&providers))) ||
      !providers) {
    providers = nullptr;
    PVDWriteConsole(context, "Impossible to initialize the Providers, opi_providers_list is NULLL");
    return E_FAIL;
  }
  return S_OK;
}

void PVDEInitProviders::Init(CATBoolean) {
  const char* context = "PVDEInitProviders::Init";
  CATIProviders* providers = nullptr;
  if (FAILED(initProvidersList(providers))) {
    PVDWriteConsole(context, "Impossible to init Providers, initProvidersList failed");
    return;
  }
  PVDProvidersFactory factory;
  if (FAILED(factory.addProviders(providers)))
    PVDWriteConsole(context, "Impossible to add Providers, PVDProvidersFactory::addProviders failed");
  // Gives back the reference that initProvidersList handed over, whether or not the factory
  // succeeded.
  providers->Release();
}
