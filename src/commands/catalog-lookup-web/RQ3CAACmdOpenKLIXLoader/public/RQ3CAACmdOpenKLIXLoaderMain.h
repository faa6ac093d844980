// The command of the companion's loader: one run of its rules (RQ3CAACmdRun.h,
// the rules in its source) with its worker, RQ3CAACmdOpenKLIXLoaderFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdOpenKLIXLoaderMain);
