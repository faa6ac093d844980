// The import-spreadsheet editing command (identifier 41): a command run
// locked on the companion (the current time in seconds as lock identifier)
// whose worker checks the installation's import spreadsheet against the
// import data file and asks the companion to open its spreadsheet editor. The
// unlock request is sent at the end of every run, a failed start included.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdBaseCommandCAA.h"

class RQ3CAACmdEditImportSpreadsheetMain : public RQ3CAACmdBaseCommandCAA {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdEditImportSpreadsheetMain::"

  RQ3CAACmdEditImportSpreadsheetMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdEditImportSpreadsheetMain() override;

  // The command run: the worker's result; E_FAIL when the run could not start
  // (information 11102 for a failed configuration load) or no worker could be made.
  HRESULT execute() override;
};
