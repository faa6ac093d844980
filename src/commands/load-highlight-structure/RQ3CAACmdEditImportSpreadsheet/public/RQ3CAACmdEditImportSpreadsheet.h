// The import-spreadsheet editing command, made by name: the header
// "Mav2EditImportSpreadsheet" starts RQ3CAACmdEditImportSpreadsheetMain
// (command identifier 41). The library registers the creation function
// "fctCreateRQ3CAACmdEditImportSpreadsheetMain" from its registration
// function, which the host runs when it loads "RQ3CAACmdEditImportSpreadsheet":
//
//   RQ3CAACmdEditImportSpreadsheetTable().install();
//   catframe::userStarts("Mav2EditImportSpreadsheet");
#pragma once

#include "RQ3CAACmdEditImportSpreadsheetMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdEditImportSpreadsheet_COMMANDS(X) \
  X(RQ3CAACmdEditImportSpreadsheetMain, RQ3CAACmdEditImportSpreadsheetMain, "Mav2EditImportSpreadsheet", 41)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdEditImportSpreadsheet, RQ3CAACmdEditImportSpreadsheet_COMMANDS);
