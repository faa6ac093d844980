// The contextual-menu provider of product documents: each time the host builds
// the contextual menu of a product, it appends a separator and the submenu
// "CorCtxMenuAddin" with the system's entries that the installation's
// environment (TLBENVManager.h) calls for. The provider factory
// (PVDProvidersFactory.h) adds it to every product document's provider list.
#pragma once

#include "CATICtxMenuProvider.h"

class CTXMenuProductAddin : public CATICtxMenuProvider {
  CATDeclareClass;

 public:
  CTXMenuProductAddin();
  ~CTXMenuProductAddin() override;

  // The object is not used; nothing is added to a null menu. Returns 0.
  HRESULT GetContextualMenu(CATBaseUnknown* object, CATCmdContainer* menu) override;

 private:
  CTXMenuProductAddin(const CTXMenuProductAddin&) = delete;
  CTXMenuProductAddin& operator=(const CTXMenuProductAddin&) = delete;
};
