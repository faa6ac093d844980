// The CATIA-options command: its time-out runs the batch script, then ends
// CATIA under "-batch".
#include "RQ3CAACmdCatiaOptionsMain.h"

#include "CATApplication.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "RQ3CAACmdBaseCommandCATScript.h"
#include "RQ3CAACmdCatiaOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "WinBase.h"

CATImplementClass(RQ3CAACmdCatiaOptionsMain, Implementation, RQ3CAACmdBaseCommand, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCatiaOptions, RQ3CAACmdCatiaOptions_COMMANDS)

const CATUnicodeString RQ3CAACmdCatiaOptionsMain::_CteCLASS_NAME("RQ3CAACmdCatiaOptionsMain::");
const CATUnicodeString RQ3CAACmdCatiaOptionsMain::_CteSCRIPT_FILE("Catia_Options.CATScript");

namespace {

const int kTimeOutMs = 1;

}  // namespace

RQ3CAACmdCatiaOptionsMain::RQ3CAACmdCatiaOptionsMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommand(parent, name), _waiting(0) {}

RQ3CAACmdCatiaOptionsMain::~RQ3CAACmdCatiaOptionsMain() {
  // A time-out that outlived its command would run on a dead object.
  if (_waiting)
    if (CATApplication* application = CATApplication::MainApplication())
      application->RemoveTimeOut(kTimeOutMs, this);
}

CATStatusChangeRC RQ3CAACmdCatiaOptionsMain::Activate(CATCommand*, CATNotification*) {
  EMHOperation op(_CteCLASS_NAME, "Activate");
  CATApplication* application = CATApplication::MainApplication();
  if (!application) {
    RequestDelayedDestruction();
    return op.end(CATStatusChangeRCCompleted);
  }
  // The script runs once this activation has returned, from the host's event loop.
  _waiting = 1;
  application->AddTimeOut(kTimeOutMs, this, this, &RQ3CAACmdCatiaOptionsMain::runOptionsScript);
  return op.end(CATStatusChangeRCCompleted);
}

void RQ3CAACmdCatiaOptionsMain::runOptionsScript(CATCommand* client, int, void*) {
  auto* command = dynamic_cast<RQ3CAACmdCatiaOptionsMain*>(client);
  if (!command) return;
  command->_waiting = 0;
  EMHOperation op(_CteCLASS_NAME, "runOptionsScript");
  if (RQ3CAAToolsCommon::checkTempDirectories() && ENVManager::getInstance()->checkKLIXV5DirectoryIsValid()) {
    const CATUnicodeString folder = ENVManager::getInstance()->getKLIXV5Directory() +
                                    RQ3CAACmdBaseCommandCATScript::CteCATSCRIPT_BATCH_DIR_NAME;
    op.end(RQ3CAACmdBaseCommandCATScript::runLockedScript(folder, _CteSCRIPT_FILE));
  }
  command->close();
}

void RQ3CAACmdCatiaOptionsMain::close() {
  // A batch CATIA was started only for the options: its work ends with them.
  if (ENVManager::getInstance()->isExecutedInBatchMode()) ExitProcess(0);
  RequestDelayedDestruction();
}
