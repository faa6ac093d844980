// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdCreateCATPartDataset.h"
#include "RQ3CAACmdCreateCATPartDatasetFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCreateCATPartDataset, RQ3CAACmdCreateCATPartDataset_COMMANDS)

namespace {

// 42 is also the number in the library's command table, so the two change together. 7301 is the
// number the worker passes to initiateAndAsk. The nullptr stands where the copy command names its
// log file.
const RQ3CAACmdRun::Rules kRules = {42,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kTellStartUp,
                                    RQ3CAACmdRun::kUnlockOnFailFlag,
                                    nullptr,
                                    7301,
                                    7301,
                                    "p_create_catpart_dataset_factory",
                                    "startCreateCATPartDatasetFactory"};

}  // namespace

// The worker's failFlag comes back through this expression and decides on the unlocking.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdCreateCATPartDatasetMain, kRules, RQ3CAACmdCreateCATPartDatasetFactory,
                             worker.startCreateCATPartDatasetFactory(lock, failFlag))
