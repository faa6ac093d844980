// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdShowInCorvane.h"
#include "RQ3CAACmdShowInCorvaneFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdShowInCorvane, RQ3CAACmdShowInCorvane_COMMANDS)

namespace {

// The worker fails when nothing was asked, and kUnlockOnWorkerFailure then gives the lock back;
// after a sent request the companion does that.
const RQ3CAACmdRun::Rules kRules = {
    74,
    RQ3CAACmdRun::kTimeLock,
    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kTellClock | RQ3CAACmdRun::kTellStartUp,
    RQ3CAACmdRun::kUnlockOnWorkerFailure,
    "ShowInCorvaneProcess.log",
    5301,
    5302,
    "p_show_in_cor_factory",
    nullptr};

}  // namespace

// The macro supplies worker and lock to the expression, whose result decides about unlocking.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdShowInCorvaneMain, kRules, RQ3CAACmdShowInCorvaneFactory,
                             worker.startShowInCorvaneProcess(lock))
