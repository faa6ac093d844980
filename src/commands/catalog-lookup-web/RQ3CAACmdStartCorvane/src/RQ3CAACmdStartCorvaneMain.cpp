// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdStartCorvane.h"
#include "RQ3CAACmdStartCorvaneFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdStartCorvane, RQ3CAACmdStartCorvane_COMMANDS)

namespace {

// The entries are matched by position, so their order must not change. The 8 repeats the command
// number of the library's table, and 5401 and 5402 are the numbers that the worker reports under
// too.
const RQ3CAACmdRun::Rules kRules = {8,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kQuietProgress,
                                    RQ3CAACmdRun::kUnlockAlways,
                                    nullptr,
                                    5401,
                                    5402,
                                    "p_start_corvane_factory",
                                    "startStartCorvaneFactory"};

}  // namespace

// The last argument is the call made for each run.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdStartCorvaneMain, kRules, RQ3CAACmdStartCorvaneFactory,
                             worker.startStartCorvaneFactory())
