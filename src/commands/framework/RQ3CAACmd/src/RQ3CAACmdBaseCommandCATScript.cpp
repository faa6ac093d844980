// Script commands: the script table, the run from the time-out and the
// clean-up after a failed command.
#include "RQ3CAACmdBaseCommandCATScript.h"

#include "CATApplication.h"
#include "CATScriptUtilities.h"
#include "CMDOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CAAToolsDummyPart.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"

CATImplementClass(RQ3CAACmdBaseCommandCATScript, Implementation, RQ3CAACmdBaseCommand, CATNull);

const CATUnicodeString RQ3CAACmdBaseCommandCATScript::CteCATSCRIPT_DIR_NAME("/CATScript");
const CATUnicodeString RQ3CAACmdBaseCommandCATScript::CteCATSCRIPT_BATCH_DIR_NAME("/CATScript_batch");

unsigned char RQ3CAACmdBaseCommandCATScript::_is_running = 0;

namespace {

struct ScriptEntry {
  const char* name;
  bool batch;  // "/CATScript_batch", else "/CATScript"
  const char* file;
};

// In the order of comparison.
const ScriptEntry kScripts[] = {
    {"BrowseMML", false, "BrowseMML.CATScript"},
    {"CreateAllSpreadSheets", false, "CreateAllSpreadSheets.CATScript"},
    {"CTXMenuCmdCheckOut", true, "Mav2CheckOutContextualMenu.CATScript"},
    {"RQ3CAAToolbarCmdHighlightInCor", false, "Mav2HighlightInCor.CATScript"},
    {"RQ3CAAToolbarCmdReplaceByRevision", false, "Mav2ReplaceByRevision.CATScript"},
    {"ImportAllAssemblies", false, "ImportAllAssemblies.CATScript"},
    {"Insert", false, "Insert.CATScript"},
    {"Load_merge_SelectedLevel", false, "Load_merge_SelectedLevel.CATScript"},
    {"Load_merge_Target", false, "Load_merge_Target.CATScript"},
    {"Load_merge", false, "Load_merge.CATScript"},
    {"Load", false, "Load.CATScript"},
    {"PurgeStagingDir", false, "PurgeStagingDir.CATScript"},
    {"Read_linked_documents", false, "Read_linked_documents.CATScript"},
    {"Refresh", false, "Refresh.CATScript"},
    {"Replace", false, "Replace.CATScript"},
    {"ReplaceLoadAsCgr", false, "Mav2ReplaceLoadAsCgr.CATScript"},
    {"Update_TitleBlock", false, "Update_TitleBlock.CATScript"},
    {"PasteFromQVHosted", false, "Mav2PasteFromQVHosted.CATScript"},
    {"FinalLoad", true, "Mav2FinalLoad.CATScript"},
    {"FinalLoadMerge", true, "Mav2FinalLoadMerge.CATScript"},
    {"FinalInsert", true, "Mav2FinalInsert.CATScript"},
    {"FinalReplace", true, "Mav2FinalReplace.CATScript"},
    {"Mav2HighlightItemRevision", false, "Mav2HighlightItemRevision.CATScript"},
    {"Mav2HighlightInCatia", false, "Mav2HighlightInCatia.CATScript"},
    {"Mav2HighlightSelected", true, "Mav2HighlightSelected.CATScript"},
    {"Mav2MultiProcCheckOutSD", true, "Mav2MultiProcCheckOutSD.CATScript"},
    {"Mav2MultiProcRefreshSD", true, "Mav2MultiProcRefreshSD.CATScript"},
    {"Mav2MultiProcReplaceByRevisionSD", true, "Mav2MultiProcReplaceByRevisionSD.CATScript"},
    {"Mav2MultiProcHighlightParentSD", true, "Mav2MultiProcHighlightParentSD.CATScript"},
    {"QVAddComponent", true, "Mav2QVAddComponent.CATScript"},
};

// While another command's run is alive (a save waiting for its Save Manager,
// a dialog) a script would work in, and on failure end, that run: the script
// command is refused, and the user told why. While a script runs, a script
// command is dropped without a word, as its own run is the script's.
bool refusedForAliveRun(const CATString& name) {
  if (!RQ3CAACmdBaseCommand::isRunAlive()) return false;
  if (RQ3CAACmdBaseCommandCATScript::isRunning()) return true;
  rq3cmd::journal()->writeMsg("Script command %s refused: another command is running", name.CastToCharPtr());
  RQ3CAAIHMMessageDialog::showWarning(0, rq3cmd::kMsgCommandRunning);
  return true;
}

// A script that began a command run (initCommand) and returned without ending
// it (releaseCommand) would shut out every later command: its run is ended as
// a failed command's is. A run a command object holds is not the script's.
void endRunLeftAlive(const CATUnicodeString& file) {
  if (!RQ3CAACmdBaseCommand::isRunAlive() || RQ3CAACmdBaseCommand::runHolder()) return;
  rq3cmd::journal()->writeMsgSyslog("The script %s ended without releasing its command run: the run is ended",
                                    file.CastToCharPtr());
  RQ3CAACmdBaseCommandCATScript::releaseOnFail();
}

}  // namespace

RQ3CAACmdBaseCommandCATScript::RQ3CAACmdBaseCommandCATScript()
    : RQ3CAACmdBaseCommand(nullptr, "RQ3CAACmdBaseCommandCATScript") {}

RQ3CAACmdBaseCommandCATScript::RQ3CAACmdBaseCommandCATScript(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommand(parent, name) {}

RQ3CAACmdBaseCommandCATScript::RQ3CAACmdBaseCommandCATScript(const RQ3CAACmdBaseCommandCATScript&)
    : RQ3CAACmdBaseCommand() {}

RQ3CAACmdBaseCommandCATScript& RQ3CAACmdBaseCommandCATScript::operator=(
    const RQ3CAACmdBaseCommandCATScript&) {
  return *this;
}

RQ3CAACmdBaseCommandCATScript::~RQ3CAACmdBaseCommandCATScript() = default;

CATStatusChangeRC RQ3CAACmdBaseCommandCATScript::Activate(CATCommand*, CATNotification*) {
  if (!refusedForAliveRun(GetName()))
    if (CATApplication* application = CATApplication::MainApplication())
      // The script runs after this activation has returned, from the host's event loop.
      application->AddTimeOut(1, this, new CATString(GetName()), &RQ3CAACmdBaseCommandCATScript::execute);
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

CATStatusChangeRC RQ3CAACmdBaseCommandCATScript::postScript(CATCommand& command, const char* name) {
  if (!refusedForAliveRun(name))
    if (CATApplication* application = CATApplication::MainApplication())
      application->AddTimeOut(1, &command, new CATString(name),
                              &RQ3CAACmdBaseCommandCATScript::executeChecked);
  command.RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

void RQ3CAACmdBaseCommandCATScript::executeChecked(CATCommand* client, int milliseconds, void* data) {
  if (!RQ3CAAToolsCommon::checkTempDirectories()) {
    delete static_cast<CATString*>(data);
    return;
  }
  execute(client, milliseconds, data);
}

void RQ3CAACmdBaseCommandCATScript::execute(CATCommand*, int, void* data) {
  auto* name = static_cast<CATString*>(data);
  // A run begun between the activation and the time-out is refused the same way.
  if (!_is_running && name && !refusedForAliveRun(*name)) {
    _is_running = 1;
    CATUnicodeString folder, file;
    if (SUCCEEDED(getCATScriptFromCommandId(*name, folder, file)) && !folder.IsNull() && !file.IsNull())
      runLockedScript(folder, file);
    // Only now: a script command made while this script ran must not start a second one.
    _is_running = 0;
  }
  delete name;
}

HRESULT RQ3CAACmdBaseCommandCATScript::getCATScriptFromCommandId(const CATString& name,
                                                                 CATUnicodeString& folder,
                                                                 CATUnicodeString& file) {
  folder = "";
  file = "";
  ENVManager* environment = ENVManager::getInstance();
  if (!environment->checkKLIXV5DirectoryIsValid()) return E_FAIL;
  for (const ScriptEntry& entry : kScripts) {
    if (name.Compare(entry.name) != 0) continue;
    folder = environment->getKLIXV5Directory() +
             (entry.batch ? CteCATSCRIPT_BATCH_DIR_NAME : CteCATSCRIPT_DIR_NAME);
    file = entry.file;
    return 0;
  }
  return E_FAIL;
}

HRESULT RQ3CAACmdBaseCommandCATScript::runLockedScript(const CATUnicodeString& folder,
                                                       const CATUnicodeString& file) {
  const bool runBefore = isRunAlive();
  CATScriptUtilities::LockScreen();
  CATVariant result;
  VariantInit(&result);
  const HRESULT rc = CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, file, result,
                                                       "CATMain", nullptr, 0, TRUE);
  VariantClear(&result);
  if (FAILED(rc))
    releaseOnFail();
  else if (!runBefore)
    endRunLeftAlive(file);
  CATScriptUtilities::UnlockScreen(FALSE);
  return rc;
}

HRESULT RQ3CAACmdBaseCommandCATScript::releaseOnFail() {
  // A run that a command object holds (a save, a dialog) is not the failed
  // command's: its progress window, lock, journal and tools stay its holder's.
  if (runHolder()) return 0;
  if (SOCKManagerForProgressBar::isInstantiated() &&
      SOCKManagerForProgressBar::getInstance()->isProgressBarEnable()) {
    SOCKManagerForProgressBar::getInstance()->closeProgressBar(_CtePB_CLOSE_WITH_ERROR);
    SOCKManagerForProgressBar::removeInstance();
  } else if (isRunAlive()) {
    // Only the running command's own lock: one without an identifier would free
    // a lock that another run, or the companion's own work, holds.
    const long lock = PROCManager::getInstance()->getLockIdentifier();
    const int port = ENVManager::getInstance()->getSocketPort();
    if (lock > 0 && port != -1)
      if (SOCKManager* companion = SOCKManager::getInstance(port)) companion->unlockServer(lock);
  }
  JNLManager::getInstance()->close();
  RQ3CAAToolsDesc::removeInstance();
  RQ3CAAToolsDummyPart::kill();
  return release(0);
}
