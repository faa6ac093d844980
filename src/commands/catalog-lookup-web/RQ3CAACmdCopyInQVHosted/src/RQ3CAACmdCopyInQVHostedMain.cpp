// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdCopyInQVHosted.h"
#include "RQ3CAACmdCopyInQVHostedFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCopyInQVHosted, RQ3CAACmdCopyInQVHosted_COMMANDS)

namespace {

// kUnlockOnFailFlag ties the unlocking to the worker's failFlag: a refused copy gives the lock
// back, a sent one does not. 7201 is also the number under which the worker reports its own
// failures.
const RQ3CAACmdRun::Rules kRules = {85,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kTellStartUp,
                                    RQ3CAACmdRun::kUnlockOnFailFlag,
                                    "CopyProcess.log",
                                    7201,
                                    7201,
                                    "p_copy_in_qv_hosted_factory",
                                    "startCopyInQVHostedFactory"};

}  // namespace

// The expression is expanded inside the macro, which supplies worker, lock and failFlag.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdCopyInQVHostedMain, kRules, RQ3CAACmdCopyInQVHostedFactory,
                             worker.startCopyInQVHostedFactory(lock, failFlag))
