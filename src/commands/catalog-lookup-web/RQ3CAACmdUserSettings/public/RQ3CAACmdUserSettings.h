// The command of the companion's user settings, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdUserSettingsMain", which makes the command behind the header
// "Mav2UserSettings" (command 67) and asks the host to activate it. The library registers it from its
// registration function, which the host runs when it loads "RQ3CAACmdUserSettings":
//
//   RQ3CAACmdUserSettingsTable().install();
//   CATAfrStartCommand("Mav2UserSettings");
#pragma once

#include "RQ3CAACmdTable.h"
#include "RQ3CAACmdUserSettingsMain.h"

// clang-format off
#define RQ3CAACmdUserSettings_COMMANDS(X) \
  X(RQ3CAACmdUserSettingsMain, RQ3CAACmdUserSettingsMain, "Mav2UserSettings", 67)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdUserSettings, RQ3CAACmdUserSettings_COMMANDS);
