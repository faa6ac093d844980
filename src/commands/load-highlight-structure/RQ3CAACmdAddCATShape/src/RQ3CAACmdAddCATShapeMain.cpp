// The add-CATShape command: its command run.
#include "RQ3CAACmdAddCATShapeMain.h"

#include "AddCATShapeOperation.h"
#include "RQ3CAACmdAddCATShape.h"
#include "RQ3CAACmdAddCATShapeFactory.h"

using namespace rq3catshape;

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdAddCATShape, RQ3CAACmdAddCATShape_COMMANDS)

namespace {

const RQ3CAACmdRun::Rules kRules = {
    kCommandId,
    RQ3CAACmdRun::kTimeLock,
    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kTellClock | RQ3CAACmdRun::kTellStartUp,
    RQ3CAACmdRun::kUnlockAlways,
    nullptr,
    kErrCallFailed,
    kErrNoWorker,
    "p_add_catshape_factory",
    nullptr};

}  // namespace

// The worker's result stays its own: the command answers how its run went.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdAddCATShapeMain, kRules, RQ3CAACmdAddCATShapeFactory,
                             (worker.startAddCATShapeProcess(kCommandId), S_OK))
