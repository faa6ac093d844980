// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdDisplayProperties.h"
#include "RQ3CAACmdDisplayPropertiesFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdDisplayProperties, RQ3CAACmdDisplayProperties_COMMANDS)

namespace {

// 99, 5901 and 5902 are the values the worker puts in its Lookup, so a change to one of them must
// be made in both sources.
const RQ3CAACmdRun::Rules kRules = {
    99,
    RQ3CAACmdRun::kTimeLock,
    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kTellClock | RQ3CAACmdRun::kTellStartUp,
    RQ3CAACmdRun::kUnlockOnWorkerFailure,
    "Mav2DisplayPropertiesProcess.log",
    5901,
    5902,
    "p_display_prop_factory",
    nullptr};

}  // namespace

// The last argument is an expression, not a value: worker and lock are names the macro's expansion
// has to provide.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdDisplayPropertiesMain, kRules, RQ3CAACmdDisplayPropertiesFactory,
                             worker.startDisplayPropertiesProcess(lock))
