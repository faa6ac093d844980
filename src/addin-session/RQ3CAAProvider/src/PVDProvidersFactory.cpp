/*
 * Puts a contextual-menu provider on a document's provider list and writes the console lines of
 * the chain. addProviders refuses a null list, then leaves the work to addContextualMenuProvider,
 * which reads the switch, makes the provider and hands it to the list. A failure below comes back
 * as E_FAIL with a console line from both levels.
 */
#include "PVDProvidersFactory.h"

#include <cstdio>
#include <new>

#include "CATICtxMenuProvider.h"
#include "CTXMenuProductAddin.h"
#include "CTXMenuUtility.h"
#include "PVDConsole.h"
#include "RQ3CAADebugOptions.h"

CATImplementClass(PVDProvidersFactory, Implementation, CATBaseUnknown, CATNull);

void PVDWriteConsole(const char* context, const char* message) {
  if (!RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue()) return;
  std::printf("%s : %s\n", context, message);
  // Flushed at once, because a redirected output is buffered and the line could otherwise be lost
  // if the host ends abruptly.
  std::fflush(stdout);
}

PVDProvidersFactory::PVDProvidersFactory() = default;

PVDProvidersFactory::~PVDProvidersFactory() = default;

HRESULT PVDProvidersFactory::addProviders(CATIProviders*& providers) {
  const char* context = "PVDProvidersFactory::addProviders";
  if (!providers) {
    PVDWriteConsole(context, "Impossible to add Providers, ipi_providers_list is NULL");
    return E_FAIL;
  }
  const HRESULT rc = addContextualMenuProvider(providers);
  if (FAILED(rc)) {
    PVDWriteConsole(context,
                    "Impossible to add the Contextual Menu Provider, addContextualMenuProvider failed");
    return E_FAIL;
  }
  return rc;
}

HRESULT PVDProvidersFactory::addContextualMenuProvider(CATIProviders*& providers) {
  const char* context = "PVDProvidersFactory::addContextualMenuProvider";
  bool display = true;
  readEnvVar(display);
  if (!display) {
    PVDWriteConsole(context, "Contextual Menu is disabled");
    // Switched off counts as success: the list stays as it was and addProviders reports no
    // failure.
    return S_OK;
  }
  auto* provider = new (std::nothrow) CTXMenuProductAddin;
  if (!provider) {
    PVDWriteConsole(context, "Impossible to add Providers, p_contextual_menu_provider is NULL");
    return E_FAIL;
  }
  const HRESULT rc = providers->AddProvider(IID_CATICtxMenuProvider, provider);
  if (FAILED(rc)) {
    PVDWriteConsole(context, "Impossible to add the Contextual Menu Provider, AddProvider failed");
    // A refused provider still carries the reference it was created with; without this it would
    // leak.
    provider->Release();
    return E_FAIL;
  }
  PVDWriteConsole(context, "Contextual Menu is enabled");
  // The list keeps its own reference.
  provider->Release();
  return rc;
}

int PVDProvidersFactory::readEnvVar(bool& display) {
  display = CTXMenuUtility::displayContextualMenu();
  return 0;
}
