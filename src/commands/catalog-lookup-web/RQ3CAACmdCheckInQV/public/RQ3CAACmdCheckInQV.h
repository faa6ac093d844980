// The command of the check-in from the hosted web client, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdCheckInQVMain", which makes the command 47, which no header of the
// system names: it is made by its class name and asks the host to activate it. The library registers it from
// its registration function, which the host runs when it loads "RQ3CAACmdCheckInQV":
//
//   RQ3CAACmdCheckInQVTable().install();
//   fctCreateRQ3CAACmdCheckInQVMain(nullptr);  // made by name, activated by the host
#pragma once

#include "RQ3CAACmdCheckInQVMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCheckInQV_COMMANDS(X) \
  X(RQ3CAACmdCheckInQVMain, RQ3CAACmdCheckInQVMain, "", 47)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCheckInQV, RQ3CAACmdCheckInQV_COMMANDS);
