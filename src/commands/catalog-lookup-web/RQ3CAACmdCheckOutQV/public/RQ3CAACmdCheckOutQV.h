// The command of the check-out from the hosted web client, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdCheckOutQVMain", which makes the command 47, which no header of the
// system names: it is made by its class name and asks the host to activate it. The library registers it from
// its registration function, which the host runs when it loads "RQ3CAACmdCheckOutQV":
//
//   RQ3CAACmdCheckOutQVTable().install();
//   fctCreateRQ3CAACmdCheckOutQVMain(nullptr);  // made by name, activated by the host
#pragma once

#include "RQ3CAACmdCheckOutQVMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCheckOutQV_COMMANDS(X) \
  X(RQ3CAACmdCheckOutQVMain, RQ3CAACmdCheckOutQVMain, "", 47)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCheckOutQV, RQ3CAACmdCheckOutQV_COMMANDS);
