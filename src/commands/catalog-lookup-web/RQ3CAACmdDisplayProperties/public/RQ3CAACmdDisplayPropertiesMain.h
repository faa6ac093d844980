// The command of the display of the PDM item's properties: one run of its rules
// (RQ3CAACmdRun.h, the rules in its source) with its worker, RQ3CAACmdDisplayPropertiesFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdDisplayPropertiesMain);
