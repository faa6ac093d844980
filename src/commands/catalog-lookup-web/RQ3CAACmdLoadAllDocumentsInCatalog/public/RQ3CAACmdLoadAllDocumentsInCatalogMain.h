// The command behind "Mav2LoadAllDocumentsInCatalog" (command 100): asks the
// companion to bring every document of the catalog the browser shows, with
// the companion locked for the run.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdLoadAllDocumentsInCatalogMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdLoadAllDocumentsInCatalogMain::"

  RQ3CAACmdLoadAllDocumentsInCatalogMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdLoadAllDocumentsInCatalogMain() override;

  // Lock, process log, worker, unlock. Failures are reported 9101 with the failing step.
  HRESULT execute() override;
};
