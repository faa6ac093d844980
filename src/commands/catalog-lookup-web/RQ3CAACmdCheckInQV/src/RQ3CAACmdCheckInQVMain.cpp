// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdCheckInQV.h"
#include "RQ3CAACmdCheckInQVFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCheckInQV, RQ3CAACmdCheckInQV_COMMANDS)

namespace {

const RQ3CAACmdRun::Rules kRules = {
    47,   -1,   RQ3CAACmdRun::kTellStartUp, RQ3CAACmdRun::kNeverUnlock, nullptr,
    7001, 7001, "p_check_in_qv_factory",    "startCheckInQVFactory"};

}  // namespace

RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdCheckInQVMain, kRules, RQ3CAACmdCheckInQVFactory,
                             worker.startCheckInQVFactory())
