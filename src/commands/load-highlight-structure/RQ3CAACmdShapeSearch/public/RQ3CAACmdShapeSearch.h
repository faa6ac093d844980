// The shape-search command, made by name: the header "Mav2ShapeSearch" starts
// RQ3CAACmdShapeSearchMain (command identifier 115). The library registers
// the creation function "fctCreateRQ3CAACmdShapeSearchMain" from its
// registration function, which the host runs when it loads "RQ3CAACmdShapeSearch":
//
//   RQ3CAACmdShapeSearchTable().install();
//   catframe::userStarts("Mav2ShapeSearch");
#pragma once

#include "RQ3CAACmdShapeSearchMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdShapeSearch_COMMANDS(X) \
  X(RQ3CAACmdShapeSearchMain, RQ3CAACmdShapeSearchMain, "Mav2ShapeSearch", 115)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdShapeSearch, RQ3CAACmdShapeSearch_COMMANDS);
