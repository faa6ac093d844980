// The command of the opening of the hosted web client: one run of its rules (RQ3CAACmdRun.h,
// the rules in its source) with its worker, RQ3CAACmdStartQVHostedFactory. The lock is the
// run's: the companion's own when it started the command itself.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdStartQVHostedMain);
