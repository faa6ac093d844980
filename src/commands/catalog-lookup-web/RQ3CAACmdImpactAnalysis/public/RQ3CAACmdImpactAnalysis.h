// The command that shows an impact analysis of the PDM item for the active
// document or the selected products, made by name: the host's dictionary gets
// "fctCreateRQ3CAACmdImpactAnalysisMain", which makes the command behind the header
// "Mav2ImpactAnalysis" (command 98) and asks the host to activate it. The library
// registers it from its registration function, which the host runs when it
// loads "RQ3CAACmdImpactAnalysis":
//
//   RQ3CAACmdImpactAnalysisTable().install();
//   CATAfrStartCommand("Mav2ImpactAnalysis");
#pragma once

#include "RQ3CAACmdImpactAnalysisMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdImpactAnalysis_COMMANDS(X) \
  X(RQ3CAACmdImpactAnalysisMain, RQ3CAACmdImpactAnalysisMain, "Mav2ImpactAnalysis", 98)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdImpactAnalysis, RQ3CAACmdImpactAnalysis_COMMANDS);
