// The holder of the save worker.
#include "RQ3CAACmdSaveStateCommandFactory.h"

#include <new>

#include "EMHOperation.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"

// Splits a save into two calls around the time the user spends in the Save Manager, and keeps one
// worker alive between them. initSaveProcess creates the worker, opens the log and runs phase 1;
// finalSaveProcess runs phases 2 and 3 on that same worker, so it needs the first call to have
// come before. releaseSaveProcessResources ends the worker's life and also runs from the
// destructor. The command and screen calls pass straight to RQ3CAACmdFactory and need no worker.
const CATUnicodeString RQ3CAACmdSaveStateCommandFactory::_CteCLASS_NAME("RQ3CAACmdSaveStateCommandFactory::");

namespace {

using rq3save::kCallFailed;

}  // namespace

RQ3CAACmdSaveStateCommandFactory::RQ3CAACmdSaveStateCommandFactory() : _p_save_factory(nullptr) {}

RQ3CAACmdSaveStateCommandFactory::~RQ3CAACmdSaveStateCommandFactory() { releaseSaveProcessResources(); }

HRESULT RQ3CAACmdSaveStateCommandFactory::initSaveProcess() {
  const EMHOperation op(_CteCLASS_NAME, "initSaveProcess", EMHOperation::kUntraced);
  _p_save_factory = new (std::nothrow) RQ3CAACmdSaveFactory;
  if (!_p_save_factory) return 0;
  UTILLog::initLogFileName(ENVManager::getInstance()->getTempDirectory() + "SaveProcess.log");
  UTILLog::openLogFile();
  HRESULT rc = _p_save_factory->initSaveProcessResources();
  // The worker stays held after a failure here or in phase 1; releaseSaveProcessResources frees it
  // later.
  if (FAILED(rc)) return rc;
  rc = _p_save_factory->saveProcessPhase1();
  if (FAILED(rc)) {
    op.fail(kCallFailed, "saveProcessPhase1");
    return rc;
  }
  // A stop asked for during phase 1 does not show in rc, so a successful phase is turned into a
  // failure here and the caller ends the command.
  if (PROCManager::getInstance()->get_stop_process()) return E_FAIL;
  return rc;
}

HRESULT RQ3CAACmdSaveStateCommandFactory::finalSaveProcess() {
  const EMHOperation op(_CteCLASS_NAME, "finalSaveProcess", EMHOperation::kUntraced);
  SOCKManagerForProgressBar* progress =
      SOCKManagerForProgressBar::isInstantiated() ? SOCKManagerForProgressBar::getInstance() : nullptr;
  // Looked at before phase 2 starts, so a cancel already made in the progress window costs no
  // further work.
  if (progress && progress->isProcessCanceledByUser()) {
    RQ3CAAIHMMessageDialog::showInformation(0, 11102);
    RQ3CAAToolsCommon::createResultFile(":user_cancel");
    return E_FAIL;
  }
  if (progress) progress->sendMessageToProgressBar(0, 305, 0, "1");
  if (!_p_save_factory) return E_FAIL;
  HRESULT rc = _p_save_factory->saveProcessPhase2();
  if (FAILED(rc)) {
    op.fail(kCallFailed, "saveProcessPhase2");
    return rc;
  }
  // A stop that reached the save while the companion prepared the check-in:
  // nothing is written into staging.
  if (_p_save_factory->stoppedBetweenPhases()) return E_FAIL;
  rc = _p_save_factory->saveProcessPhase3();
  if (FAILED(rc)) op.fail(kCallFailed, "saveProcessPhase3");
  return rc;
}

HRESULT RQ3CAACmdSaveStateCommandFactory::releaseSaveProcessResources() {
  // Makes a second call harmless: the state command releases explicitly and then deletes this
  // object, whose destructor calls here again.
  if (!_p_save_factory) return 0;
  UTILLog::closeLogFile();
  _p_save_factory->releaseSaveProcessResources();
  delete _p_save_factory;
  _p_save_factory = nullptr;
  return 0;
}

HRESULT RQ3CAACmdSaveStateCommandFactory::availableCatiaCommands(TYPMapCATUnicodeStringPVoid* greyed) {
  return RQ3CAACmdFactory::availableCatiaCommands(greyed);
}

HRESULT RQ3CAACmdSaveStateCommandFactory::unavailableCatiaCommands(TYPMapCATUnicodeStringPVoid& greyed,
                                                                   const CATString& ownHeader,
                                                                   unsigned char keepOwnHeader) {
  return RQ3CAACmdFactory::unavailableCatiaCommands(greyed, ownHeader, keepOwnHeader);
}

HRESULT RQ3CAACmdSaveStateCommandFactory::lockCATIAScreen() { return RQ3CAACmdFactory::lockCATIAScreen(); }
HRESULT RQ3CAACmdSaveStateCommandFactory::unlockCATIAScreen() {
  return RQ3CAACmdFactory::unlockCATIAScreen();
}
