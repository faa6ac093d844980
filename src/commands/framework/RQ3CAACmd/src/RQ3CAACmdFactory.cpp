// The command worker base: the start and end of a process, the host options,
// the staging directory, the screen lock, the command headers, the windows'
// names and the installation's scripts.
#include "RQ3CAACmdFactory.h"

#include <cstring>

#include "CATCommandHeader.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATICatalogChapterFactory.h"
#include "CATIRedrawEvent.h"
#include "CATInit.h"
#include "CATListOfCATUnicodeString.h"
#include "CATScriptUtilities.h"
#include "CATSettingRepository.h"
#include "CMDOperation.h"
#include "ENVManager.h"
#include "ENVManagerCATSetting.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekSession.h"
#include "SOCKManager.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILFile.h"
#include "VekSession.h"

using rq3cmd::journal;
using rq3cmd::kErrCallFailed;

// Runs the host side of a command around one model session that several workers share.
// Construction takes a hold on the session, initiateProcess copies the host's options into it, and
// releaseProcess lets go of it. Static members count the holds, so the session is deleted only
// when its last holder leaves after one of them has ended its process. After releaseProcess a
// worker holds no session, and initiateProcess fails until initClassVariables takes one again. The
// remaining methods act on the host itself: staging path, greyed headers, window names and
// scripts.
const CATUnicodeString RQ3CAACmdFactory::_CteCLASS_NAME("RQ3CAACmdFactory::");

namespace {

// The map stores untyped pointers, so insert and find must both pass this same name for the stored
// list.
const char* const kGreyedListClass = "CATValListCATUnicodeString";
const char* const kBackupList = "backupList";

// Messages.
const int kMsgMissingKey = 11161;
const int kMsgDirectoriesNotWritable = 11163;
// Identifies one message under construction: the add calls and the final show call must pass the
// same number.
const int kListCatalogNotWritable = 11223;

// Headers that stay usable while the Save Manager is open.
const char* const kAlwaysAvailable[] = {"MarketSolutions", "ReframeOnHSO", "Mav2ReturnToCATIA",
                                        "CATAfrReframeOnPSOHdr", "UnstackWorkbench"};

// A file of the temporary directory (which ends with its separator); empty
// without one, so that nothing outside it is ever named.
CATUnicodeString tempFile(ENVManager* environment, const CATUnicodeString& name) {
  // A null environment counts as an empty temporary directory, so callers have only the empty path
  // to test for.
  const CATUnicodeString temp = environment ? environment->getTempDirectory() : CATUnicodeString();
  return temp.IsNull() ? CATUnicodeString() : temp + name;
}

void deleteTempFile(ENVManager* environment, const CATUnicodeString& name) {
  const CATUnicodeString path = tempFile(environment, name);
  if (!path.IsNull()) UTILFile::deleteFile(path);
}

// Compares the exact type name; a null document gives false.
bool isCatalog(CATDocument* document) { return document && std::strcmp(document->IsA(), "catalog") == 0; }

// One value of a setting: true when the reader read it (it returns 1).
template <class T>
bool readOne(CATSettingRepository* repository, const char* name, T& value, unsigned char& found) {
  // Cleared before the read because callers reuse one variable for several settings; a failed read
  // must not leave the previous setting's value in it.
  value = T();
  return ENVManagerCATSetting::readSetting(repository, name, found, &value, 1) == 1;
}

}  // namespace

// The workers of one operation share its model session: the count of those
// that hold it, and whether one of them has ended its process.
RQ3CAAVekSession* RQ3CAACmdFactory::_p_shared_session = nullptr;
int RQ3CAACmdFactory::_session_holders = 0;
// Set by releaseModelSession. While it is 0, the last holder to leave lets the session live on for
// later workers.
unsigned char RQ3CAACmdFactory::_session_ended = 0;

// The pointers are nulled first because initClassVariables starts by dropping the session it finds
// in _p_session. Its result is not kept, so a worker can exist without a session and methods have
// to test for that.
RQ3CAACmdFactory::RQ3CAACmdFactory()
    : _p_switch_manager(nullptr), _p_session(nullptr), _p_socket(nullptr), _p_environment(nullptr) {
  initClassVariables();
}

// A worker that never ended its process leaves the session to the others.
RQ3CAACmdFactory::~RQ3CAACmdFactory() { dropSession(); }

// Adds one hold and does not give back an earlier one, so a worker must call dropSession first or
// it is counted twice.
void RQ3CAACmdFactory::holdSession(RQ3CAAVekSession* session) {
  // Another session than the one counted: the counted one went without the workers.
  if (session != _p_shared_session) {
    // Old counts must not carry over. With two stale holders the new worker would count as the
    // third, and since stale workers return early in dropSession, the count could never come down
    // to 0.
    _p_shared_session = session;
    _session_holders = 0;
    _session_ended = 0;
  }
  ++_session_holders;
  _p_session = session;
}

// Can be called repeatedly: the second call finds a null session and returns. With two holders,
// the first to end its process sets the flag and takes the count from 2 to 1, which keeps the
// session; the second takes it to 0 and deletes it.
void RQ3CAACmdFactory::dropSession() {
  RQ3CAAVekSession* session = _p_session;
  _p_session = nullptr;
  _p_switch_manager = nullptr;
  // A worker that still points to an earlier session must not lower the count of the current one.
  if (!session || session != _p_shared_session) return;
  // The count goes down first, whether or not a process has ended. At 0 without an ended process
  // the session stays recorded, and the next holder counts from 0 again.
  if (--_session_holders > 0 || !_session_ended) return;
  // The shared state is reset even when the delete below is skipped, so the next hold starts from
  // a clean count.
  _p_shared_session = nullptr;
  _session_holders = 0;
  _session_ended = 0;
  // Gone already when someone else destroyed the installed model.
  if (VekSession::_p_session_singleton == session) delete session;
}

// Can be called again to renew the worker, as the old hold is given back before a new one is
// taken. The environment and socket are set even when no session is obtained.
HRESULT RQ3CAACmdFactory::initClassVariables() {
  EMHOperation trace(_CteCLASS_NAME, "initClassVariables");
  // Must come before the session is looked up: this drop may delete the session, and a pointer
  // fetched earlier would then dangle.
  dropSession();
  _p_environment = ENVManager::getInstance();
  _p_socket = _p_environment ? _p_environment->getSocket() : nullptr;
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  if (!session) return trace.fail(kErrCallFailed, "RQ3CAAVekSession::getCATIASessionInstance", E_FAIL);
  // Held before the switch manager is asked for, so a failure there still leaves a counted hold
  // that the destructor gives back.
  holdSession(session);
  _p_session->get_SwitchManager(_p_switch_manager);
  if (!_p_switch_manager) return trace.fail(kErrCallFailed, "RQ3CAAVekSession::get_SwitchManager", E_FAIL);
  return trace.end(0);
}

// ---- Start and end of a process -------------------------------------------------------

HRESULT RQ3CAACmdFactory::initiateProcess() {
  EMHOperation trace(_CteCLASS_NAME, "initiateProcess");
  RQ3CAAIHMMessageDialog::clean();
  // Comes before the deletions, so a failure here leaves the temporary files as they were.
  const HRESULT rc = initCatiaOptions();
  if (FAILED(rc)) return trace.fail(kErrCallFailed, "initCatiaOptions", rc);
  PROCManager* process = PROCManager::getInstance();
  // The current command decides separately for the results file and the backup list whether a
  // leftover is deleted.
  if (process->manageResultFileDeletion()) deleteTempFile(_p_environment, _CteRESULTS);
  if (process->isBackupListFileManaged()) deleteTempFile(_p_environment, kBackupList);
  return trace.end(rc);
}

// Also called after a failed initiateProcess, so it must work whether or not the worker still
// holds a session.
HRESULT RQ3CAACmdFactory::releaseProcess() {
  EMHOperation trace(_CteCLASS_NAME, "releaseProcess");
  releaseModelSession();
  PROCManager::getInstance()->releaseProcess();
  return trace.end(0);
}

void RQ3CAACmdFactory::releaseModelSession() {
  // The model lives for one operation: the last of its workers to end deletes
  // it, with its switch manager; the others only let go of it.
  if (_p_session && _p_session == _p_shared_session) _session_ended = 1;
  // The flag has to be set before this call, because dropSession reads it right after counting
  // down.
  dropSession();
}

// Prefers the socket the environment gave at initialization, otherwise looks one up by port; port
// -1 means there is none, so the result can be null. The socket found by port is not stored, so
// askCompanion does not use it.
SOCKManager* RQ3CAACmdFactory::companionClient() {
  if (_p_socket) return _p_socket;
  const int port = _p_environment ? _p_environment->getSocketPort() : -1;
  return port == -1 ? nullptr : SOCKManager::getInstance(port);
}

// Fails without a journal line when the socket or the request is missing. Otherwise the closing
// line is written whatever the request returned: the text "Load " gives "Load " and then "Load
// 100%".
HRESULT RQ3CAACmdFactory::askCompanion(const char* text, CompanionRequest request, long lock) {
  if (!_p_socket || !request) return E_FAIL;
  journal()->writeMsg("%s", text);
  const HRESULT rc = request(*_p_socket, lock);
  journal()->writeMsg("%s100%%", text);
  return rc;
}

// Wraps one request in a whole process. A failed start skips the request, and its code is
// returned.
HRESULT RQ3CAACmdFactory::initiateAndAsk(const EMHOperation& op, int code, const char* text,
                                         CompanionRequest request, long lock, unsigned char* failFlag) {
  HRESULT rc = initiateProcess();
  if (FAILED(rc)) {
    // Raised only when the process could not start; a failed request shows in the returned code
    // alone. Callers may pass null.
    if (failFlag) *failFlag = 1;
    op.fail(code, "initiateProcess");
  } else {
    rc = askCompanion(text, request, lock);
  }
  // Runs on both paths, so the hold on the session is given back even after a failed start.
  releaseProcess();
  return rc;
}

HRESULT RQ3CAACmdFactory::initCatiaOptions() {
  EMHOperation trace(_CteCLASS_NAME, "initCatiaOptions");
  if (!_p_session) return trace.end(E_FAIL);
  RQ3CAAVekSession* session = _p_session;
  unsigned char found = 0;

  // Start as off, so a missing repository or an unread setting counts as off.
  bool cacheOn = false, timeStampOn = false, gmtOn = false;
  if (CATSettingRepository* cache = CATSettingRepository::GetRepository("CATIAV5Cache")) {
    int value = 0;
    if (readOne(cache, "CacheActivation", value, found)) cacheOn = value == 1;
    if (readOne(cache, "TimeStamp", value, found)) timeStampOn = value == 1;
    if (readOne(cache, "TSFMT", value, found)) gmtOn = value == 1;
  }

  if (CATSettingRepository* docEnv = CATSettingRepository::GetRepository("DocEnv")) {
    int value = 0;
    // A value of 2 turns upper case on and any other value that was read turns it off. A return of
    // -1 with nothing found also turns it off; any other outcome leaves the session's value alone.
    const long read = ENVManagerCATSetting::readSetting(docEnv, "La_case_de_kip", found, &value, 1);
    if (read == 1)
      session->setCATIAUpperCaseValue(value == 2 ? 1 : 0);
    else if (read == -1 && !found)
      session->setCATIAUpperCaseValue(0);
  }

  if (CATSettingRepository* publish = CATSettingRepository::GetRepository("Publish")) {
    short value = 0;
    // Reset first, so an unread setting leaves the option off instead of at a value from an
    // earlier call.
    session->setSaveAllSheetsInOneFileValue(0);
    if (readOne(publish, "SaveInOneFile", value, found) && value == 1)
      session->setSaveAllSheetsInOneFileValue(1);
    if (readOne(publish, "PutCurrentImageAtBeginning", value, found) && value == 1)
      session->setPutCurrentImageAtBeginning(1);
  }

  int manualInput = 0;
  // A failure is only journaled and does not stop the process from starting.
  if (FAILED(_p_environment->readCATIAPNManualInputValue(&manualInput)))
    journal()->writeMsg("Function ENVManager::readCATIAPNManualInputValue has failed.");

  if (CATSettingRepository* storage = CATSettingRepository::GetRepository("CATElfStorageSettings")) {
    char value = 0;
    if (readOne(storage, "ComputationClearMode", value, found) && value == 1)
      session->setComputationClearing(1);
  }

  // Read whether or not the cache is on, though its result is used only when the cache is off.
  const HRESULT dxf = _p_environment->readCATIAExportSheetsDxfSetting();
  HRESULT rc = 0;
  if (cacheOn) {
    // Also the permission to switch work modes, which only the host's cache allows.
    session->setCacheActivated(1);
    session->setCheckTimeStamp(timeStampOn ? 1 : 0);
    // With the cache on, this call alone decides the result, and a failure here makes
    // initiateProcess fail.
    rc = session->setGMTTimeStamp(gmtOn ? 1 : 0);
  } else {
    session->setCacheActivated(0);
    // A failed read of the export setting becomes 0, so with the cache off this method does not
    // fail once it has a session.
    rc = FAILED(dxf) ? 0 : dxf;
  }
  return trace.end(rc);
}

// ---- Staging directory ----------------------------------------------------------------

HRESULT RQ3CAACmdFactory::setProcessStagingPath(CATDocument* document) {
  EMHOperation trace(_CteCLASS_NAME, "setProcessStagingPath");
  if (!document) return trace.end(E_FAIL);
  // The files directory is the default; it is replaced only when the document is a catalog or a
  // catalog component and the command manages catalog staging.
  CATUnicodeString staging = _p_environment->getFilesDirectory();
  const CATUnicodeString catalog = _p_environment->getCatalogPath();
  bool toCatalog = false;
  if (PROCManager::getInstance()->isCatalogStagingManaged()) {
    if (isCatalog(document)) {
      toCatalog = true;
    } else if (_p_session) {
      // A catalog component is known by its side file.
      RQ3CAACache* cache = nullptr;
      _p_session->get_CacheManager(cache);
      if (cache) {
        const CATUnicodeString storage = document->StorageName();
        // The document is entered in the cache before the cache is asked about the same storage
        // name.
        cache->addDocument(storage, document);
        toCatalog = cache->isCatalogComp(storage) != 0;
      }
    }
  }

  HRESULT rc = 0;
  if (toCatalog) {
    staging = catalog;
    // A directory that does not exist and one that cannot be written give different messages, but
    // both fail the call.
    if (!UTILFile::isAnExistingDirectory(catalog)) {
      RQ3CAAIHMMessageDialog::showError(1, kMsgMissingKey, _CteKLIX_CATALOG_DIR.CastToCharPtr());
      rc = E_FAIL;
    } else {
      // Starts at 0, so a check that succeeds without setting it still counts as not writable.
      unsigned char writable = 0;
      if (FAILED(UTILFile::checkAndMkdirs(catalog, writable)) || !writable) {
        RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListCatalogNotWritable,
                                                           kMsgDirectoriesNotWritable);
        RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListCatalogNotWritable, catalog, true);
        RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListCatalogNotWritable, false);
        rc = E_FAIL;
      }
    }
  }
  // Reached after a failed check too: the session then holds the catalog path while the result is
  // E_FAIL, so callers must go by the result.
  journal()->writeMsg("Set VekSession staging path with [%s]", staging.CastToCharPtr());
  if (_p_session) _p_session->setStagingPath(staging);
  return trace.end(rc);
}

// ---- Screen lock ----------------------------------------------------------------------

HRESULT RQ3CAACmdFactory::lockCATIAScreen() { return CATScriptUtilities::LockScreen(); }

HRESULT RQ3CAACmdFactory::unlockCATIAScreen() { return CATScriptUtilities::UnlockScreen(FALSE); }

// ---- Command headers ------------------------------------------------------------------

HRESULT RQ3CAACmdFactory::unavailableCatiaCommands(TYPMapCATUnicodeStringPVoid& greyed,
                                                   const CATString& ownHeader, unsigned char keepOwnHeader) {
  EMHOperation trace(_CteCLASS_NAME, "unavailableCatiaCommands");
  CATListValCATUnicodeString exceptions;
  for (const char* id : kAlwaysAvailable) exceptions.Append(id);
  if (keepOwnHeader) exceptions.Append(ownHeader.CastToCharPtr());

  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  CATFrmWindow* window = layout ? layout->GetCurrentWindow() : nullptr;
  if (!window) return trace.end(0);
  // availableCatiaCommands finds the list by this same base name, so a window must not be renamed
  // between the two calls; refreshCATIAWindow does rename windows.
  const CATUnicodeString key = window->GetBaseName();
  // A window greyed already keeps the list of what was greyed the first time.
  if (greyed.size() > 0 && greyed.find(key, kGreyedListClass)) return trace.end(0);

  HRESULT rc = 0;
  CATListValCATUnicodeString seen;
  auto* made = new CATListValCATUnicodeString;
  const int count = CATCommandHeader::GetHeaderCount(0);
  // Header positions start at 1. Given the ids A, A, B, ReframeOnHSO and C, with B already
  // unavailable, A is handled once, B and ReframeOnHSO are passed over, and the list ends up with
  // A and C if both really become unavailable.
  for (int i = 1; i <= count; ++i) {
    CATCommandHeader* listed = CATCommandHeader::GetHeaderFromList(i);
    if (!listed) continue;
    const CATUnicodeString id(listed->GetID().CastToCharPtr());
    if (seen.Locate(id)) continue;
    seen.Append(id);
    if (exceptions.Locate(id)) continue;
    CATCommandHeader* header = nullptr;
    rc = CATAfrGetCommandHeader(listed->GetID(), header);
    // A header that was already unavailable is not recorded, so the later restore does not enable
    // what something else had disabled.
    if (!header || !header->IsAvailable()) continue;
    header->BecomeUnavailable();
    // Asked again because only headers that did become unavailable may be restored later.
    if (!header->IsAvailable()) made->Append(id);
  }
  // Once inserted, the list belongs to the map's entry until availableCatiaCommands deletes it; a
  // refused insert leaves it to be freed here.
  if (!greyed.insert(key, made, kGreyedListClass, 0)) delete made;
  return trace.end(rc);
}

// Undoes the greying for every window of the layout that has an editor and a stored list, not just
// the current one. A missing layout is a failure, while a null map means there is nothing to
// restore.
HRESULT RQ3CAACmdFactory::availableCatiaCommands(TYPMapCATUnicodeStringPVoid* greyed) {
  EMHOperation trace(_CteCLASS_NAME, "availableCatiaCommands");
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return trace.end(E_FAIL);
  if (!greyed) return trace.end(0);
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  for (int i = 1; i <= windows.Size(); ++i) {
    CATFrmWindow* window = windows[i];
    if (!window || !window->GetEditor()) continue;
    const CATUnicodeString key = window->GetBaseName();
    auto* list = static_cast<CATListValCATUnicodeString*>(greyed->find(key, kGreyedListClass));
    if (!list) continue;
    for (int j = 1; j <= list->Size(); ++j) {
      CATCommandHeader* header = nullptr;
      // Only ids were stored, so each header is looked up afresh, and one that is no longer found
      // is passed over.
      CATAfrGetCommandHeader((*list)[j].CastToCharPtr(), header);
      if (header && !header->IsAvailable()) header->BecomeAvailable();
    }
    // The entry goes before the list is freed, so the map never keeps a dangling pointer, and a
    // second call finds nothing to restore.
    greyed->erase(key);
    delete list;
  }
  return trace.end(0);
}

// ---- Windows --------------------------------------------------------------------------

namespace {

// The catalog's chapter factory (its root container) redraws its specification tree.
HRESULT redrawCatalogDocumentSpecTree(CATDocument* document) {
  CATInit_var init = CATBaseUnknown_var(document);
  if (!init) return E_FAIL;
  auto* factory =
      static_cast<CATICatalogChapterFactory*>(init->GetRootContainer("CATICatalogChapterFactory"));
  if (!factory) return E_FAIL;
  CATIRedrawEvent_var redraw = CATBaseUnknown_var(factory);
  // The smart pointer holds its own reference, so the factory's can be given back here, ahead of
  // the test that may return early.
  factory->Release();
  if (!redraw) return E_FAIL;
  redraw->Redraw();
  return S_OK;
}

}  // namespace

HRESULT RQ3CAACmdFactory::refreshCATIAWindow() {
  EMHOperation trace(_CteCLASS_NAME, "refreshCATIAWindow");
  const bool saveAs = PROCManager::getInstance()->isCommandSaveAs();
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return trace.fail(kErrCallFailed, "CATFrmLayout::GetCurrentLayout", E_FAIL);
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  for (int i = 1; i <= windows.Size(); ++i) {
    CATFrmWindow* window = windows[i];
    CATFrmEditor* editor = window ? window->GetEditor() : nullptr;
    CATDocument* document = editor ? editor->GetDocument() : nullptr;
    if (!document) continue;
    CATUnicodeString directory, fileName;
    UTILFile::splitPathAndFileName(document->StorageName(), directory, fileName);
    // Only the file part of the storage name is shown, so a document stored under a new name gets
    // its new title here.
    window->SetBaseName(fileName);
    // Only a save-as redraws catalogs. A failed redraw is recorded, but the remaining windows are
    // still handled and the method returns 0.
    if (saveAs && isCatalog(document) && FAILED(redrawCatalogDocumentSpecTree(document)))
      trace.fail(kErrCallFailed, "redrawCatalogDocumentSpecTree");
  }
  return trace.end(0);
}

// ---- Scripts --------------------------------------------------------------------------

HRESULT RQ3CAACmdFactory::startCATScriptSubProcess(const CATUnicodeString& subFolder,
                                                   const CATUnicodeString& fileName, CATVariant* arguments,
                                                   int argumentCount) {
  EMHOperation trace(_CteCLASS_NAME, "startCATScriptSubProcess");
  const CATUnicodeString directory = _p_environment->getKLIXV5Directory();
  // The directory comes with its separator, also when the installation has none.
  if (directory.IsNull() || directory == UTILFile::getPathSeparator()) return trace.end(0);
  // No separator is added because the directory ends with one: "D:\klix\" and "scripts" give
  // "D:\klix\scripts". The file test below adds the one before the file name.
  const CATUnicodeString library = directory + subFolder;
  // The customer's scripts are optional: one the installation does not have
  // runs nothing, and the journal says so rather than that it ran.
  if (!UTILFile::existingFile(library + UTILFile::getPathSeparator() + fileName)) {
    journal()->writeMsg("CATScript macro : %s is not in %s: nothing is executed", fileName.CastToCharPtr(),
                        library.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  journal()->writeMsg("Executing CATScript macro : %s ...", fileName.CastToCharPtr());
  CATVariant result;
  // Gives the variant a defined empty state, so VariantClear can release it even if the script
  // fails before setting a result.
  VariantInit(&result);
  // The script's entry point is CATMain. A negative argument count is passed as 0, since
  // converting -1 to unsigned would give a huge count.
  const HRESULT rc = CATScriptUtilities::ExecuteScript(
      library, catScriptLibraryTypeDirectory, fileName, result, "CATMain", arguments,
      argumentCount > 0 ? static_cast<unsigned int>(argumentCount) : 0, TRUE);
  VariantClear(&result);
  journal()->writeMsg("Executing CATScript macro : %s ... 100", fileName.CastToCharPtr());
  return trace.end(rc);
}
