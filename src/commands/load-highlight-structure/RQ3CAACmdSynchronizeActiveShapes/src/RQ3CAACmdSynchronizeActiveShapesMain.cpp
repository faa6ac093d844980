// The synchronize-active-shapes command: its command run.
#include "RQ3CAACmdSynchronizeActiveShapesMain.h"

#include "RQ3CAACmdSynchronizeActiveShapes.h"
#include "RQ3CAACmdSynchronizeActiveShapesFactory.h"
#include "SynchronizeActiveShapesOperation.h"

using namespace rq3sync;

// Binds the command to its worker: the table makes it creatable by name, and the run command
// applies kRules around one call of the worker, whose result the comma expression replaces with
// S_OK.
RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdSynchronizeActiveShapes, RQ3CAACmdSynchronizeActiveShapes_COMMANDS)

namespace {

// Filled by position, so the entries must keep the order of RQ3CAACmdRun::Rules. kUnlockAlways
// frees the companion even when the worker refused the document and asked nothing.
const RQ3CAACmdRun::Rules kRules = {kCommandId,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kTellClock |
                                        RQ3CAACmdRun::kTellStartUp | RQ3CAACmdRun::kQuietProgress,
                                    RQ3CAACmdRun::kUnlockAlways,
                                    nullptr,
                                    kErrCallFailed,
                                    kErrNullObject,
                                    "p_synchronize_active_shapes_factory",
                                    nullptr};

}  // namespace

// The worker's result stays its own: the command answers how its run went.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdSynchronizeActiveShapesMain, kRules,
                             RQ3CAACmdSynchronizeActiveShapesFactory,
                             (worker.startSynchronizeActiveShapesProcess(kCommandId), S_OK))
