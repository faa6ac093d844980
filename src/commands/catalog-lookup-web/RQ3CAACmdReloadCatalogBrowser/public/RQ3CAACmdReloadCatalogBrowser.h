// The reload command, made by name: "fctCreateRQ3CAACmdReloadCatalogBrowserMain"
// makes the command behind "Mav2ReloadCatalogBrowser" (command 116), which
// the companion starts once it has refreshed a catalog document's files.
#pragma once

#include "RQ3CAACmdReloadCatalogBrowserMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdReloadCatalogBrowser_COMMANDS(X) \
  X(RQ3CAACmdReloadCatalogBrowserMain, RQ3CAACmdReloadCatalogBrowserMain, "Mav2ReloadCatalogBrowser", 116)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdReloadCatalogBrowser, RQ3CAACmdReloadCatalogBrowser_COMMANDS);
