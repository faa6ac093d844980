// The life-cycle commands, made by name: the header "Mav2Check_In_Selection"
// starts RQ3CAACmdLifeCycleCI (check-in, command 63), "Mav2Check_Out_Selection"
// RQ3CAACmdLifeCycleCO (check-out, 64). The library registers their creation
// functions from its registration function, which the host runs when it loads
// "RQ3CAACmdLifeCycle":
//
//   RQ3CAACmdLifeCycleTable().install();
//   catframe::userStarts("Mav2Check_Out_Selection");
#pragma once

#include "RQ3CAACmdLifeCycleMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdLifeCycle_COMMANDS(X)                                            \
  X(RQ3CAACmdLifeCycleCI, RQ3CAACmdLifeCycleCI, "Mav2Check_In_Selection", 63)     \
  X(RQ3CAACmdLifeCycleCO, RQ3CAACmdLifeCycleCO, "Mav2Check_Out_Selection", 64)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdLifeCycle, RQ3CAACmdLifeCycle_COMMANDS);
