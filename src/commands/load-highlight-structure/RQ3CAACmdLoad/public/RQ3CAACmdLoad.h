// The load commands, made by name: the header "Mav2Load" starts
// RQ3CAACmdLoadMain, "Mav2FinalLoad" (the companion's, once it has written
// "desc.xml" and "runFromCor") starts RQ3CAACmdFinalLoadMain. The library
// registers their creation functions from its registration function, which
// the host runs when it loads "RQ3CAACmdLoad":
//
//   RQ3CAACmdLoadTable().install();
//   catframe::userStarts("Mav2Load");
#pragma once

#include "RQ3CAACmdLoadMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdLoad_COMMANDS(X) \
  X(RQ3CAACmdLoadMain, RQ3CAACmdLoadMain, "Mav2Load", -1) \
  X(RQ3CAACmdFinalLoadMain, RQ3CAACmdFinalLoadMain, "Mav2FinalLoad", -1)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdLoad, RQ3CAACmdLoad_COMMANDS);
