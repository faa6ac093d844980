// The multi-process chains.
#include "RQ3CAACmdMultiProc.h"

#include <memory>
#include <new>

#include "EMHOperation.h"
#include "PROCManager.h"
#include "RQ3CAACmdHighlightFactory.h"
#include "RQ3CAACmdLifeCycleFactory.h"
#include "RQ3CAACmdStateDetailsFactory.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"

// Runs several subsystem workers in sequence as one operation. Each chain passes its context,
// command number and list of steps to the shared run(), which makes a fresh worker for each step
// and stops at the first negative result. A failure is then answered through the "results" file
// and the chain's own companion client.
const CATUnicodeString RQ3CAACmdMultiProcCheckOutSDMain::_CteCLASS_NAME("RQ3CAACmdMultiProcCheckOutSDMain::");
const CATUnicodeString RQ3CAACmdMultiProcHighlightParentSDMain::_CteCLASS_NAME(
    "RQ3CAACmdMultiProcHighlightParentSDMain::");

namespace {

const int kErrNoWorker = 4902;
const int kErrStepFailed = 4903;

// One step on a worker made for it: its result; E_FAIL, reported, when the
// worker cannot be made.
template <class Worker, class Run>
HRESULT step(EMHOperation& op, const char* workerName, const char* stepName, Run run) {
  // The worker is destroyed on return, so one step's model is gone before the next step's worker
  // is made.
  std::unique_ptr<Worker> worker(new (std::nothrow) Worker);
  if (!worker) {
    op.fail(kErrNoWorker, workerName);
    return E_FAIL;
  }
  const HRESULT rc = run(*worker);
  // The failure is reported here, while the unchanged result goes back to stop the loop in run().
  if (rc < 0) op.fail(kErrStepFailed, stepName);
  return rc;
}

}  // namespace

RQ3CAACmdMultiProcMain::RQ3CAACmdMultiProcMain() {
  RQ3CAACmdFactory::initClassVariables();
  // The chain keeps only the companion client: each step's worker builds and ends its own model.
  releaseModelSession();
}

RQ3CAACmdMultiProcMain::~RQ3CAACmdMultiProcMain() = default;

HRESULT RQ3CAACmdMultiProcMain::run(const CATUnicodeString& context, int command, bool commandFirst,
                                    const Step* steps, int count, long processId) {
  EMHOperation op(context, "activate");
  // This early return leaves no ":cancel" and sends nothing.
  if (!RQ3CAAToolsCommon::checkTempDirectories()) return op.end(S_OK);
  PROCManager* process = PROCManager::getInstance();
  // The two chains differ in whether the command number is set before or after the progress bar is
  // disabled.
  if (commandFirst) process->setCommand(command);
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  // A failure here is reported, but the steps still run.
  if (!bar || FAILED(bar->setProgressBarEnable(false))) op.fail(kErrStepFailed, "setProgressBarEnable");
  if (!commandFirst) process->setCommand(command);

  HRESULT rc = S_OK;
  // If the highlight of a check-out chain fails, rc is negative after i = 0, so neither the
  // check-out nor the state details start.
  for (int i = 0; i < count && rc >= 0; ++i) {
    switch (steps[i]) {
      case kHighlight:
        rc = step<RQ3CAACmdHighlightFactory>(
            op, "p_highlight_factory", "RQ3CAACmdHighlightFactory :: startHighlightFactory",
            [](RQ3CAACmdHighlightFactory& w) { return w.startHighlightFactory(); });
        break;
      case kCheckOut:
        rc = step<RQ3CAACmdLifeCycleFactory>(
            op, "p_checkout_factory", "RQ3CAACmdLifeCycleFactory :: startLifeCycleFactory",
            [](RQ3CAACmdLifeCycleFactory& w) { return w.startLifeCycleFactory(); });
        break;
      case kStateDetails:
        rc = step<RQ3CAACmdStateDetailsFactory>(
            op, "p_state_details_factory", "RQ3CAACmdStateDetailsFactory :: startStateDetailsFactory",
            [processId](RQ3CAACmdStateDetailsFactory& w) { return w.startStateDetailsFactory(processId); });
        break;
    }
  }
  SOCKManagerForProgressBar::removeInstance();
  if (rc < 0) {
    // The status window waits for an answer until it gets one.
    RQ3CAAToolsCommon::createResultFile(":cancel");
    // Sent after the file is written, so the answer is already there when the companion is told.
    // Without a client, only the file is left.
    if (SOCKManager* client = companionClient()) client->stateDetailsCommand(processId);
  }
  return op.end(rc);
}

HRESULT RQ3CAACmdMultiProcCheckOutSDMain::activate(long processId) {
  // The count passed below must match this list, because run() has no other bound when it reads
  // the steps.
  static const Step steps[] = {kHighlight, kCheckOut, kStateDetails};
  return run(_CteCLASS_NAME, 51, true, steps, 3, processId);
}

// Sets its number, 53, after the progress bar is disabled, and has no check-out between its two
// steps.
HRESULT RQ3CAACmdMultiProcHighlightParentSDMain::activate(long processId) {
  static const Step steps[] = {kHighlight, kStateDetails};
  return run(_CteCLASS_NAME, 53, false, steps, 2, processId);
}
