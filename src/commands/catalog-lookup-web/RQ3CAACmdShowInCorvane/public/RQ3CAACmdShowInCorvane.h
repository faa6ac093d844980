// The command that shows the PDM item of the active document or of the
// selected products in the PDM client, made by name: the host's dictionary
// gets "fctCreateRQ3CAACmdShowInCorvaneMain", which makes the command behind
// the header "Mav2ShowInCorvane" (command 74) and asks the host to activate
// it. The library registers it from its registration function, which the host
// runs when it loads "RQ3CAACmdShowInCorvane":
//
//   RQ3CAACmdShowInCorvaneTable().install();
//   CATAfrStartCommand("Mav2ShowInCorvane");
//
// The library also holds what the two other PDM lookup commands share
// (RQ3CAACmdShowInCorvaneUtility.h, RQ3CAACmdShowInCorvaneLookup.h).
#pragma once

#include "RQ3CAACmdShowInCorvaneMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdShowInCorvane_COMMANDS(X) \
  X(RQ3CAACmdShowInCorvaneMain, RQ3CAACmdShowInCorvaneMain, "Mav2ShowInCorvane", 74)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdShowInCorvane, RQ3CAACmdShowInCorvane_COMMANDS);
