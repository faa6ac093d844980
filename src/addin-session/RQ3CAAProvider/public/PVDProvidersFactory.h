// Adds the system's providers to a document's provider list: the
// contextual-menu provider of products (CTXMenuProductAddin), unless
// "KLIX_DISPLAY_CONTEXTUAL_MENU" switches it off (read at each run). What goes
// wrong is told on the console when the debug flag CATIA_INDEPENDENT_OUTPUT is
// on (PVDConsole.h), and nowhere else.
#pragma once

#include "CATBaseUnknown.h"
#include "CATIProviders.h"

class PVDProvidersFactory : public CATBaseUnknown {
  CATDeclareClass;

 public:
  PVDProvidersFactory();
  ~PVDProvidersFactory() override;

  // E_FAIL without a list or when a provider cannot be added; else the list's answer.
  HRESULT addProviders(CATIProviders*& providers);

 private:
  PVDProvidersFactory(const PVDProvidersFactory&) = delete;
  PVDProvidersFactory& operator=(const PVDProvidersFactory&) = delete;
  // 0 when switched off; E_FAIL when the provider cannot be made or added.
  HRESULT addContextualMenuProvider(CATIProviders*& providers);
  // The switch (CTXMenuUtility::displayContextualMenu); returns 0.
  int readEnvVar(bool& display);
};
