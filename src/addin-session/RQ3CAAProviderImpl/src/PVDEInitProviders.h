// The initialisation of the container "PVDEProvider": the providers of the
// container's document are added to its provider list.
#pragma once

#include "CATIProviders.h"
#include "CATInit.h"

class PVDEInitProviders : public CATInit {
  CATDeclareClass;

 public:
  PVDEInitProviders();
  ~PVDEInitProviders() override;

  void Init(CATBoolean destroyExistingData) override;
  // Not a document: no root container.
  void* GetRootContainer(const char* interfaceName) override;

 private:
  PVDEInitProviders(const PVDEInitProviders&) = delete;
  PVDEInitProviders& operator=(const PVDEInitProviders&) = delete;
  // The container's document's provider list (counted); E_FAIL without one.
  HRESULT initProvidersList(CATIProviders*& providers);
};
