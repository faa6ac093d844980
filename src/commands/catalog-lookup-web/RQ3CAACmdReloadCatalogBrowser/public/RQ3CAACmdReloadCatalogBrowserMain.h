// The command behind "Mav2ReloadCatalogBrowser" (command 116): takes over the
// lock identifier the companion wrote in "runFromCor", shows the catalog again
// at the component it showed, and gives the lock back.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdReloadCatalogBrowserMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdReloadCatalogBrowserMain::"

  RQ3CAACmdReloadCatalogBrowserMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdReloadCatalogBrowserMain() override;

  // The unlock happens whatever the load or the worker gave.
  HRESULT execute() override;
};
