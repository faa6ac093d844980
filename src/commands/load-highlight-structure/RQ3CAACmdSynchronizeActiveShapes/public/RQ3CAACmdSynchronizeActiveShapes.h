// The synchronize-active-shapes command, made by name: the header
// "Mav2SynchronizeActiveShapes" starts RQ3CAACmdSynchronizeActiveShapesMain
// (command identifier 33). The library registers its creation function from
// its registration function, which the host runs when it loads
// "RQ3CAACmdSynchronizeActiveShapes":
//
//   RQ3CAACmdSynchronizeActiveShapesTable().install();
//   catframe::userStarts("Mav2SynchronizeActiveShapes");
#pragma once

#include "RQ3CAACmdSynchronizeActiveShapesMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdSynchronizeActiveShapes_COMMANDS(X) \
  X(RQ3CAACmdSynchronizeActiveShapesMain, RQ3CAACmdSynchronizeActiveShapesMain, "Mav2SynchronizeActiveShapes", 33)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdSynchronizeActiveShapes, RQ3CAACmdSynchronizeActiveShapes_COMMANDS);
