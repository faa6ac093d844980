// The command behind "Mav2RefreshDocumentInCatalog" (command 101): sends the
// refresh of the document the browser's selection wrote into "documents.txt".
// Its lock identifier goes to the companion, which keeps it until it starts
// "Mav2ReloadCatalogBrowser": only a worker that fails with E_FAIL unlocks.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdRefreshDocumentInCatalogMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdRefreshDocumentInCatalogMain::"

  RQ3CAACmdRefreshDocumentInCatalogMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdRefreshDocumentInCatalogMain() override;

  // Failures are reported 9201 with the failing step.
  HRESULT execute() override;
};
