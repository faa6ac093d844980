// The command behind "Mav2CatalogBrowser" (command 106): opens the catalog
// browser with its default catalog, locking the companion for the run.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdCatalogBrowserMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCatalogBrowserMain::"

  RQ3CAACmdCatalogBrowserMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdCatalogBrowserMain() override;

  // The run: lock, worker, unlock. Failures are reported 7701 with the failing step.
  HRESULT execute() override;
};
