// The command of the companion's loader, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdOpenKLIXLoaderMain", which makes the command behind the header
// "Mav2OpenKLIXLoader" (command 93) and asks the host to activate it. The library registers it from its
// registration function, which the host runs when it loads "RQ3CAACmdOpenKLIXLoader":
//
//   RQ3CAACmdOpenKLIXLoaderTable().install();
//   CATAfrStartCommand("Mav2OpenKLIXLoader");
#pragma once

#include "RQ3CAACmdOpenKLIXLoaderMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdOpenKLIXLoader_COMMANDS(X) \
  X(RQ3CAACmdOpenKLIXLoaderMain, RQ3CAACmdOpenKLIXLoaderMain, "Mav2OpenKLIXLoader", 93)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdOpenKLIXLoader, RQ3CAACmdOpenKLIXLoader_COMMANDS);
