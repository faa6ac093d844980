// The command of the companion's about box, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdAboutIntegrationMain", which makes the command behind the header
// "Mav2AboutIntegration" (command 39) and asks the host to activate it. The library registers it from its
// registration function, which the host runs when it loads "RQ3CAACmdAboutIntegration":
//
//   RQ3CAACmdAboutIntegrationTable().install();
//   CATAfrStartCommand("Mav2AboutIntegration");
#pragma once

#include "RQ3CAACmdAboutIntegrationMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdAboutIntegration_COMMANDS(X) \
  X(RQ3CAACmdAboutIntegrationMain, RQ3CAACmdAboutIntegrationMain, "Mav2AboutIntegration", 39)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdAboutIntegration, RQ3CAACmdAboutIntegration_COMMANDS);
