// The show-information command, made by name: the host's dictionary gets
// "fctCreateRQ3CAACmdShowInformationMain", which makes the command behind the
// header "Mav2ShowInformation" (command 112) and asks the host to activate it.
// The toolbar, the contextual menus and the mouse-over listener of the
// information window start the header; the library registers the command
// from its registration function, which the host runs when it loads
// "RQ3CAACmdShowInformation":
//
//   RQ3CAACmdShowInformationTable().install();
//   CATAfrStartCommand("Mav2ShowInformation");
#pragma once

#include "RQ3CAACmdShowInformationMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdShowInformation_COMMANDS(X) \
  X(RQ3CAACmdShowInformationMain, RQ3CAACmdShowInformationMain, "Mav2ShowInformation", 112)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdShowInformation, RQ3CAACmdShowInformation_COMMANDS);
