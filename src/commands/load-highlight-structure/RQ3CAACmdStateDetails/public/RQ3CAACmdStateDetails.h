// The state-details commands, made by name: the header "Mav2DetailedStates"
// starts the display (command 36), "Mav2StateDetailsUpdate" the update (37),
// whose header argument "1" asks for the design tables. The library registers
// "fctCreateRQ3CAACmdStateDetailsDisplay" and "fctCreateRQ3CAACmdStateDetailsUpdate"
// from its registration function, which the host runs when it loads
// "RQ3CAACmdStateDetails":
//
//   RQ3CAACmdStateDetailsTable().install();
//   catframe::userStarts("Mav2DetailedStates");
#pragma once

#include "RQ3CAACmdStateDetailsMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdStateDetails_COMMANDS(X)                                                       \
  X(RQ3CAACmdStateDetailsMain, RQ3CAACmdStateDetailsDisplay, "Mav2DetailedStates", 36)          \
  X(RQ3CAACmdStateDetailsMain, RQ3CAACmdStateDetailsUpdate, "Mav2StateDetailsUpdate", 37)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdStateDetails, RQ3CAACmdStateDetails_COMMANDS);
