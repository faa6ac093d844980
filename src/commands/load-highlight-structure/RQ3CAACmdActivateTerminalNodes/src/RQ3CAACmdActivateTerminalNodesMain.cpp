// The activate-terminal-nodes command: its command run, which the commands
// on the product structure follow.
#include "RQ3CAACmdActivateTerminalNodesMain.h"

#include <memory>
#include <new>

#include "ActivateTerminalNodesOperation.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdActivateTerminalNodes.h"
#include "RQ3CAACmdActivateTerminalNodesFactory.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"
#include "UTILTime.h"

using namespace rq3atn;

// Runs one activation from start-up to clean-up: it checks the temporary directories, takes a time
// stamp as lock, loads the environment, opens the process log and hands the work to a factory
// whose result becomes the command's. The progress bar is asked for a user cancel before the
// worker is made, and is closed and removed after it. Each path that got past the directory check
// unlocks the companion.
CATImplementClass(RQ3CAACmdActivateTerminalNodesMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdActivateTerminalNodes, RQ3CAACmdActivateTerminalNodes_COMMANDS)

const CATUnicodeString RQ3CAACmdActivateTerminalNodesMain::_CteCLASS_NAME(
    "RQ3CAACmdActivateTerminalNodesMain::");

namespace {

const char kProcessLog[] = "Mav2ActivateTerminalNodesProcess.log";

}  // namespace

RQ3CAACmdActivateTerminalNodesMain::RQ3CAACmdActivateTerminalNodesMain(CATCommand* parent,
                                                                       const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdActivateTerminalNodesMain::~RQ3CAACmdActivateTerminalNodesMain() = default;

HRESULT RQ3CAACmdActivateTerminalNodesMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  long lock = 0;
  // Stays 0 when the directory check or the start-up fails; only a user cancel, a worker that
  // cannot be made or the worker's own result changes it.
  HRESULT rc = 0;
  std::unique_ptr<RQ3CAACmdActivateTerminalNodesFactory> worker;
  if (RQ3CAAToolsCommon::checkTempDirectories()) {
    ENVManager* environment = ENVManager::getInstance();
    const bool stamped = SUCCEEDED(UTILTime::getTimestamp(lock));
    if (stamped)
      PROCManager::getInstance()->setCommand(kCommandId);
    else
      lock = 0;
    // Without a stamp the environment is not loaded at all, so the same flag tells below which of
    // the two calls failed.
    if (!stamped || FAILED(environment->load(kCommandId, lock, 0))) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      op.fail(kErrCallFailed, stamped ? "ENVManager::load" : "UTILTime::getTimestamp");
    } else {
      UTILLog::initLogFileName(environment->getTempDirectory() + kProcessLog);
      UTILLog::openLogFile();
      SOCKManagerForProgressBar* progress = SOCKManagerForProgressBar::getInstance();
      if (progress) progress->sendMessageToProgressBar(19, 301, 5, "1");
      if (progress && progress->isProcessCanceledByUser()) {
        RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
        RQ3CAAToolsCommon::createResultFile(":user_cancel");
        rc = E_FAIL;
      } else {
        if (progress) progress->sendMessageToProgressBar(0, 302, 0, "1");
        worker.reset(new (std::nothrow) RQ3CAACmdActivateTerminalNodesFactory);
        if (!worker) {
          op.fail(kErrNoWorker, "p_activate_terminal_nodes_factory");
          rc = E_FAIL;
        } else {
          rc = worker->startActivateTerminalNodesProcess(kCommandId);
          if (SUCCEEDED(rc) && progress) progress->sendMessageToProgressBar(0, 520, 0, "0");
        }
      }
      // Closing comes before removeInstance because the instance itself closes the bar.
      if (SOCKManagerForProgressBar::isInstantiated())
        SOCKManagerForProgressBar::getInstance()->closeProgressBar(_CtePB_CLOSE_BY_CANCEL);
      SOCKManagerForProgressBar::removeInstance();
    }
    unlockCompanion(lock);
  }
  // Destroyed by hand: left to the unique_ptr, the worker would outlive the closing of the journal
  // and the log.
  worker.reset();
  op.end(rc);
  journal()->close();
  UTILLog::closeLogFile();
  return rc;
}
