// The command that shows the PDM item in the PDM client: one run of its rules
// (RQ3CAACmdRun.h, the rules in its source) with its worker,
// RQ3CAACmdShowInCorvaneFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdShowInCorvaneMain);
