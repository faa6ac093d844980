// The command of the PDM client's environment panel: one run of its rules (RQ3CAACmdRun.h,
// the rules in its source) with its worker, RQ3CAACmdStartCorvaneFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdStartCorvaneMain);
