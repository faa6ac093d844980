// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdCheckOutQV.h"
#include "RQ3CAACmdCheckOutQVFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCheckOutQV, RQ3CAACmdCheckOutQV_COMMANDS)

namespace {

const RQ3CAACmdRun::Rules kRules = {
    47,   -1,   RQ3CAACmdRun::kTellStartUp, RQ3CAACmdRun::kNeverUnlock, nullptr,
    7101, 7101, "p_check_out_qv_factory",   "startCheckOutQVFactory"};

}  // namespace

RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdCheckOutQVMain, kRules, RQ3CAACmdCheckOutQVFactory,
                             worker.startCheckOutQVFactory())
