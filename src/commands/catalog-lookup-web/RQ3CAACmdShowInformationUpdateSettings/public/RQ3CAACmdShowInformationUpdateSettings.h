// The command that re-reads the information window's settings, made by name:
// the host's dictionary gets "fctCreateRQ3CAACmdShowInfoUpdateSettingsMain",
// the command behind the header "Mav2UpdateShowInformationSettings"
// (command 113). The library registers it from its registration function,
// which the host runs when it loads "RQ3CAACmdShowInformationUpdateSettings".
#pragma once

#include "RQ3CAACmdShowInfoUpdateSettingsMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdShowInformationUpdateSettings_COMMANDS(X) \
  X(RQ3CAACmdShowInfoUpdateSettingsMain, RQ3CAACmdShowInfoUpdateSettingsMain, "Mav2UpdateShowInformationSettings", 113)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdShowInformationUpdateSettings,
                          RQ3CAACmdShowInformationUpdateSettings_COMMANDS);
