// The command of the stop of the gateway: one run of its rules (RQ3CAACmdRun.h,
// the rules in its source) with its worker, RQ3CAACmdDisconnectGatewayFactory.
#pragma once

#include "RQ3CAACmdRun.h"

RQ3CAACMD_DECLARE_RUN_COMMAND(RQ3CAACmdDisconnectGatewayMain);
