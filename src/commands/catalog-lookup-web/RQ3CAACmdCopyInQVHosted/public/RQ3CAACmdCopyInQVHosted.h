// The command of the copy of CATIA documents into the hosted web client, made
// by name: the host's dictionary gets "fctCreateRQ3CAACmdCopyInQVHostedMain",
// which makes the command behind the header "Mav2CopyInQVHosted" (command 85)
// and asks the host to activate it. The library registers it from its
// registration function, which the host runs when it loads
// "RQ3CAACmdCopyInQVHosted":
//
//   RQ3CAACmdCopyInQVHostedTable().install();
//   CATAfrStartCommand("Mav2CopyInQVHosted");
#pragma once

#include "RQ3CAACmdCopyInQVHostedMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCopyInQVHosted_COMMANDS(X) \
  X(RQ3CAACmdCopyInQVHostedMain, RQ3CAACmdCopyInQVHostedMain, "Mav2CopyInQVHosted", 85)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCopyInQVHosted, RQ3CAACmdCopyInQVHosted_COMMANDS);
