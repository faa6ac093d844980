// The state-details command's run.
#include "RQ3CAACmdStateDetailsMain.h"

#include <cstdio>
#include <memory>
#include <new>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdStateDetails.h"
#include "RQ3CAACmdStateDetailsFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekSession.h"
#include "SOCKManagerForProgressBar.h"
#include "StateDetailsOperation.h"
#include "UTILTime.h"

using namespace rq3states;

// Constructing the command fixes its identifier and the design table option from the creation
// name; execute then does the rest. It obtains a lock identifier, stores it with the command in
// the process manager, loads the environment, and runs a worker that lives only for this call.
// Each step needs the one before, and the clean-up after them runs whatever the outcome.
CATImplementClass(RQ3CAACmdStateDetailsMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdStateDetails, RQ3CAACmdStateDetails_COMMANDS)

CATUnicodeString RQ3CAACmdStateDetailsMain::_CteCLASS_NAME("RQ3CAACmdStateDetailsMain::");

namespace {

// One decimal conversion that yields exactly the number 1.
bool readsAsOne(const CATString* argument) {
  // Tested first because sscanf must not be given a null pointer.
  if (!argument || !argument->CastToCharPtr()) return false;
  int value = 0;
  // Text after the number is ignored: "1" and "1 x" count as one, "10" reads as 10 and does not,
  // and text without a number converts nothing.
  return std::sscanf(argument->CastToCharPtr(), "%d", &value) == 1 && value == 1;
}

}  // namespace

RQ3CAACmdStateDetailsMain::RQ3CAACmdStateDetailsMain(CATCommand* parent, const CATString& name,
                                                     const CATString* argument)
    : RQ3CAACmdBaseCommandCAA(parent, name), _command_id(kDisplay), _design_tables(false) {
  const CATUnicodeString creation(name.CastToCharPtr());
  if (creation == "RQ3CAACmdStateDetailsUpdate") {
    _command_id = kUpdate;
    _design_tables = readsAsOne(argument);
  }
  // The name is shared by all instances, so the command made last sets it.
  _CteCLASS_NAME = creation + "::";
}

RQ3CAACmdStateDetailsMain::~RQ3CAACmdStateDetailsMain() = default;

HRESULT RQ3CAACmdStateDetailsMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  PROCManager* process = PROCManager::getInstance();
  long lock = 0;
  HRESULT rc = S_OK;
  std::unique_ptr<RQ3CAACmdStateDetailsFactory> worker;
  // If the check fails, rc keeps S_OK and no worker is made.
  if (RQ3CAAToolsCommon::checkTempDirectories()) {
    if (FAILED(UTILTime::getTimestamp(lock))) {
      // Keeps the value handed to unlockCompanion below at a known 0.
      lock = 0;
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      op.fail(kErrCallFailed, "UTILTime::getTimestamp");
      rc = E_FAIL;
    } else {
      // Identifier and command are stored before load, which may replace the identifier; it is
      // read again afterwards.
      process->setLockIdentifier(lock);
      process->setCommand(_command_id);
      if (FAILED(ENVManager::getInstance()->load(_command_id, lock, 0))) {
        RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
        op.fail(kErrNullObject, "p_state_details_factory");
        rc = E_FAIL;
      } else {
        // The companion may have given its own lock identifier.
        lock = process->getLockIdentifier();
        SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(false);
        // The nothrow form gives null when memory runs out, which the test below turns into
        // E_OUTOFMEMORY instead of an exception.
        worker.reset(new (std::nothrow) RQ3CAACmdStateDetailsFactory);
        if (!worker) {
          op.fail(kErrNullObject, "p_state_details_factory");
          rc = E_OUTOFMEMORY;
        } else {
          RQ3CAAVekSession* session = nullptr;
          // Set before the worker starts, so the property is already on the session during the
          // run. Without a session the option is dropped and the run goes on.
          if (_design_tables && SUCCEEDED(RQ3CAAVekSession::getCATIASessionInstance(session)) && session)
            session->addBooleanProperty("IsDesignTableManaged", 1);
          rc = worker->startStateDetailsFactory(lock);
        }
        // Also reached when the worker could not be made, so the instance set up above does not
        // outlive the run.
        SOCKManagerForProgressBar::removeInstance();
      }
    }
  }
  // The update's lock is the companion's own.
  if (_command_id == kDisplay) unlockCompanion(lock);
  // The worker is destroyed and the operation ended while the journal is still open; closing it
  // comes last.
  worker.reset();
  op.end(rc);
  journal()->close();
  return rc;
}
