// The documentation command: one run of its rules (RQ3CAACmdRun.h, the rules
// in its source; nothing is asked of the companion) with its worker,
// RQ3CAACmdDocumentationFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdDocumentationMain);
