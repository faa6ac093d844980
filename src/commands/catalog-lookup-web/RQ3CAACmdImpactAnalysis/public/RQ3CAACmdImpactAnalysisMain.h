// The command of the impact analysis of the PDM item: one run of its rules
// (RQ3CAACmdRun.h, the rules in its source) with its worker, RQ3CAACmdImpactAnalysisFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdImpactAnalysisMain);
