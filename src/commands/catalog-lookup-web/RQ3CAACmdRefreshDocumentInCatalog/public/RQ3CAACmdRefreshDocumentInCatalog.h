// The refresh command, made by name: "fctCreateRQ3CAACmdRefreshDocumentInCatalogMain"
// makes the command behind "Mav2RefreshDocumentInCatalog" (command 101),
// which the catalog browser starts for a selected component with a side file.
#pragma once

#include "RQ3CAACmdRefreshDocumentInCatalogMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdRefreshDocumentInCatalog_COMMANDS(X) \
  X(RQ3CAACmdRefreshDocumentInCatalogMain, RQ3CAACmdRefreshDocumentInCatalogMain, \
    "Mav2RefreshDocumentInCatalog", 101)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdRefreshDocumentInCatalog, RQ3CAACmdRefreshDocumentInCatalog_COMMANDS);
