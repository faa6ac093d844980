// The update-status command, made by name: the header "Mav2UpdateStatus"
// starts RQ3CAACmdUpdateStatusMain (command identifier 34). The library
// registers its creation function from its registration function, which the
// host runs when it loads "RQ3CAACmdUpdateStatus":
//
//   RQ3CAACmdUpdateStatusTable().install();
//   catframe::userStarts("Mav2UpdateStatus");
#pragma once

#include "RQ3CAACmdTable.h"
#include "RQ3CAACmdUpdateStatusMain.h"

// clang-format off
#define RQ3CAACmdUpdateStatus_COMMANDS(X) \
  X(RQ3CAACmdUpdateStatusMain, RQ3CAACmdUpdateStatusMain, "Mav2UpdateStatus", 34)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdUpdateStatus, RQ3CAACmdUpdateStatus_COMMANDS);
