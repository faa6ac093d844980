// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdAboutIntegration.h"
#include "RQ3CAACmdAboutIntegrationFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdAboutIntegration, RQ3CAACmdAboutIntegration_COMMANDS)

namespace {

// The 39 repeats the number in RQ3CAACmdAboutIntegration_COMMANDS, so the two must change
// together. The last string names the worker method called below and has to follow a rename by
// hand.
const RQ3CAACmdRun::Rules kRules = {39,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kTellStartUp,
                                    RQ3CAACmdRun::kUnlockAfterStartUp,
                                    "AboutIntegrationProcess.log",
                                    5101,
                                    5101,
                                    "p_about_integration_factory",
                                    "startAboutIntegrationFactory"};

}  // namespace

// The last argument is expanded inside the macro, which supplies `worker` and `lock`; both
// spellings must stay.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdAboutIntegrationMain, kRules, RQ3CAACmdAboutIntegrationFactory,
                             worker.startAboutIntegrationFactory(lock))
