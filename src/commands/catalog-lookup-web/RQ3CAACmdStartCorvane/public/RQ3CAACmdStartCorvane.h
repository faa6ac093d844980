// The command of the PDM client's environment panel, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdStartCorvaneMain", which makes the command behind the header
// "Mav2Corvane" (command 8) and asks the host to activate it. The library registers it from its registration
// function, which the host runs when it loads "RQ3CAACmdStartCorvane":
//
//   RQ3CAACmdStartCorvaneTable().install();
//   CATAfrStartCommand("Mav2Corvane");
#pragma once

#include "RQ3CAACmdStartCorvaneMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdStartCorvane_COMMANDS(X) \
  X(RQ3CAACmdStartCorvaneMain, RQ3CAACmdStartCorvaneMain, "Mav2Corvane", 8)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdStartCorvane, RQ3CAACmdStartCorvane_COMMANDS);
