// The life-cycle commands' run.
#include "RQ3CAACmdLifeCycleMain.h"

#include <memory>
#include <new>

#include "ENVManager.h"
#include "LifeCycleOperation.h"
#include "PROCManager.h"
#include "RQ3CAACmdLifeCycle.h"
#include "RQ3CAACmdLifeCycleFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILTime.h"

using namespace rq3lifecycle;

// Runs check-in and check-out through one shared sequence, in which the two commands differ only
// by the identifier they return. execute() asks for that identifier, draws a timestamp as the lock
// number, loads the configuration under it and hands the work to a worker. On each path the run
// then unlocks the companion, releases the worker and closes the journal, in that order.
CATImplementClass(RQ3CAACmdLifeCycleMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);
CATImplementClass(RQ3CAACmdLifeCycleCI, Implementation, RQ3CAACmdLifeCycleMain, CATNull);
CATImplementClass(RQ3CAACmdLifeCycleCO, Implementation, RQ3CAACmdLifeCycleMain, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdLifeCycle, RQ3CAACmdLifeCycle_COMMANDS)

const CATUnicodeString RQ3CAACmdLifeCycleMain::_CteCLASS_NAME("RQ3CAACmdLifeCycleMain::");

// Shared by both commands, since it belongs to their common base.
bool RQ3CAACmdLifeCycleMain::_alive = false;

RQ3CAACmdLifeCycleMain::RQ3CAACmdLifeCycleMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {
  // Tested before the flag is set: the other way round, the request would never be made.
  if (!_alive) RequestStatusChange(static_cast<CATCommandMsg>(0));
  _alive = true;
}

RQ3CAACmdLifeCycleMain::~RQ3CAACmdLifeCycleMain() { _alive = false; }

RQ3CAACmdLifeCycleCI::RQ3CAACmdLifeCycleCI(CATCommand* parent, const CATString& name)
    : RQ3CAACmdLifeCycleMain(parent, name) {}

RQ3CAACmdLifeCycleCO::RQ3CAACmdLifeCycleCO(CATCommand* parent, const CATString& name)
    : RQ3CAACmdLifeCycleMain(parent, name) {}

HRESULT RQ3CAACmdLifeCycleCI::getCurrentCommand(int& id) {
  id = 63;
  return S_OK;
}

HRESULT RQ3CAACmdLifeCycleCO::getCurrentCommand(int& id) {
  id = 64;
  return S_OK;
}

HRESULT RQ3CAACmdLifeCycleMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  long lock = 0;
  HRESULT rc = S_OK;
  std::unique_ptr<RQ3CAACmdLifeCycleFactory> worker;
  int command = -1;
  // A failed check leaves rc at S_OK, so the run ends as a success without having done anything.
  if (!RQ3CAAToolsCommon::checkTempDirectories()) {
    // nothing to run
  } else if (FAILED(rc = getCurrentCommand(command))) {
    op.fail(kErrCallFailed, "getCurrentCommand");
  } else {
    PROCManager::getInstance()->setCommand(command);
    // The same number goes to the configuration load and to the unlock below.
    if (FAILED(UTILTime::getTimestamp(lock))) {
      lock = 0;
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      op.fail(kErrCallFailed, "UTILTime::getTimestamp");
      rc = E_FAIL;
    } else if (FAILED(ENVManager::getInstance()->load(command, lock, 0))) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      op.fail(kErrNullObject, "p_life_cyle_factory");
      rc = E_FAIL;
    } else {
      SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(false);
      worker.reset(new (std::nothrow) RQ3CAACmdLifeCycleFactory);
      if (!worker) {
        op.fail(kErrNullObject, "p_life_cyle_factory");
        rc = E_OUTOFMEMORY;
      } else {
        rc = worker->startLifeCycleFactory();
      }
      SOCKManagerForProgressBar::removeInstance();
    }
  }
  // Reached from each branch above; lock is still 0 when no timestamp was obtained.
  unlockCompanion(lock);
  worker.reset();
  op.end(rc);
  journal()->close();
  return rc;
}
