// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdUserSettings.h"
#include "RQ3CAACmdUserSettingsFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdUserSettings, RQ3CAACmdUserSettings_COMMANDS)

namespace {

// Both code fields hold 5201, so the number alone does not tell which of the two was used. 67 has
// to agree with the command list in the header.
const RQ3CAACmdRun::Rules kRules = {67,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kTellStartUp,
                                    RQ3CAACmdRun::kUnlockOnWorkerFailure,
                                    "UserSettingsProcess.log",
                                    5201,
                                    5201,
                                    "p_user_settings_factory",
                                    "startUserSettingsFactory"};

}  // namespace

// Here the expression also uses lock, another name from the macro's expansion; the worker hands it
// to askCompanion, which passes it on with the request.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdUserSettingsMain, kRules, RQ3CAACmdUserSettingsFactory,
                             worker.startUserSettingsFactory(lock))
