// The CATIA-options command, made by name: the header "Mav2CatiaOptions"
// starts RQ3CAACmdCatiaOptionsMain, which runs the installation's batch script
// "Catia_Options.CATScript" and, for a CATIA started with "-batch", ends CATIA
// afterwards. The command sets no command identifier: its script does. The
// library registers the creation function "fctCreateRQ3CAACmdCatiaOptionsMain"
// from its registration function, which the host runs when it loads
// "RQ3CAACmdCatiaOptions":
//
//   RQ3CAACmdCatiaOptionsTable().install();
//   CATCommandHeader header("Mav2CatiaOptions", "RQ3CAACmdCatiaOptions", "RQ3CAACmdCatiaOptionsMain");
//   header.StartCommand();
#pragma once

#include "RQ3CAACmdCatiaOptionsMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdCatiaOptions_COMMANDS(X) \
  X(RQ3CAACmdCatiaOptionsMain, RQ3CAACmdCatiaOptionsMain, "Mav2CatiaOptions", -1)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdCatiaOptions, RQ3CAACmdCatiaOptions_COMMANDS);
