// The catalog browser command, made by name: "fctCreateRQ3CAACmdCatalogBrowserMain"
// makes the command behind the header "Mav2CatalogBrowser" (command 106).
#pragma once

#include "RQ3CAACmdCatalogBrowserMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCatalogBrowser_COMMANDS(X) \
  X(RQ3CAACmdCatalogBrowserMain, RQ3CAACmdCatalogBrowserMain, "Mav2CatalogBrowser", 106)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCatalogBrowser, RQ3CAACmdCatalogBrowser_COMMANDS);
