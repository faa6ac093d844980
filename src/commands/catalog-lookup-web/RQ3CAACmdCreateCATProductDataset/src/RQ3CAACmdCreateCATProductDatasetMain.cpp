// The library's creation function and registration, and the command's rules.
#include "RQ3CAACmdCreateCATProductDataset.h"
#include "RQ3CAACmdCreateCATProductDatasetFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCreateCATProductDataset, RQ3CAACmdCreateCATProductDataset_COMMANDS)

namespace {

// 43 repeats the number in the library's command table, and 7401 the one the worker passes to
// initiateAndAsk; change them together. No log file is named here, unlike in the rules of the
// copy.
const RQ3CAACmdRun::Rules kRules = {43,
                                    RQ3CAACmdRun::kTimeLock,
                                    RQ3CAACmdRun::kTellStartUp,
                                    RQ3CAACmdRun::kUnlockOnFailFlag,
                                    nullptr,
                                    7401,
                                    7401,
                                    "p_create_catproduct_dataset_factory",
                                    "startCreateCATProductDatasetFactory"};

}  // namespace

// The macro provides worker, lock and failFlag; the flag set here is what kUnlockOnFailFlag acts
// on.
RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdCreateCATProductDatasetMain, kRules,
                             RQ3CAACmdCreateCATProductDatasetFactory,
                             worker.startCreateCATProductDatasetFactory(lock, failFlag))
