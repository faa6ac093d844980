// The command of the opening of the hosted web client, made by name: the host's dictionary
// gets "fctCreateRQ3CAACmdStartQVHostedMain", which makes the command behind the header
// "Mav2StartQVHosted" (command 88) and asks the host to activate it. The library
// registers it from its registration function, which the host runs when it
// loads "RQ3CAACmdStartQVHosted":
//
//   RQ3CAACmdStartQVHostedTable().install();
//   CATAfrStartCommand("Mav2StartQVHosted");
#pragma once

#include "RQ3CAACmdStartQVHostedMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdStartQVHosted_COMMANDS(X) \
  X(RQ3CAACmdStartQVHostedMain, RQ3CAACmdStartQVHostedMain, "Mav2StartQVHosted", 88)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdStartQVHosted, RQ3CAACmdStartQVHosted_COMMANDS);
