// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdStartQVHosted.h"
#include "RQ3CAACmdStartQVHostedFactory.h"

// Expands the same command list as the header's declaration, so a command's name, header and
// number are written once.
RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdStartQVHosted, RQ3CAACmdStartQVHosted_COMMANDS)

namespace {

// Filled by position: swapping 7901 and 7902 would still compile. 88 has to agree with the command
// list and with the worker's setProcessFromCommand(88).
const RQ3CAACmdRun::Rules kRules = {88,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kTellStartUp | RQ3CAACmdRun::kRunLock,
                                    RQ3CAACmdRun::kUnlockAfterStartUp,
                                    nullptr,
                                    7901,
                                    7902,
                                    "p_start_qv_hosted_factory",
                                    "startStartQVHostedFactory"};

}  // namespace

// The last argument is an expression, not a value: worker is a name the macro's expansion
// provides.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdStartQVHostedMain, kRules, RQ3CAACmdStartQVHostedFactory,
                             worker.startStartQVHostedFactory())
