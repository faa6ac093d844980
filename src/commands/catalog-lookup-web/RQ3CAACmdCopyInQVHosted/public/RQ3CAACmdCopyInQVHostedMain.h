// The command of the copy into the hosted web client: one run of its rules
// (RQ3CAACmdRun.h, the rules in its source) with its worker,
// RQ3CAACmdCopyInQVHostedFactory. The lock stays with the companion once the
// request went; the command gives it back when the worker says it failed.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdCopyInQVHostedMain);
