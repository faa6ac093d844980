// The command of the closing of the hosted web client, made by name: the host's dictionary
// gets "fctCreateRQ3CAACmdCloseQVHostedMain", which makes the command behind the header
// "Mav2CloseQVHosted" (command 83) and asks the host to activate it. The library
// registers it from its registration function, which the host runs when it
// loads "RQ3CAACmdCloseQVHosted":
//
//   RQ3CAACmdCloseQVHostedTable().install();
//   CATAfrStartCommand("Mav2CloseQVHosted");
#pragma once

#include "RQ3CAACmdCloseQVHostedMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCloseQVHosted_COMMANDS(X) \
  X(RQ3CAACmdCloseQVHostedMain, RQ3CAACmdCloseQVHostedMain, "Mav2CloseQVHosted", 83)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCloseQVHosted, RQ3CAACmdCloseQVHosted_COMMANDS);
