// The instance-property dialog, made by name: the header
// "Mav2CreateInstanceProperty" starts RQ3CAACmdCreateInstancePropertyMain
// (command identifier 107). The library registers the creation function
// "fctCreateRQ3CAACmdCreateInstancePropertyMain" from its registration
// function, which the host runs when it loads "RQ3CAACmdCreateInstanceProperty":
//
//   RQ3CAACmdCreateInstancePropertyTable().install();
//   catframe::userStarts("Mav2CreateInstanceProperty");
#pragma once

#include "RQ3CAACmdCreateInstancePropertyMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCreateInstanceProperty_COMMANDS(X) \
  X(RQ3CAACmdCreateInstancePropertyMain, RQ3CAACmdCreateInstancePropertyMain, "Mav2CreateInstanceProperty", 107)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCreateInstanceProperty, RQ3CAACmdCreateInstanceProperty_COMMANDS);
