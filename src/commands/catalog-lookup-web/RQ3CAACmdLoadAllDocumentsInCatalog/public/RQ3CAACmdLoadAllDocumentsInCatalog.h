// The load-all command, made by name: "fctCreateRQ3CAACmdLoadAllDocumentsInCatalogMain"
// makes the command behind "Mav2LoadAllDocumentsInCatalog" (command 100),
// which the catalog browser starts for a catalog with a side file.
#pragma once

#include "RQ3CAACmdLoadAllDocumentsInCatalogMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdLoadAllDocumentsInCatalog_COMMANDS(X) \
  X(RQ3CAACmdLoadAllDocumentsInCatalogMain, RQ3CAACmdLoadAllDocumentsInCatalogMain, \
    "Mav2LoadAllDocumentsInCatalog", 100)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdLoadAllDocumentsInCatalog, RQ3CAACmdLoadAllDocumentsInCatalog_COMMANDS);
