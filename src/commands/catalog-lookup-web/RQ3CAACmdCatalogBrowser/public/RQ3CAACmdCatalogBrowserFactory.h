// The worker of the catalog browser command: the browser opened on the active
// document's editor; when its catalog has a side file, "Mav2LoadAllDocumentsInCatalog"
// starts. Lives for one run.
#pragma once

#include "RQ3CAACmdFactory.h"

class RQ3CAACmdCatalogBrowserFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCatalogBrowserFactory::"

  // 0; E_FAIL (reported 7701) without active document, manager or catalog shown.
  HRESULT startCatalogBrowserFactory();
};
