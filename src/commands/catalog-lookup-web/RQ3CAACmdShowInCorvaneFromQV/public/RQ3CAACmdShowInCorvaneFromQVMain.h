// The command of the show in the PDM client of an object of the hosted web client: one run of its rules
// (RQ3CAACmdRun.h, the rules in its source) with its worker, RQ3CAACmdShowInCorvaneFromQVFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdShowInCorvaneFromQVMain);
