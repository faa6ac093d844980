// The purge of the staging directory, made by name: the header
// "Mav2PurgeStagingDir" starts RQ3CAACmdPurgeMain. The library registers its
// creation function from its registration function, which the host runs when
// it loads "RQ3CAACmdPurge":
//
//   RQ3CAACmdPurgeTable().install();
//   catframe::userStarts("Mav2PurgeStagingDir");
#pragma once

#include "RQ3CAACmdPurgeMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdPurge_COMMANDS(X) \
  X(RQ3CAACmdPurgeMain, RQ3CAACmdPurgeMain, "Mav2PurgeStagingDir", -1)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdPurge, RQ3CAACmdPurge_COMMANDS);
