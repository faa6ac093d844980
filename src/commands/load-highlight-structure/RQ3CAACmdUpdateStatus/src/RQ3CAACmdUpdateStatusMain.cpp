// The update-status command: its command run.
#include "RQ3CAACmdUpdateStatusMain.h"

#include "RQ3CAACmdUpdateStatus.h"
#include "RQ3CAACmdUpdateStatusFactory.h"
#include "UpdateStatusOperation.h"

using namespace rq3status;

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdUpdateStatus, RQ3CAACmdUpdateStatus_COMMANDS)

namespace {

const RQ3CAACmdRun::Rules kRules = {
    kCommandId,
    RQ3CAACmdRun::kTimeLock,
    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kTellStartUp | RQ3CAACmdRun::kQuietProgress,
    RQ3CAACmdRun::kUnlockAlways,
    nullptr,
    kErrCallFailed,
    kErrNullObject,
    "p_update_status_factory",
    nullptr};

}  // namespace

// The worker's result stays its own: the command answers how its run went.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdUpdateStatusMain, kRules, RQ3CAACmdUpdateStatusFactory,
                             (worker.startUpdateStatusProcess(kCommandId), S_OK))
