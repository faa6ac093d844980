// The command that shows the PDM item's properties in the companion's loader for the active
// document or the selected products, made by name: the host's dictionary gets
// "fctCreateRQ3CAACmdDisplayPropertiesMain", which makes the command behind the header
// "Mav2DisplayProperties" (command 99) and asks the host to activate it. The library
// registers it from its registration function, which the host runs when it
// loads "RQ3CAACmdDisplayProperties":
//
//   RQ3CAACmdDisplayPropertiesTable().install();
//   CATAfrStartCommand("Mav2DisplayProperties");
#pragma once

#include "RQ3CAACmdDisplayPropertiesMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdDisplayProperties_COMMANDS(X) \
  X(RQ3CAACmdDisplayPropertiesMain, RQ3CAACmdDisplayPropertiesMain, "Mav2DisplayProperties", 99)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdDisplayProperties, RQ3CAACmdDisplayProperties_COMMANDS);
