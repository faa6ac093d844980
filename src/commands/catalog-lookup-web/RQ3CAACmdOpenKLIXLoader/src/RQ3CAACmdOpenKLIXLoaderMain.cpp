// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdOpenKLIXLoader.h"
#include "RQ3CAACmdOpenKLIXLoaderFactory.h"

// Built from the same row list as the header's declaration, so a command is added in that list
// alone.
RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdOpenKLIXLoader, RQ3CAACmdOpenKLIXLoader_COMMANDS)

namespace {

// The values are positional and must keep the order of the fields in Rules. The leading 93 also
// stands in the command's table row and in the worker's setProcessFromCommand call, so the three
// change together.
const RQ3CAACmdRun::Rules kRules = {93,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kQuietProgress |
                                        RQ3CAACmdRun::kUntraced | RQ3CAACmdRun::kKeepJournal,
                                    RQ3CAACmdRun::kUnlockOnFailure,
                                    nullptr,
                                    5602,
                                    5601,
                                    "p_open_loader_factory",
                                    "startOpenKLIXLoaderFactory"};

}  // namespace

// The last argument is an expression, evaluated with the worker and the lock identifier of the
// run.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdOpenKLIXLoaderMain, kRules, RQ3CAACmdOpenKLIXLoaderFactory,
                             worker.startOpenKLIXLoaderFactory(lock))
