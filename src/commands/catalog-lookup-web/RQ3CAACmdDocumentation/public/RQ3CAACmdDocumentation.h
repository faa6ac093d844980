// The command that opens the integration's HTML documentation in the default
// browser, made by name: the host's dictionary gets
// "fctCreateRQ3CAACmdDocumentationMain", which makes the command behind the
// header "Mav2Documentation" (command 60) and asks the host to activate it.
// The library registers it from its registration function, which the host
// runs when it loads "RQ3CAACmdDocumentation":
//
//   RQ3CAACmdDocumentationTable().install();
//   CATAfrStartCommand("Mav2Documentation");
#pragma once

#include "RQ3CAACmdDocumentationMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdDocumentation_COMMANDS(X) \
  X(RQ3CAACmdDocumentationMain, RQ3CAACmdDocumentationMain, "Mav2Documentation", 60)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdDocumentation, RQ3CAACmdDocumentation_COMMANDS);
