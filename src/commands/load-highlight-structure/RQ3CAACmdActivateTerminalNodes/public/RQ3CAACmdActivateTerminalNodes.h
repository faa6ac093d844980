// The activate-terminal-nodes command, made by name: the header
// "Mav2ActivateTerminalNodes" starts RQ3CAACmdActivateTerminalNodesMain
// (command identifier 94). The library registers its creation function from
// its registration function, which the host runs when it loads
// "RQ3CAACmdActivateTerminalNodes":
//
//   RQ3CAACmdActivateTerminalNodesTable().install();
//   catframe::userStarts("Mav2ActivateTerminalNodes");
#pragma once

#include "RQ3CAACmdActivateTerminalNodesMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdActivateTerminalNodes_COMMANDS(X) \
  X(RQ3CAACmdActivateTerminalNodesMain, RQ3CAACmdActivateTerminalNodesMain, "Mav2ActivateTerminalNodes", 94)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdActivateTerminalNodes, RQ3CAACmdActivateTerminalNodes_COMMANDS);
