// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdShowInCorvaneFromQV.h"
#include "RQ3CAACmdShowInCorvaneFromQVFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdShowInCorvaneFromQV, RQ3CAACmdShowInCorvaneFromQV_COMMANDS)

namespace {

// Writes to the same log name as command 74, but reports under 5501 and 5502. The worker fails
// only without a companion client, when no request went out that would make the companion return
// the lock.
const RQ3CAACmdRun::Rules kRules = {
    92,
    RQ3CAACmdRun::kTimeLock,
    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kTellStartUp | RQ3CAACmdRun::kUntraced,
    RQ3CAACmdRun::kUnlockOnFailure,
    "ShowInCorvaneProcess.log",
    5501,
    5502,
    "p_show_in_cor_factory",
    "startShowInCorvaneFromQVFactory"};

}  // namespace

RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdShowInCorvaneFromQVMain, kRules, RQ3CAACmdShowInCorvaneFromQVFactory,
                             worker.startShowInCorvaneFromQVFactory(lock))
