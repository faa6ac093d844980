// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdDocumentation.h"
#include "RQ3CAACmdDocumentationFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdDocumentation, RQ3CAACmdDocumentation_COMMANDS)

namespace {

// Lock -2: nothing is sent to the companion, nothing is unlocked.
const RQ3CAACmdRun::Rules kRules = {
    60, -2, 0, RQ3CAACmdRun::kNeverUnlock, nullptr, 4902, 4901, "p_documentation_factory", nullptr};

}  // namespace

RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdDocumentationMain, kRules, RQ3CAACmdDocumentationFactory,
                             worker.startDocumentationProcess(60))
