// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdImpactAnalysis.h"
#include "RQ3CAACmdImpactAnalysisFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdImpactAnalysis, RQ3CAACmdImpactAnalysis_COMMANDS)

namespace {

// 98, 5801 and 5802 are repeated in the worker's Lookup; change them together.
const RQ3CAACmdRun::Rules kRules = {
    98,
    RQ3CAACmdRun::kTimeLock,
    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kTellClock | RQ3CAACmdRun::kTellStartUp,
    RQ3CAACmdRun::kUnlockOnWorkerFailure,
    "Mav2ImpactAnalysisProcess.log",
    5801,
    5802,
    "p_impact_analysis_factory",
    nullptr};

}  // namespace

// The call is pasted into the macro's expansion, which supplies worker and lock; its HRESULT is
// the outcome of the worker's lookup.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdImpactAnalysisMain, kRules, RQ3CAACmdImpactAnalysisFactory,
                             worker.startImpactAnalysisProcess(lock))
