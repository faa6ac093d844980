// The shape-search command: its command run, which leaves the lock and the
// progress window to the companion once the request is sent.
#include "RQ3CAACmdShapeSearchMain.h"

#include <memory>
#include <new>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdShapeSearch.h"
#include "RQ3CAACmdShapeSearchFactory.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManagerForProgressBar.h"
#include "ShapeSearchOperation.h"
#include "UTILTime.h"

using namespace rq3shape;

// Runs the command around the worker: takes a time stamp as lock identifier, loads the environment
// with it, opens the progress window and lets the worker check, export and send. The worker's
// result then decides who cleans up, this code after a failure or the companion after a success.
CATImplementClass(RQ3CAACmdShapeSearchMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdShapeSearch, RQ3CAACmdShapeSearch_COMMANDS)

const CATUnicodeString RQ3CAACmdShapeSearchMain::_CteCLASS_NAME("RQ3CAACmdShapeSearchMain::");

RQ3CAACmdShapeSearchMain::RQ3CAACmdShapeSearchMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdShapeSearchMain::~RQ3CAACmdShapeSearchMain() = default;

HRESULT RQ3CAACmdShapeSearchMain::execute() {
  // Returns before the time stamp is taken and the environment loaded, so there is nothing to
  // unlock or close.
  if (!RQ3CAAToolsCommon::checkTempDirectories()) return 0;
  EMHOperation op(_CteCLASS_NAME, "execute");
  long lock = 0;
  HRESULT rc = E_FAIL;
  std::unique_ptr<RQ3CAACmdShapeSearchFactory> worker;
  const bool stamped = SUCCEEDED(UTILTime::getTimestamp(lock));
  if (stamped) PROCManager::getInstance()->setCommand(kCommandId);
  // The order matters: load() needs the time stamp as its lock, and is not called when the stamp
  // failed.
  if (!stamped || FAILED(ENVManager::getInstance()->load(kCommandId, lock, 0))) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    op.fail(kErrCallFailed, stamped ? "ENVManager::load" : "UTILTime::getTimestamp");
  } else {
    SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(22, 310, 4, "1");
    worker.reset(new (std::nothrow) RQ3CAACmdShapeSearchFactory);
    if (!worker)
      op.fail(kErrNullObject, "p_shape_search_factory");
    else
      rc = worker->startShapeSearchProcess(lock);
  }
  // Once the request is sent, the lock and the progress window are the companion's.
  if (FAILED(rc)) {
    // A run that stopped before the progress window was made has none to close, hence the question
    // first.
    if (SOCKManagerForProgressBar::isInstantiated())
      SOCKManagerForProgressBar::getInstance()->closeProgressBar(_CtePB_CLOSE_BY_CANCEL);
    SOCKManagerForProgressBar::removeInstance();
    unlockCompanion(lock);
  }
  worker.reset();
  op.end(rc);
  journal()->close();
  return rc;
}
