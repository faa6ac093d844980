// The command of the check-out from the hosted web client: one run of its rules (RQ3CAACmdRun.h,
// the rules in its source) with its worker, RQ3CAACmdCheckOutQVFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdCheckOutQVMain);
