// The save worker: the resources of a save, phase 1 and the release.
#include "RQ3CAACmdSaveFactory.h"

#include "CATAfrUndoRedo.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "CATListOfCATDocument.h"
#include "CATSession.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveTargets.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILFile.h"
#include "UTILLog.h"

// Prepares a CATIA save, runs its first phase and frees what it used. Preparation starts the
// customer's script, reads the selection, checks cache directories and file names, and writes
// documents that have no file yet. Phase 1 then builds a work space for the active document, asks
// or reports what was collected on the way, writes the exchange files and has the companion show
// the Save Manager. The steps share the session's Save Manager flag and the numbered lists of
// dynamic messages: earlier steps fill or change them, later ones decide on them. The release step
// clears the messages, so it belongs after phase 1.
const CATUnicodeString RQ3CAACmdSaveFactory::_CteCLASS_NAME("RQ3CAACmdSaveFactory::");

namespace {

// Reported when a needed pointer is null; the text passed with it names the pointer, while
// kCallFailed goes with the name of a call.
const int kNullObject = 4102;
using rq3save::kCallFailed;
using rq3save::kMsgCompanionGone;
using rq3save::kMsgExchangeFileNotWritten;
using rq3save::openOn;
using rq3save::physicalPath;
using rq3save::sessionDocuments;
// Folder and names of the customer's scripts. The two user exits and the prepare and release steps
// start the same files, so a renamed script has to be changed here only.
const char* const kCustomFolder = "custom_CATScript";
const char* const kBeforeSave = "EntryPointBeforeSaveProcesses.CATScript";
const char* const kAfterSave = "EntryPointAfterSaveProcesses.CATScript";

using rq3save::cancelledByUser;
using rq3save::progress;
using rq3save::progressBar;

// Yes, or answered automatically without a user.
bool agreed(int answer) { return answer == 3 || answer == 1 || answer == -2; }

}  // namespace

// Holds the kept preferences for as long as the factory holds this object. The type is complete
// only from here on, so code that creates or destroys it has to stand below this definition.
struct RQ3CAACmdSaveFactory::KeptSettings {
  const ENVManager::PreferencesKept preferences;
};

RQ3CAACmdSaveFactory::RQ3CAACmdSaveFactory() : _kept(new KeptSettings) {}
RQ3CAACmdSaveFactory::~RQ3CAACmdSaveFactory() = default;

HRESULT RQ3CAACmdSaveFactory::initClassVariables() { return 0; }

// Hands the result of starting the script to the caller. initSaveProcessResources starts the same
// script itself and drops the result, so calling both starts it twice.
HRESULT RQ3CAACmdSaveFactory::userExitBeforeSave() {
  return startCATScriptSubProcess(kCustomFolder, kBeforeSave, nullptr, 0);
}

HRESULT RQ3CAACmdSaveFactory::userExitAfterSave() {
  return startCATScriptSubProcess(kCustomFolder, kAfterSave, nullptr, 0);
}

// ---- Resources ------------------------------------------------------------------------

HRESULT RQ3CAACmdSaveFactory::initSaveProcessResources() {
  EMHOperation trace(_CteCLASS_NAME, "initSaveProcessResources");
  PROCManager* process = PROCManager::getInstance();

  // A save is refused while the web window is the active one. If the query itself fails, that is
  // reported and the save goes on as if the window were not active.
  if (QVManager* web = QVManager::getInstance()) {
    unsigned char active = 0;
    if (FAILED(web->isActiveWindow(active))) {
      trace.fail(kCallFailed, "isActiveWindow");
    } else if (active) {
      RQ3CAAIHMMessageDialog::showError(1, 11104, "Quill View");
      return trace.end(E_FAIL);
    }
  }
  // The result is dropped, so a script that cannot be started does not stop the save. It is
  // started before the selection and the names are checked, so a save refused further down has
  // already started it.
  startCATScriptSubProcess(kCustomFolder, kBeforeSave, nullptr, 0);

  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  if (!utility) return trace.fail(kNullObject, "p_save_utility", E_FAIL);
  unsigned char selectionUsed = 0;
  EnumAnalysisLevel level = 0;
  HRESULT rc = utility->verifySelection(selectionUsed, level);
  if (FAILED(rc)) return trace.fail(kCallFailed, "verifySelection", rc);
  process->setProcessSaveFactory(selectionUsed != 0, level);
  // A failed rc has already returned above, so a requested stop ends here with a success code. The
  // caller has to look at the process's stop flag to tell it from a finished preparation.
  if (process->get_stop_process()) return trace.end(rc);

  if (FAILED(_p_environment->getGhostLinksCheckOption()))
    trace.fail(kCallFailed, "ENVManager::getGhostLinksCheckVarEnv");
  rc = initiateProcess();
  if (FAILED(rc)) return trace.fail(kCallFailed, "RQ3CAACmdFactory::initiateProcess", rc);

  // Either sign stops the save: a failed rc, or goOn set to false. A false goOn with a successful
  // rc would become E_FAIL.
  bool goOn = true;
  rc = checkCacheDirectories(goOn);
  if (FAILED(rc) || !goOn) return trace.end(FAILED(rc) ? rc : E_FAIL);

  // Sets the starting value only. With command 5 the flag is 0 here, but phase 1 sets it to 1
  // again if the work space turns out to be modified.
  rc = _p_session->setSaveManagerEnabled(process->get_command() == 5 ? 0 : 1);
  if (FAILED(rc)) return trace.fail(kCallFailed, "RQ3CAAVekSession::setSaveManagerEnabled", rc);
  // The name check has to come before the writing. It registers unmodified documents whose file is
  // missing, and writeNeverSavedDocuments creates just those files; in the other order such
  // documents would no longer be registered.
  rc = checkFileNames();
  if (FAILED(rc)) return trace.end(rc);
  rc = writeNeverSavedDocuments();
  if (FAILED(rc)) return trace.end(rc);

  // Cancelling is looked at only after the writing step, so files already written to disk stay
  // there when the user cancels.
  if (cancelledByUser()) return trace.end(E_FAIL);
  progress(0, 300, 0);
  return trace.end(0);
}

// The cache directories of the files directory, when the cache is managed on
// save. A directory that cannot be made stops the save: going on would run
// phase 1 without the Save Manager flag and without the name checks.
HRESULT RQ3CAACmdSaveFactory::checkCacheDirectories(bool& goOn) {
  // Its reports are those of initSaveProcessResources, whose step it is.
  const EMHOperation op(_CteCLASS_NAME, "initSaveProcessResources", EMHOperation::kUntraced);
  goOn = true;
  if (!_p_environment->isCacheManagedOnSave()) return 0;
  CATUnicodeString cgrCache, shapeCache;
  HRESULT rc = _p_session->getCacheDirectories(_p_environment->getFilesDirectory(), cgrCache, shapeCache);
  if (FAILED(rc)) {
    op.fail(kCallFailed, "RQ3CAAVekSession::getCacheDirectories");
    return rc;
  }
  // Starts at 0 because the result of getCacheActivated is not looked at: if the call leaves it
  // untouched, the shape cache is the one tested.
  unsigned char hostCache = 0;
  _p_session->getCacheActivated(hostCache);
  // Only the cache in use counts. With hostCache 1 and an empty cgrCache the save stops even if
  // shapeCache has a path; with hostCache 0 it is the reverse.
  const bool missing = hostCache ? cgrCache.IsNull() : shapeCache.IsNull();
  if (!missing) return 0;
  goOn = false;
  // The dialog depends on the messages already collected: a fixed warning if the host cache is on
  // and list 11234 has entries, else list 11215 if it has any. With neither, the journal line is
  // the only trace of the reason.
  if (hostCache && RQ3CAAIHMMessageDialog::hasDynamicMessage(11234)) {
    RQ3CAAIHMMessageDialog::showWarning(0, 11544);
  } else if (RQ3CAAIHMMessageDialog::hasDynamicMessage(11215)) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11215, 11102);
    RQ3CAAIHMMessageDialog::showDynamicInformationMessage(11215, false);
  }
  JNLManager::getInstance()->writeMsg("A cache directory cannot be made. Stop save.");
  return E_FAIL;
}

// Works in two passes: first gives the session the paths that matter, then asks it for the
// conflicts among them. The first pass runs even when the upper case setting is off; the setting
// only decides whether conflicts are looked at.
HRESULT RQ3CAACmdSaveFactory::checkFileNames() {
  for (CATDocument* document : sessionDocuments()) {
    const int type = _tools.returnDocumentType(document->StorageName());
    if (type < 0) continue;
    const CATUnicodeString path = physicalPath(document, true);
    const bool dirty = document->IsDirty();
    // An unmodified document counts only if its file is missing, a modified one only if its type
    // is 2 or 3. An unmodified document with its file on disk is left out, as is a modified one of
    // type 1.
    if ((!dirty && !UTILFile::existingFile(path)) || (dirty && (type == 2 || type == 3)))
      _p_session->setCATIAFileName(path);
  }
  unsigned char upperCase = 0;
  _p_session->getCATIAUpperCaseValue(upperCase);
  if (!upperCase) return 0;
  CATListValCATUnicodeString conflicts;
  _p_session->getCATIAListOfConflictFileName(conflicts);
  if (conflicts.Size() == 0) return 0;
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11112, 11150);
  // CATIA lists count from 1, so the last index is Size() itself.
  for (int i = 1; i <= conflicts.Size(); ++i)
    RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(11112, conflicts[i] + "\n", false);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11112, 11151);
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11112, false);
  return E_FAIL;
}

// Writes two kinds of documents: unmodified ones whose file is missing, to their own path, and
// modified ones of type 2 or 3 whose path has no directory, to the files directory. A name already
// taken is logged and the loop goes on, so one run reports the conflicts together before returning
// E_FAIL. A failed SaveAs is reported but does not change the result.
HRESULT RQ3CAACmdSaveFactory::writeNeverSavedDocuments() {
  // Its reports are those of initSaveProcessResources, whose step it is.
  const EMHOperation op(_CteCLASS_NAME, "initSaveProcessResources", EMHOperation::kUntraced);
  bool duplicate = false;
  for (CATDocument* document : sessionDocuments()) {
    const int type = _tools.returnDocumentType(document->StorageName());
    const CATUnicodeString path = physicalPath(document, type >= 0);
    if (!document->IsDirty()) {
      if (UTILFile::existingFile(path)) continue;
      if (FAILED(CATDocumentServices::SaveAs(*document, path)))
        op.fail(kCallFailed, "CATDocumentServices::SaveAs");
      continue;
    }
    if (type != 2 && type != 3) continue;
    CATUnicodeString directory, name;
    if (UTILFile::splitPathAndFileName(path, directory, name) < 0) {
      op.fail(kCallFailed, "splitPathAndFileName");
      continue;
    }
    if (!directory.IsNull()) continue;  // written before: the save writes it later
    // Nothing is put between the two parts, so the files directory must end with its separator:
    // "C:\work\" and "Part1.CATPart" give "C:\work\Part1.CATPart". If two new documents share that
    // name, the first is written and the second then finds the file taken.
    const CATUnicodeString target = _p_environment->getFilesDirectory() + name;
    // A file of that name, or its side file, is taken whether or not a document
    // of the session holds it: one that none holds is the user's own (an earlier
    // part of that name), and writing over it would lose it and leave its side
    // file describing another file.
    const bool taken = UTILFile::existingFile(target) || UTILFile::existingFile(target + _CteDOT_DAT);
    if (!taken) {
      if (FAILED(CATDocumentServices::SaveAs(*document, target)))
        op.fail(kCallFailed, "CATDocumentServices::SaveAs");
      continue;
    }
    // May be null when the file on disk belongs to no open document. The conflict counts all the
    // same; the log then names the target path instead of a part number.
    CATDocument* other = openOn(target, document);
    duplicate = true;
    if (type == 3) {
      UTILLog::writeInLogFile("2 documents have same file name : " + path + "\n", "Error:");
      continue;
    }
    CATUnicodeString stem;
    // The log still needs a name if the extension cannot be split off, so the whole path stands
    // in.
    if (UTILFile::getFileNameWithoutExtension(name, stem) < 0) stem = path;
    CATUnicodeString otherName = target;
    CATIProduct* root = nullptr;
    if (other) _tools.getActiveCATIProduct(other, root);
    if (!root) {
      if (other) op.fail(kNullObject, "pi_product_tmp");
    } else {
      const CATUnicodeString partNumber = root->GetPartNumber();
      if (!partNumber.IsNull()) otherName = partNumber;
      // The part number has been copied into otherName where there is one, so the reference
      // obtained through getActiveCATIProduct can be given back here.
      root->Release();
    }
    UTILLog::writeInLogFile("Conflict file name between " + stem + " and " + otherName + " : " + path + "\n",
                            "Error:");
  }
  // Documents written earlier in the loop stay written even when a duplicate makes the step fail.
  if (!duplicate) return 0;
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11112, 11505);
  const CATUnicodeString log = UTILLog::getLogFileName();
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, 11112, 11506, log.CastToCharPtr());
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11112, false);
  return E_FAIL;
}

// ---- Phase 1 --------------------------------------------------------------------------

HRESULT RQ3CAACmdSaveFactory::askQuestions() {
  // Goes through the collected message lists in a fixed order and stops at the first refused
  // question or error list, so later lists are not shown. Lists without entries are skipped, and a
  // run without messages returns 0 with no dialog. Question 11201 is put only while the Save
  // Manager is enabled.
  unsigned char enabled = 0;
  _p_session->getSaveManagerEnabled(enabled);
  if (enabled && RQ3CAAIHMMessageDialog::hasDynamicMessage(11201)) {
    bool truncated = false;
    RQ3CAAIHMMessageDialog::truncateDynamicQuestionMessage(11201, truncated, false);
    if (_p_session->getBooleanProperty("CheckedMMLAssy")) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11201, 11113);
      // The dialog text was cut, so the closing question is also written to the log, next to the
      // full list's place.
      if (truncated) {
        UTILLog::writeInLogFile("Deleted links in CATIA will not be deleted in Corvane");
        UTILLog::writeInLogFile("Do you want to save anyway ?");
      }
    }
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11201, 11114);
    if (!agreed(RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(11201, false))) return E_FAIL;
  }
  if (RQ3CAAIHMMessageDialog::hasDynamicMessage(11204)) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11204, 11106);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11204, false);
    return E_FAIL;
  }
  for (int list : {11205, 11206}) {
    if (RQ3CAAIHMMessageDialog::hasDynamicMessage(list)) {
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(list, false);
      return E_FAIL;
    }
  }
  if (RQ3CAAIHMMessageDialog::hasDynamicMessage(11207) &&
      !agreed(RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(11207, false)))
    return E_FAIL;
  if (RQ3CAAIHMMessageDialog::hasDynamicMessage(11208)) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11208, 11126);
    if (!agreed(RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(11208, false))) return E_FAIL;
  }
  if (RQ3CAAIHMMessageDialog::hasDynamicMessage(11227)) {
    // The setting decides how a staging conflict is treated, in upper or lower case alike. WARNING
    // shows 11228 and lets the user decide on 11227, ERROR shows both and stops, and another value
    // lets the save go on without a dialog.
    CATUnicodeString reaction = _p_environment->checkCatalogStagingConflictOnSave();
    reaction.ToUpper();
    if (reaction == "WARNING") {
      RQ3CAAIHMMessageDialog::showDynamicWarningMessage(11228, false);
      if (!agreed(RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(11227, false))) return E_FAIL;
    } else if (reaction == "ERROR") {
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11228, false);
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11227, false);
      return E_FAIL;
    }
  }
  if (RQ3CAAIHMMessageDialog::hasDynamicMessage(11235)) {
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11235, false);
    return E_FAIL;
  }
  return 0;
}

namespace {

// Turns the Save Manager off for a work space that cannot be saved, with the reason collected.
void checkWorkSpace(RQ3CAAVekSession* session, RQ3CAAVekWorkSpace* ws) {
  // Also called after a failed creation, when there is no work space to look at.
  if (!ws) return;
  // Both flags can be set at once; each adds its reason to list 11212. For an EAR work space,
  // texts 11119 and 11102 are collected here and shown by saveProcessPhase1 when it finds the Save
  // Manager off.
  unsigned char ear = 0, ignored = 0;
  ws->isAnEAR(ear);
  ws->isAnIgnoreNode(ignored);
  if (ear) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11119);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11102);
    session->setSaveManagerEnabled(0);
  }
  if (ignored) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11155);
    session->setSaveManagerEnabled(0);
  }
}

}  // namespace

// Runs in a fixed order: build the work spaces, settle the Save Manager flag, put the questions,
// then write and show. Import and LUS runs end with success before the flag is tested.
HRESULT RQ3CAACmdSaveFactory::saveProcessPhase1() {
  EMHOperation trace(_CteCLASS_NAME, "saveProcessPhase1");
  JNLManager* journal = JNLManager::getInstance();
  PROCManager* process = PROCManager::getInstance();
  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  if (!_p_session || !utility) return trace.end(E_FAIL);
  process->setAsPhasePhase1();

  CATDocument* active = nullptr;
  if (FAILED(_p_session->getActiveCATDocument(active, 0)) || !active)
    return trace.fail(kCallFailed, "getActiveCATDocument", E_FAIL);
  HRESULT rc = setProcessStagingPath(active);
  if (FAILED(rc)) return trace.fail(kCallFailed, "setProcessStagingPath", rc);

  CATIProduct* root = nullptr;
  // Takes root while it is still null, so that the returns after the build need no Release of
  // their own.
  const rq3save::ReleasedAtEnd releaseRoot{root};
  RQ3CAAVekWorkSpace* ws = nullptr;
  {
    // The build asks for the temporary and reference folders at every instance. It runs
    // on the host's thread to its end, the add-in removes none of its configured
    // folders meanwhile (only a script may, and none runs in a build), and the PDM
    // side only puts files into them and takes them out. The exchange files are
    // written after the scope, where a folder removed by hand is made again. Nothing
    // changes the configuration meanwhile: the reference prefix and folder that every
    // instance's export-as-reference test reads are read once.
    const ENVManager::DirectoriesKept folders;
    const RQ3CAAToolsExportAsReference::SettingsKept referenceSettings;
    rc = buildActiveWorkSpace(trace, active, root, ws);
    // The test is on the trace, not on rc: a failed creation comes back with E_FAIL but goes on,
    // so that the messages collected meanwhile are still shown by askQuestions before the null
    // work space ends the phase.
    if (trace.ended()) return rc;
    if (process->getToSaveAllDrawingsInSession()) buildDrawingWorkSpaces(ws);
  }

  if (ws) {
    int modified = 0;
    ws->getModifiedStatus(&modified);
    unsigned char ear = 0, ignored = 0;
    ws->isAnEAR(ear);
    ws->isAnIgnoreNode(ignored);
    // Overrides the value set during preparation: with command 5 the flag is 0, and a modified
    // count of 2 makes it 1, while 0 leaves it off. The EAR and ignore tests are repeated so that
    // this does not undo checkWorkSpace.
    if (modified > 0 && !ear && !ignored && FAILED(_p_session->setSaveManagerEnabled(1)))
      trace.fail(kCallFailed, "setSaveManagerEnabled");
  }
  unsigned char enabled = 0;
  if (FAILED(_p_session->getSaveManagerEnabled(enabled))) trace.fail(kCallFailed, "getSaveManagerEnabled");

  if (FAILED(askQuestions())) return trace.end(E_FAIL);

  if (!ws) return trace.fail(kNullObject, "p_active_wsp", E_FAIL);
  ws->setCurrentWorkspace(1);
  if (RQ3CAADebugOptions::getDebugCatiaProcessOutputValue()) {
    CATUnicodeString options;
    _p_environment->printInternalMapValues(options);
    // The text goes through "%s" because it may contain percent signs, which would otherwise be
    // read as formats.
    journal->writeMsg("%s", options.CastToCharPtr());
    journal->writeMsg("trace debug end of phase 1");
    journal->writeMsg("%s", _p_session->printAll(0).CastToCharPtr());
    _p_session->printXml("end_phase_1");
  }

  if (!process->manageDescPhase1Serialization()) {
    journal->writeMsg(
        "Current processus is Import or LUS. Skip phase 1 desc.xml creation and Save Manager display.");
    return trace.end(0);
  }
  if (!enabled) {
    if (RQ3CAAIHMMessageDialog::hasDynamicMessage(11212))
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11212, false);
    else
      RQ3CAAIHMMessageDialog::showWarning(0, 11103);
    return trace.end(E_FAIL);
  }
  return runSaveManager(trace);
}

// Ends the trace itself where phase 1 must stop at once; otherwise it returns rc with the trace
// left to the caller. The reference in root passes to the caller, which releases it.
HRESULT RQ3CAACmdSaveFactory::buildActiveWorkSpace(EMHOperation& trace, CATDocument* active,
                                                   CATIProduct*& root, RQ3CAAVekWorkSpace*& ws) {
  PROCManager* process = PROCManager::getInstance();
  RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance();
  const CATUnicodeString storage = active->StorageName();
  const CATUnicodeString extension = UTILFile::getExtension(storage);
  // Each test excludes the ones before it, so at most one kind is true, and none leads to the
  // unsupported type error at the end.
  const bool part = UTILFile::isACATPart(storage, "");
  const bool drawing = !part && UTILFile::isACATDrawing(storage, "");
  const bool processDoc = !part && !drawing && UTILFile::isACATProcess(storage, "");
  const bool analysis = !part && !drawing && !processDoc && UTILFile::isACATAnalysis(storage, "");
  const bool catalog = !part && !drawing && !processDoc && !analysis && UTILFile::isACatalog(storage, "");
  const bool product =
      !part && !drawing && !processDoc && !analysis && !catalog && UTILFile::isACATProduct(storage, "");

  if (catalog && !process->manageCatalog()) {
    if (process->get_command() == 5)
      RQ3CAAIHMMessageDialog::showError(0, 11538);
    else
      RQ3CAAIHMMessageDialog::showError(1, 11104, extension.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  HRESULT rc = 0;
  if (product) {
    RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("phase1_saving_assembly");
    if (process->isCommandSaveSelected()) {
      CATIProduct* selected = nullptr;
      _tools.getSelectedElement(selected);
      // When the parent is to be saved, the selected product is released once its parent is known.
      // Otherwise its reference moves on to root and must not be released here.
      if (selected && _p_session->getBooleanProperty("getParentOnSaveSelected")) {
        _tools.getParent(selected, root);
        selected->Release();
      } else {
        root = selected;
      }
      if (!root) return trace.fail(kNullObject, "pi_selected_catiproduct", E_FAIL);
    } else {
      _tools.getActiveCATIProduct(active, root);
    }
    if (!root) return trace.fail(kNullObject, "pi_active_catiproduct", E_FAIL);
    if (FAILED(_p_session->createAssemblyWorkSpace(root, ws, 0, 0)) || !ws) {
      trace.fail(kCallFailed, "createAssemblyWorkSpace");
      rc = E_FAIL;
    }
    if (process->get_stop_process()) return trace.end(rc);
    checkWorkSpace(_p_session, ws);
    utility->manageToSaveAllDrawingsInSession();
  } else if (part || drawing || processDoc || analysis || catalog) {
    // Only the save and save as commands refuse a document loaded for LFC or consultation; one
    // loaded in another way goes on.
    if ((process->isCommandSave() || process->isCommandSaveAs())) {
      EnumLoadedFor loadedFor = LOADED_FOR_NONE;
      if (_tools.isLoadedForLFCOrConsultOrAsCGR(storage, active, loadedFor) &&
          (loadedFor == LOADED_FOR_LFC || loadedFor == LOADED_FOR_CONSULT)) {
        RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(
            1, 11206, loadedFor == LOADED_FOR_LFC ? 11109 : 11108, storage.CastToCharPtr());
        RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11206, 11110);
        RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11206, false);
        return trace.end(E_FAIL);
      }
    }
    const char* status = part         ? "phase1_saving_component"
                         : drawing    ? "phase1_saving_drawing"
                         : processDoc ? "phase1_saving_process"
                         : analysis   ? "phase1_saving_analysis"
                                      : "phase1_saving_catalog";
    RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage(status);
    if (!part) progress(0, 0, -1);
    CATListValCATUnicodeString none;
    if (FAILED(_p_session->createNonAssemblyWorkSpace(active, ws, 0, 0, none)) || !ws) {
      trace.fail(kCallFailed, "createNonAssemblyWorkSpace");
      rc = E_FAIL;
    }
    if (process->get_stop_process()) return trace.end(rc);
    checkWorkSpace(_p_session, ws);
    if (catalog && process->isCatalogStagingManaged()) utility->checkCatalogStagingConflict();
    if (part) utility->manageToSaveAllDrawingsInSession();
  } else {
    RQ3CAAIHMMessageDialog::showError(1, 11104, extension.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  return rc;
}

// Failures are only journalled, so one drawing that cannot be built does not stop the others or
// the save.
void RQ3CAACmdSaveFactory::buildDrawingWorkSpaces(RQ3CAAVekWorkSpace* ws) {
  JNLManager* journal = JNLManager::getInstance();
  CATListPtrCATDocument drawings;
  if (FAILED(_tools.getDocumentsInSession(drawings, "CATDrawing"))) {
    journal->writeMsg("getDocumentsInSession is failed.");
    return;
  }
  CATListValCATUnicodeString none;
  for (int i = 1; i <= drawings.Size(); ++i) {
    RQ3CAAVekWorkSpace* other = nullptr;
    if (FAILED(_p_session->createNonAssemblyWorkSpace(drawings[i], other, 0, 0, none)) || !other)
      journal->writeMsg("createNonAssemblyWorkSpace is failed.");
    else if (other != ws)
      other->setCurrentWorkspace(0);
  }
}

// The companion is asked last, after both exchange files are written and the user has had a last
// chance to cancel.
HRESULT RQ3CAACmdSaveFactory::runSaveManager(EMHOperation& trace) {
  JNLManager* journal = JNLManager::getInstance();
  journal->writeMsg("create desc phase 1...");
  // A cut description would show the user a Save Manager of part of the save.
  if (!writeDescription(trace, "phase 1")) return trace.end(E_FAIL);
  journal->writeMsg("create desc phase 1...100%%");
  const HRESULT rc = writeCatiaOptionsFile();
  if (FAILED(rc)) {
    trace.fail(kCallFailed, "writeCatiaOptionsFile");
    RQ3CAAIHMMessageDialog::showError(1, kMsgExchangeFileNotWritten, _CteCATIA_OPTIONS_TXT.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  if (cancelledByUser()) return trace.end(E_FAIL);
  journal->writeMsg("run runSaveManager...");
  // Nobody would ever close a Save Manager that the companion was not asked to show.
  if (!_p_socket || FAILED(_p_socket->runSaveManager())) {
    trace.fail(kCallFailed, "runSaveManager");
    RQ3CAAIHMMessageDialog::showError(0, kMsgCompanionGone);
    return trace.end(E_FAIL);
  }
  journal->writeMsg("run runSaveManager...100%%");
  return trace.end(rc);
}

// ---- Release --------------------------------------------------------------------------

HRESULT RQ3CAACmdSaveFactory::releaseSaveProcessResources() {
  EMHOperation trace(_CteCLASS_NAME, "releaseSaveProcessResources");
  CATAfrEmptyUndoRedoStacks();
  refreshCATIAWindow();
  // The document list has to be emptied before kill, while the utility still exists.
  if (RQ3CAACmdSaveUtility* utility = RQ3CAACmdSaveUtility::getInstance())
    utility->removeAllDocumentsInSession();
  RQ3CAACmdSaveUtility::kill();
  if (SOCKManagerForProgressBar* bar = progressBar()) bar->setProgressBarEnable(true);
  RQ3CAAIHMMessageDialog::clean();
  // Started whatever the outcome of the save, which is not looked at here, and before
  // releaseProcess. Its result is dropped, and the release reports success.
  startCATScriptSubProcess(kCustomFolder, kAfterSave, nullptr, 0);
  releaseProcess();
  return trace.end(0);
}
