// The command of the show in the PDM client of an object of the hosted web client, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdShowInCorvaneFromQVMain", which makes the command 92, which no header of
// the system names: it is made by its class name and asks the host to activate it. The library registers it
// from its registration function, which the host runs when it loads "RQ3CAACmdShowInCorvaneFromQV":
//
//   RQ3CAACmdShowInCorvaneFromQVTable().install();
//   fctCreateRQ3CAACmdShowInCorvaneFromQVMain(nullptr);  // made by name, activated by the host
#pragma once

#include "RQ3CAACmdShowInCorvaneFromQVMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdShowInCorvaneFromQV_COMMANDS(X) \
  X(RQ3CAACmdShowInCorvaneFromQVMain, RQ3CAACmdShowInCorvaneFromQVMain, "", 92)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdShowInCorvaneFromQV, RQ3CAACmdShowInCorvaneFromQV_COMMANDS);
