// The scripting object's methods of the command frame: the journal and error
// records the script writes, the process state, the configuration, the
// process log and the companion's progress window.
#include <vector>

#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3ECAACATScriptFactory.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"

using Op = RQ3CAACATScriptOperation;

namespace {

// The process log name of the command; empty for a command without one.
CATUnicodeString logNameOf(int command) {
  // Both bounds are tested before the table is indexed, so a number coming from the script cannot
  // read outside it: -1 and _CteNB_COMMAND_IDENTIFIERS itself both give the empty string.
  return command >= 0 && command < _CteNB_COMMAND_IDENTIFIERS ? _CtePROCESS_LOG_FILES[command]
                                                              : CATUnicodeString();
}

}  // namespace

// ---- Journal and error records ---------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::JNLOpen(double iCommand, CATLONG iLockId) {
  // The script's number arrives as a double and is narrowed by Op::integer. The result of load is
  // not looked at, so the script gets S_OK in every case.
  ENVManager::getInstance()->load(Op::integer(iCommand), iLockId, 1);
  return S_OK;
}

// Drops the tools singleton and the dummy part along with the journal. releaseCAARessources
// overlaps with this but leaves the dummy part alone, so the two are not interchangeable.
HRESULT RQ3ECAACATScriptFactory::JNLClose() {
  JNLManager::getInstance()->close();
  RQ3CAAToolsDesc::removeInstance();
  RQ3CAAToolsDummyPart::kill();
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::JNLWriteFunctionBegin(const CATBSTR& iName) {
  // The string made by Op::text is a temporary that lives until the end of this statement. The
  // char pointer is good for the call but must not be kept in a variable for later use.
  JNLManager::getInstance()->writeFunctionBegin(Op::text(iName).CastToCharPtr(), "");
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::JNLWriteFunctionEnd(const CATBSTR& iName, double iCode) {
  JNLManager::getInstance()->writeFunctionEnd(Op::text(iName).CastToCharPtr(), Op::integer(iCode));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::JNLWriteMsg(const CATBSTR& iText) {
  // The text goes through "%s" because it comes from the script: a percent sign in it, as in "50%
  // done", is then written as it stands and not read as a format conversion.
  JNLManager::getInstance()->writeMsg("%s", Op::text(iText).CastToCharPtr());
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::JNLWriteCorvaneTimeBegin(const CATBSTR& iText) {
  JNLManager::getInstance()->writeCorvaneTimeBegin(Op::text(iText));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::JNLWriteCorvaneTimeEnd() {
  JNLManager::getInstance()->writeCorvaneTimeEnd();
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::EMHWriteMsg(const CATBSTR& iContext, double iCode,
                                             const CATSafeArrayVariant& iArguments) {
  const CATUnicodeString context = Op::text(iContext);
  const int code = Op::integer(iCode);
  CATListValCATUnicodeString list;
  Op::texts(iArguments, list);
  // Without arguments the overload taking one string is used, so the array form is never handed a
  // zero count with a data pointer that may be null.
  if (list.Size() == 0) {
    EMHManager::getInstance()->writeMsg(context, code, CATUnicodeString(""));
  } else {
    std::vector<CATUnicodeString> arguments;
    // CATIA lists count from 1 and the vector from 0: with two arguments, list[1] and list[2]
    // become arguments[0] and arguments[1], passed on as one contiguous array with count 2.
    for (int i = 1; i <= list.Size(); ++i) arguments.push_back(list[i]);
    EMHManager::getInstance()->writeMsg(context, code, arguments.data(), static_cast<int>(arguments.size()));
  }
  return S_OK;
}

// ---- The progress window ---------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::enableProgressBar() {
  // A missing client is ignored here and still gives S_OK, whereas setProgressBarEnable answers
  // E_FAIL for it.
  if (SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance())
    bar->setProgressBarEnable(true);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::setProgressBarEnable(CAT_VARIANT_BOOL iEnabled) {
  Op op("setProgressBarEnable", Op::kJournalled | Op::kNoResult);
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  if (bar) bar->setProgressBarEnable(Op::flag(iEnabled));
  op.end(-1);
  return bar ? S_OK : E_FAIL;
}

// The code of removeInstance goes straight to the script; closeProgressBar drops it.
HRESULT RQ3ECAACATScriptFactory::removeProgressBar() { return SOCKManagerForProgressBar::removeInstance(); }

HRESULT RQ3ECAACATScriptFactory::sendMessageToProgressBar(const CATBSTR& iText) {
  if (SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance())
    bar->sendMessageToProgressBar(Op::text(iText));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::isProcessCanceledByUser(double& oCanceled) {
  // Set first so that the script has a defined answer without a client. A 0 therefore means either
  // not cancelled or no client.
  oCanceled = 0;
  SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance();
  if (bar && bar->isProcessCanceledByUser()) oCanceled = 1;
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::closeProgressBar(const CATBSTR& iReason) {
  if (SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance()) {
    // The reason has to be sent while the client still exists; bar must not be used after
    // removeInstance.
    bar->closeProgressBar(Op::text(iReason));
    SOCKManagerForProgressBar::removeInstance();
  }
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getNbTasks(double& oCount) {
  oCount = 0;
  if (SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance()) oCount = bar->getNbTasks();
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::deleteCancelProcessFile() {
  SOCKManagerForProgressBar::deleteCancelProcessFile();
  return S_OK;
}

// ---- Process state, configuration and log ----------------------------------------------

HRESULT RQ3ECAACATScriptFactory::stopProcess() {
  // Only sets the flag in PROCManager and returns at once, without waiting for running work to
  // end.
  PROCManager::getInstance()->set_stop_process(true);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::initCAARessources(short iCommand) {
  ENVManager* environment = ENVManager::getInstance();
  if (!environment) return E_FAIL;
  environment->load(iCommand, 0, 1);
  // A command without a log of its own leaves the log's name alone: the
  // temporary directory itself is no file to write into.
  const CATUnicodeString log = logNameOf(iCommand);
  // The two parts are joined without a separator, so the directory or the log name must supply it.
  if (!log.IsNull()) UTILLog::initLogFileName(environment->getTempDirectory() + log);
  // E_FAIL here means no progress client; the configuration loaded and the log name set above stay
  // in force.
  return SOCKManagerForProgressBar::getInstance() ? S_OK : E_FAIL;
}

HRESULT RQ3ECAACATScriptFactory::releaseCAARessources() {
  const Op op("releaseCAARessources");
  // Written before the journal is closed further down; keep that order.
  JNLManager::getInstance()->writeMsg("Executing function %s", op.context().CastToCharPtr());
  // Whether a client was there or not, none is left; none is made only to be removed.
  SOCKManagerForProgressBar::removeInstance();
  UTILLog::closeLogFile();
  JNLManager::getInstance()->close();
  RQ3CAAToolsDesc::removeInstance();
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::procManagerSetCommand(short iCommand) {
  Op op("procManagerSetCommand", Op::kJournalled | Op::kNoResult);
  const int rc = PROCManager::getInstance()->setCommand(iCommand);
  return op.end(rc);
}

HRESULT RQ3ECAACATScriptFactory::getProcessLogFileName(short iCommand, CATBSTR& oName) {
  // An unknown command, such as -1, gives an empty name and still S_OK, so the script has to test
  // the name.
  Op::setText(oName, logNameOf(iCommand));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::initLogFile(const CATBSTR& iFile) {
  // The path is used as the script gives it, without the temporary directory that
  // initCAARessources puts in front.
  UTILLog::initLogFileName(Op::text(iFile));
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::closeLogFile() {
  UTILLog::closeLogFile();
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::setLoadTypeAndMode(const CATBSTR& iLoadType, const CATBSTR& iLoadMode) {
  PROCManager::getInstance()->setLoadTypeAndMode(Op::text(iLoadType), Op::text(iLoadMode));
  return S_OK;
}
