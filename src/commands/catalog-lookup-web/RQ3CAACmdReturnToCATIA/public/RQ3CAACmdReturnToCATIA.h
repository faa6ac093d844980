// The command that brings CATIA's main window back to the front (from the
// hosted web client's window, say), made by name: the host's dictionary gets
// "fctCreateRQ3CAACmdReturnToCATIAMain", which makes the command behind the
// header "Mav2ReturnToCATIA" and asks the host to activate it. The header
// stays available while a save greys CATIA's commands. The library registers
// it from its registration function, which the host runs when it loads
// "RQ3CAACmdReturnToCATIA":
//
//   RQ3CAACmdReturnToCATIATable().install();
//   CATAfrStartCommand("Mav2ReturnToCATIA");
#pragma once

#include "RQ3CAACmdReturnToCATIAMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdReturnToCATIA_COMMANDS(X) \
  X(RQ3CAACmdReturnToCATIAMain, RQ3CAACmdReturnToCATIAMain, "Mav2ReturnToCATIA", -1)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdReturnToCATIA, RQ3CAACmdReturnToCATIA_COMMANDS);
