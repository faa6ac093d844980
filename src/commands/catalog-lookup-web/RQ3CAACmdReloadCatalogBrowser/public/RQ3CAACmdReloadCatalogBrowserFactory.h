// The worker of the reload command. Without catalog browser it does nothing
// and succeeds. Lives for one run.
#pragma once

#include "RQ3CAACmdFactory.h"

class RQ3CAACmdReloadCatalogBrowserFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdReloadCatalogBrowserFactory::"

  // The browser closed, its catalog unlocked in the session and shown again,
  // at the component path it had. E_FAIL (journalled) when the process cannot
  // start or the catalog shown cannot be read.
  HRESULT startReloadCatalogBrowserProcess();
};
