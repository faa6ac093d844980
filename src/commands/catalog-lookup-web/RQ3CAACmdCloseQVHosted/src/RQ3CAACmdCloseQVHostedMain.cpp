// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdCloseQVHosted.h"
#include "RQ3CAACmdCloseQVHostedFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCloseQVHosted, RQ3CAACmdCloseQVHosted_COMMANDS)

namespace {

// The 83 also stands in the command list and in the worker's setProcessFromCommand call, so all
// three change together. The worker itself reports 6801 too, when initiateProcess fails.
const RQ3CAACmdRun::Rules kRules = {83,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kTellStartUp | RQ3CAACmdRun::kRunLock,
                                    RQ3CAACmdRun::kUnlockAfterStartUp,
                                    nullptr,
                                    6801,
                                    6802,
                                    "p_close_QV_hosted_factory",
                                    "startCloseQVHostedFactory"};

}  // namespace

// No lock is passed on, as the close sends the companion no request that would carry it.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdCloseQVHostedMain, kRules, RQ3CAACmdCloseQVHostedFactory,
                             worker.startCloseQVHostedFactory())
