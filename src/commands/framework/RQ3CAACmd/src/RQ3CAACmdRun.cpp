// The run of a command that hands its work to a worker.
#include "RQ3CAACmdRun.h"

#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"
#include "UTILTime.h"

namespace {

const int kMsgProcessStopped = 11102;

}  // namespace

RQ3CAACmdRun::RQ3CAACmdRun(const CATUnicodeString& classPrefix, const Rules& rules)
    : _prefix(classPrefix), _rules(rules) {}

RQ3CAACmdRun::~RQ3CAACmdRun() = default;

void RQ3CAACmdRun::report(int code, const char* argument) const {
  if (_rules.failureCode == 0) return;
  EMHOperation(_prefix, "execute", EMHOperation::kUntraced).fail(code, argument);
}

bool RQ3CAACmdRun::beginRun() {
  const int options = _rules.options;
  // Without them nothing is asked of the companion: there is no lock to give back.
  if ((options & kCheckTemp) && !RQ3CAAToolsCommon::checkTempDirectories()) return false;
  PROCManager::getInstance()->setCommand(_rules.command);
  _lock = _rules.lock;
  if (_rules.lock == kTimeLock) {
    long now = 0;
    if (FAILED(UTILTime::getTimestamp(now))) {
      if (options & kTellClock) RQ3CAAIHMMessageDialog::showInformation(0, kMsgProcessStopped);
      report(_rules.failureCode, "UTILTime::getTimestamp");
      _lock = 0;
      _failed = true;
      _result = E_FAIL;
      endRun();
      return false;
    }
    _lock = now;
  }
  ENVManager* environment = ENVManager::getInstance();
  const HRESULT rc = environment->load(_rules.command, _lock, 0);
  if (FAILED(rc)) {
    if (options & kTellStartUp) RQ3CAAIHMMessageDialog::showInformation(0, kMsgProcessStopped);
    report(_rules.failureCode, "ENVManager::load");
    _failed = true;
    _result = rc;
    endRun();
    return false;
  }
  _started_up = true;
  if (options & kRunLock) _lock = PROCManager::getInstance()->getLockIdentifier();
  if (_rules.processLog) UTILLog::initLogFileName(environment->getTempDirectory() + _rules.processLog);
  // The journal is open from the start-up on: the begin record goes there.
  if (!(options & kUntraced)) _frame.reset(new EMHOperation(_prefix, "execute"));
  return true;
}

bool RQ3CAACmdRun::readyForWorker() {
  if (_rules.options & kQuietProgress)
    if (SOCKManagerForProgressBar* progress = SOCKManagerForProgressBar::getInstance())
      progress->setProgressBarEnable(false);
  return !_rules.beforeWorker || _rules.beforeWorker();
}

void RQ3CAACmdRun::workerMissing() {
  if (_rules.failureCode != 0)
    report(_rules.allocationCode, _rules.allocation);
  else
    JNLManager::getInstance()->writeMsg("Error: %s is failed.", _rules.allocation);
  _failed = true;
  _worker_failed = true;
  // Nothing was asked of the companion: the lock would stay with it for good.
  _fail_flag = 1;
  _result = E_FAIL;
}

void RQ3CAACmdRun::started(HRESULT rc) {
  _result = rc;
  if (SUCCEEDED(rc)) return;
  _failed = true;
  _worker_failed = true;
  if (_rules.start) report(_rules.failureCode, _rules.start);
}

bool RQ3CAACmdRun::mustUnlock() const {
  switch (_rules.unlock) {
    case kUnlockAfterStartUp:
      return _started_up;
    case kUnlockAlways:
      return true;
    case kUnlockOnFailure:
      return _failed;
    case kUnlockOnWorkerFailure:
      return _worker_failed;
    case kUnlockOnFailFlag:
      return _fail_flag != 0;
    case kNeverUnlock:
    default:
      return false;
  }
}

void RQ3CAACmdRun::endRun() {
  SOCKManagerForProgressBar::removeInstance();
  if (_frame) _frame->end(_result);
  _frame.reset();
  if (!(_rules.options & kKeepJournal)) {
    JNLManager::getInstance()->close();
    UTILLog::closeLogFile();
  }
  if (!mustUnlock()) return;
  const int port = ENVManager::getInstance()->getSocketPort();
  if (port == -1) return;
  if (SOCKManager* companion = SOCKManager::getInstance(port)) companion->unlockServer(_lock);
}
