// The start-up that every command runs on its fresh configuration manager: the
// configuration rebuilt, the installation checked, the companion's markers
// taken, the companion reached (the gateway started when it does not answer),
// locked for the command, its result and preference files read, the journal
// opened.
#include <cstdio>

#include "APIApplicationFrame.h"
#include "APIDialog.h"
#include "CATApplicationFrame.h"
#include "CATGetCATIALevelInfo.h"
#include "CATIAApplication.h"
#include "CATLib.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "IWSettings.h"
#include "JNLManager.h"
#include "PITManager.h"
#include "PROCManager.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "SystemConfiguration.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILConversion.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "UTILThreads.h"
#include "UTILTime.h"
#include "WinBase.h"
#include "WinCRT.h"
#include "WinError.h"

namespace {

const char* const kTextClass = "CATUnicodeString";
const char* const kFlagClass = "CATBoolean";
const char* const kListClass = "TYPVectorCATUnicodeString";

const int kCommandDocumentation = 60;
const int kCommandDisconnectGateway = 66;
const int kCommandFinalLoad = 79;
const int kCommandCatiaOptions = 87;
const int kCommandRefreshDocumentInCatalog = 101;

// Two lock identifiers that mean no real lock. With either, lockCompanion sends its request but
// expects no answer in the result file. The first also skips the busy test in initializeCorvane;
// the second also skips the preference file, unless the load comes from Catuii.
const long kLockRunningReportOnly = -1;
const long kLockNothing = -2;

const char* const kRunFromCor = "runFromCor";
const char* const kRunFromCatia = "runFromCatia";
const char* const kEnvBlock = "<ENV>";

// Message numbers of the catalogue.
const int kMsgUndefined = 11158;
const int kMsgInvalidVariables = 11159;
const int kMsgPreferencesUnreadable = 11160;
const int kMsgMissingKey = 11161;
const int kMsgForbiddenCharacter = 11162;
const int kMsgNotWritable = 11163;
const int kMsgCommandStopped = 11102;
const int kMsgGatewayNotAnswering = 11114;
const int kMsgCompanionBusy = 11115;
const int kMsgGatewayNotStarted = 11168;
const int kMsgGatewayWaitOver = 11172;
const int kMsgTrailingBackslash = 11182;
const int kMsgDirectoriesNotWritable = 11223;

const int kGatewayPauseMs = 1000;

// One whole line (line end removed); false at the end of the file. The
// companion's markers, result and preference files are read with it.
bool nextLine(FILE* stream, CATUnicodeString& line) {
  CATUnicodeString read;
  UTILFile::readLine(stream, read);
  // An empty line inside the file is a valid line; only an empty read at the end of the file stops
  // the caller. A last line without a line end is still returned, and `line` keeps its old content
  // when the result is false.
  if (read.IsNull() && feof(stream)) return false;
  line = read;
  return true;
}

void writeError(const CATUnicodeString& context, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(context, code, argument);
}

CATUnicodeString operationContext(const char* operation) { return ENVManager::_CteCLASS_NAME + operation; }

bool isBlank(const CATUnicodeString& text) {
  return text.Strip(CATUnicodeString::CATStripModeBoth, ' ').IsNull() != 0;
}

// Each pair of backslashes becomes one, except a pair at the very start (a
// network path keeps it).
CATUnicodeString deleteDoubleBackSlash(const CATUnicodeString& value) {
  // For example, \\srv\\dir keeps its first pair and becomes \\srv\dir, while C:\\tmp becomes
  // C:\tmp.
  CATUnicodeString head, rest = value;
  if (value.GetLengthInChar() >= 2 && value.SubString(0, 2) == "\\\\") {
    head = "\\\\";
    rest = value.SubString(2, value.GetLengthInChar() - 2);
  }
  rest.ReplaceAll("\\\\", "\\");
  return head + rest;
}

CATUnicodeString fromBSTR(BSTR text) {
  CATUnicodeString out;
  // The text is copied and a null gives an empty string; freeing the BSTR stays with the caller.
  if (text) out.BuildFromWChar(text);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// The sequence
// ---------------------------------------------------------------------------

HRESULT ENVManager::load(int commandId, long lockId, int noLock) {
  // A failure of the map, the properties, the companion or the lock ends the start-up at once. The
  // results of the forbidden characters, the markers and the host's values are not looked at, so a
  // command can go on without them. A failed preference file comes last and is returned only after
  // the journal was opened.
  PROCManager* process = PROCManager::getInstance();
  IWSettings* settings = IWSettings::getInstance();

  HRESULT rc = S_OK;
  // The map must exist before the properties are initialized, since initializeProperties refuses
  // to work without it.
  if (!_p_internal_map) {
    rc = initInternalMap();
    if (FAILED(rc)) return rc;
  }
  initializeForbiddenCharacters();
  rc = initializeProperties(commandId, noLock);
  if (FAILED(rc)) return rc;

  // Only one marker is taken: for a command run from COR, a runFromCatia file is not looked at and
  // stays where it is.
  manageRunFromCor();
  if (!isRunFromCor()) manageRunFromCatia();
  initializeCATIAEnv();
  setVarEnvNameForExternalFilePrefs();

  if (commandId != kCommandDisconnectGateway && process->needCorOrLockToBeExecuted()) {
    rc = initializeCorvane(commandId, lockId, noLock);
    if (FAILED(rc)) return rc;
    if (!noLock) {
      const bool fromMarker = isRunFromCor() || isRunFromCatia();
      // The caller's identifier gives way to the one in the process state. That is the number read
      // from the marker, or kLockNothing when initializeCorvane found no companion for a command
      // that can do without it. The steps below then act on this number.
      if (fromMarker || process->canExecuteWithoutCor()) lockId = process->getLockIdentifier();
      if (fromMarker) {
        // The companion holds the lock for a command it started itself.
        if ((commandId == kCommandFinalLoad || commandId == kCommandCatiaOptions) && _p_corvane)
          _p_corvane->catiaIsRunningCommand();
      } else {
        rc = lockCompanion(commandId, lockId);
        if (FAILED(rc)) return rc;
      }
    }
  } else {
    // Only the socket object is prepared here, with no connection and no lock, and a failure does
    // not stop the command.
    init_socket();
  }

  if (commandId != kCommandDisconnectGateway && !APIApplicationFrame::isInBatchMode() && settings)
    settings->readSettingsFile(getTempDirectory() + IWSettings::CteSHOW_INFORMATION_SETTINGS_FILENAME);

  rc = readKlixPreferencesXML(lockId);
  // A lock taken above would otherwise outlive the failed command. With noLock none was asked for,
  // so none is given back.
  if (FAILED(rc) && !noLock) releaseLockOnFailure(lockId);

  if (process->isJournalingManaged(commandId)) {
    const bool debug = isDebugModeEnable() != 0;
    JNLManager* journal = JNLManager::getInstance();
    journal->open(commandId, getCatiaJournalPref(), getCatiaOperatingSystem(), _VarKLIX_VERSION,
                  getCatiaFullVersion(), debug);
    if (debug) journal->writeMsg("Process lock identifier : %d", static_cast<int>(lockId));
  }
  return rc;
}

// The lock request, then the companion's answer in the result file, removed
// before the request so that only the companion's answer to it counts. Once
// the lock was asked for, every failure gives it back: a lock left behind
// refuses every later command as busy.
HRESULT ENVManager::lockCompanion(int commandId, long lockId) {
  const CATUnicodeString context = operationContext("load");
  RQ3CAAToolsCommon tools;
  const CATUnicodeString uuid = tools.getCATIA_UUID();
  HMONITOR monitor = nullptr;
  int left = 0, top = 0, width = 0, height = 0;
  // The window position is a help to the companion, not a condition: on failure the request goes
  // out with a null monitor and zero sizes, in case the call had filled some of them.
  if (FAILED(APIDialog::getCATIAWindowProperties(monitor, left, top, width, height))) {
    writeError(context, 6001, "getCATIAWindowProperties");
    monitor = nullptr;
    left = top = width = height = 0;
  }
  HWND powerInput = nullptr;
  if (FAILED(RQ3CAAUtilsOSWindows::getPowerInputHandle(powerInput)) || !powerInput)
    writeError(context, 6001, "getPowerInputHandle");
  PITManager* inbound = PITManager::getInstance();
  HWND inboundField = inbound ? inbound->getWindowHandle() : nullptr;
  // For the two special identifiers the request is still sent, but the result file is neither
  // removed nor read and the process state keeps its identifier.
  const bool locking = lockId != kLockRunningReportOnly && lockId != kLockNothing;
  // The answer is the result file the companion writes for this lock: one left
  // by an earlier command would pass for it, so it goes first. One that stays
  // cannot tell a refusal from a lock: no lock is asked for.
  if (locking) {
    const CATUnicodeString results = getTempDirectory() + _CteRESULTS;
    UTILFile::deleteFile(results);
    if (UTILFile::existingFile(results)) {
      writeError(context, 6003, "deleteFile results");
      return E_FAIL;
    }
  }
  if (_p_corvane)
    _p_corvane->lockServer(lockId, commandId, uuid, monitor, left, top, width, height, powerInput,
                           inboundField);

  if (!locking) return S_OK;
  unsigned char ok = 0, hosted = 0;
  // An unreadable answer and a refusal are handled alike, because the companion may hold the lock
  // in either case.
  if (FAILED(tools.readResultFileAndGetClient(ok, hosted)) || !ok) {
    releaseLockOnFailure(lockId);
    return E_FAIL;
  }
  setEnvironmentValue(_ENVCte_NEED_TO_QV_OPEN_WINDOW, hosted);
  SOCKManagerForProgressBar::deleteCancelProcessFile();
  // The process state knows the lock the command holds, so that a clean-up
  // after a failure gives back this lock and no other.
  PROCManager::getInstance()->setLockIdentifier(lockId);
  return S_OK;
}

void ENVManager::releaseLockOnFailure(long lockId) {
  if (_p_corvane) _p_corvane->unlockServer(lockId);
  PROCManager* process = PROCManager::getInstance();
  // The process state is cleared only if it names this very lock; another identifier recorded
  // there stays.
  if (process->getLockIdentifier() == lockId) process->setLockIdentifier(0);
}

HRESULT ENVManager::initializePropertiesForcatalogBrowser(int commandId) {
  const char* const context = "initializeProperties";
  JNLManager::getInstance()->writeFunctionBegin(context);
  // With noLock at 0 the directories are also tested for write access, which may show a dialog. No
  // companion is contacted on this path.
  HRESULT rc = initializeProperties(commandId, 0);
  if (FAILED(rc)) {
    writeError(context, 6001, "initializeProperties");
  } else {
    const CATUnicodeString path = getTempDirectory() + _CteKLIX_PREFERENCES_XML;
    // A missing preference file is only noted in the journal and the result stays a success,
    // whereas an existing file that cannot be read makes the method fail.
    if (UTILFile::existingFile(path)) {
      rc = readPropertiesFileXml(path, _CteXML_KLIX_PREFERENCES_BEGIN, _CteXML_KLIX_PREFERENCES_END);
      if (FAILED(rc)) writeError(context, 6001, "readPropertiesFileXml");
    } else {
      JNLManager::getInstance()->writeMsg("klix_preferences.xml file does not exist");
    }
  }
  JNLManager::getInstance()->writeFunctionEnd(context, rc);
  return rc;
}

// ---------------------------------------------------------------------------
// The installation
// ---------------------------------------------------------------------------

HRESULT ENVManager::initializeForbiddenCharacters() {
  CATUnicodeString path;
  if (FAILED(RQ3CAAEnvConfig::getInstance()->getEnvFullFilename(_CteCHARACTERS_LIST, path))) return E_FAIL;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) return E_FAIL;
  CATUnicodeString line;
  // Only the first line counts. An empty line or file leaves the value unset and still returns
  // S_OK; a missing file returns E_FAIL, which load ignores.
  const bool read = nextLine(stream, line);
  fclose(stream);
  if (read && !line.IsNull()) return setEnvironmentValue(_ENVCteFORBIDDEN_CHARACTERS, line);
  return S_OK;
}

unsigned char ENVManager::checkKLIXV5DirectoryIsValid() {
  PROCManager* process = PROCManager::getInstance();
  // Asks the overload below, so a missing directory value also shows its message here. Without a
  // process object the command counts as 0.
  return SUCCEEDED(checkKLIXV5DirectoryIsValid(process ? process->get_command() : 0)) ? 1 : 0;
}

HRESULT ENVManager::checkKLIXV5DirectoryIsValid(int commandId) {
  if (!getEnvironmentValue(_ENVCteKLIXV5_DIR).IsNull()) return S_OK;
  // The command that disconnects the gateway fails silently; other commands tell the user which
  // variable is undefined.
  if (commandId != kCommandDisconnectGateway)
    RQ3CAAIHMMessageDialog::showError(1, kMsgUndefined, _ENVCteKLIXV5_DIR.CastToCharPtr());
  return E_FAIL;
}

HRESULT ENVManager::initializeProperties(int commandId, int noLock) {
  const char* const context = "initializeProperties";
  if (!_p_internal_map) return E_FAIL;
  HRESULT rc = checkKLIXV5DirectoryIsValid(commandId);
  if (FAILED(rc)) return rc;
  rc = initKlixVarEnv();
  if (FAILED(rc)) {
    writeError(context, 6001, "initKlixVarEnv");
    return rc;
  }

  // These keys must be in the map once the variables are loaded. Presence is tested, not content,
  // so an empty text passes here.
  const CATUnicodeString* required[] = {
      &_ENVCteTMP_DIR,         &_ENVCteKLIX_FILES_DIR, &_ENVCtePATH_IMPORT,   &_ENVCteDATA_PATH,
      &_ENVCtePATH_SPREAD,     &_ENVCtePATH_EXPORT,    &_ENVCteEXP_SPREAD,    &_CteKLIX_SOCKET_PORT,
      &_ENVCteKLIX_CONFIG_DIR, &_ENVCteREFERENCE_DIR,  &_CteKLIX_CATALOG_DIR,
  };
  for (const CATUnicodeString* key : required) {
    // The map is searched by key and class together, so each key is looked up as a text, a flag
    // and a list before it counts as missing. The first missing key ends the check.
    if (_p_internal_map->find(*key, kTextClass) || _p_internal_map->find(*key, kFlagClass) ||
        _p_internal_map->find(*key, kListClass))
      continue;
    RQ3CAAIHMMessageDialog::showError(1, kMsgMissingKey, key->CastToCharPtr());
    return E_FAIL;
  }

  // An empty text names no directory: there is nothing to test.
  TYPVectorCATUnicodeString directories;
  // Several keys may name the same directory; it is kept once so that it is tested and reported
  // once. The work directory is not among the required keys above, so its value may well be empty.
  for (const CATUnicodeString* key : {&_ENVCteWORK_DIR, &_ENVCtePATH_IMPORT, &_ENVCtePATH_EXPORT,
                                      &_ENVCteTMP_DIR, &_ENVCteKLIX_FILES_DIR, &_ENVCteREFERENCE_DIR}) {
    const CATUnicodeString directory = getEnvironmentValue(*key);
    if (directory.IsNull()) continue;
    bool known = false;
    for (int i = 0; i < directories.size() && !known; ++i) known = directories[i] == directory;
    if (!known) directories.push_back(directory);
  }
  for (int i = 0; i < directories.size(); ++i) {
    const CATUnicodeString& directory = directories[i];
    if (directory.SubString(directory.GetLengthInChar() - 1, 1) == "\\") {
      RQ3CAAIHMMessageDialog::showError(1, kMsgTrailingBackslash, directory.CastToCharPtr());
      return E_FAIL;
    }
  }

  // A command without lock skips the write test, and with it the creation of the verdict map.
  if (!noLock) {
    rc = checkWriteAccess(directories);
    if (FAILED(rc)) return rc;
  }
  return setEnvironmentValue(_ENVCteKLIX_STAGING_LUS_DIR, getDirectory(_ENVCteWORK_DIR) + "lus");
}

// The verdicts are made by the first command of the process that tests them and
// kept for the process; a directory configured later is not tested.
HRESULT ENVManager::checkWriteAccess(const TYPVectorCATUnicodeString& directories) {
  bool fault = false;
  // The map's existence is the sign that the tests were made: later commands skip this block and
  // go straight to the verdicts.
  if (!_p_write_access_map) {
    _p_write_access_map = new TYPMapCATUnicodeStringPVoid("ENV_WRITE_ACCESS");
    for (int i = 0; i < directories.size(); ++i) {
      bool writable = false;
      if (FAILED(UTILFile::checkAndMkdirs(directories[i], writable))) fault = true;
      auto* verdict = new CATUnicodeString(_ENVCteWRITE_ACCESS_UNKNONW);
      *verdict = writable ? _ENVCteWRITE_ACCESS_YES : _ENVCteWRITE_ACCESS_NO;
      // The map holds the verdicts as untyped pointers, so on failure they are deleted one by one
      // before it is cleared. The verdict just refused is not in the map and is deleted on its
      // own. The null pointer at the end lets a later command start the tests anew instead of
      // trusting a half-filled map.
      if (!_p_write_access_map->insert(directories[i], verdict, kTextClass)) {
        delete verdict;
        for (auto it = _p_write_access_map->beginIterator(); !it.end(); it.next())
          delete static_cast<CATUnicodeString*>(it.getObject());
        _p_write_access_map->clear();
        _p_write_access_map->Release();
        _p_write_access_map = nullptr;
        printf("Can not insert in write access map\n");
        return E_FAIL;
      }
    }
  }
  for (int i = 0; i < directories.size(); ++i) {
    auto* verdict = static_cast<CATUnicodeString*>(_p_write_access_map->find(directories[i], kTextClass));
    if (!verdict) continue;
    if (*verdict == _ENVCteWRITE_ACCESS_NO) {
      // The lines are gathered for every directory that cannot be written, so the user sees them
      // in one dialog after the loop rather than one dialog each.
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMsgDirectoriesNotWritable, kMsgNotWritable);
      RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kMsgDirectoriesNotWritable, directories[i], true);
      fault = true;
    } else if (*verdict != _ENVCteWRITE_ACCESS_YES) {
      printf("Unknown write access of directory : %s\n", directories[i].CastToCharPtr());
      fault = true;
    }
  }
  if (!fault) return S_OK;
  // The dialog appears only if a directory was gathered. A fault from a failed check or an unknown
  // verdict alone returns E_FAIL without one.
  if (RQ3CAAIHMMessageDialog::hasDynamicMessage(kMsgDirectoriesNotWritable)) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMsgDirectoriesNotWritable, kMsgCommandStopped);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kMsgDirectoriesNotWritable, false);
  }
  return E_FAIL;
}

HRESULT ENVManager::initKlixVarEnv() {
  RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
  // No configuration object is no error here; the test for required keys in initializeProperties
  // then reports what the map lacks.
  if (!config) return S_OK;
  if (!config->isValidVarEnv()) {
    const CATUnicodeString missing = config->getMissingVarEnv();
    const CATUnicodeString forbidden = config->getVarEnvWithForbiddenChar();
    CATUnicodeString envDir;
    config->getVarEnvValue(_CteKLIX_ENV_DIR, envDir);
    // One message is shown, for the first cause that applies: a missing variable, a forbidden
    // character, an environment directory that does not exist, and last a general text when none
    // of these explains the refusal.
    if (!missing.IsNull())
      RQ3CAAIHMMessageDialog::showError(1, kMsgUndefined, missing.CastToCharPtr());
    else if (!forbidden.IsNull())
      RQ3CAAIHMMessageDialog::showError(1, kMsgForbiddenCharacter, forbidden.CastToCharPtr());
    else if (!envDir.IsNull() && !UTILFile::isAnExistingDirectory(envDir))
      RQ3CAAIHMMessageDialog::showError(1, kMsgUndefined, _CteKLIX_ENV_DIR.CastToCharPtr());
    else
      RQ3CAAIHMMessageDialog::showError(0, kMsgInvalidVariables);
    return E_FAIL;
  }
  CATListValCATUnicodeString keys;
  config->getAllVarEnvConfigs(keys);
  HRESULT rc = S_OK;
  // CATIA's value lists count from 1 up to and including Size(), unlike the TYPVector lists in
  // this code, which start at 0.
  for (int i = 1; i <= keys.Size(); ++i) {
    CATUnicodeString value;
    if (FAILED(config->getVarEnvValue(keys[i], value))) {
      // One unreadable variable does not keep the others from being loaded; the failure is
      // remembered and returned at the end. A value that cannot be stored stops the loop at once.
      rc = E_FAIL;
      continue;
    }
    // Changes the value in place, so it has to run before the value is stored. Its result is not
    // tested.
    manageKlixVarEnvValue(keys[i], value);
    if (FAILED(setEnvironmentValue(keys[i], value))) return E_FAIL;
  }
  return rc;
}

HRESULT ENVManager::manageKlixVarEnvValue(const CATUnicodeString& key, CATUnicodeString& value) {
  // Only these keys hold paths that are turned into their long form; a value under another key,
  // such as the socket port, passes unchanged.
  const CATUnicodeString* paths[] = {
      &_ENVCteTMP_DIR,       &_ENVCteKLIX_FILES_DIR, &_ENVCtePATH_IMPORT,   &_ENVCteDATA_PATH,
      &_ENVCtePATH_SPREAD,   &_ENVCtePATH_EXPORT,    &_ENVCteEXP_SPREAD,    &_ENVCteKLIX_CONFIG_DIR,
      &_ENVCteREFERENCE_DIR, &_CteKLIX_DOC_DIR,      &_CteKLIX_CATALOG_DIR,
  };
  for (const CATUnicodeString* path : paths)
    if (key == *path) return UTILFile::getLongPath(value);
  return S_OK;
}

// ---------------------------------------------------------------------------
// The companion's markers
// ---------------------------------------------------------------------------

bool ENVManager::takeMarker(const CATUnicodeString& name, CATUnicodeString& line1, CATUnicodeString* line2) {
  const CATUnicodeString path = getTempDirectory() + name;
  if (!UTILFile::existingFile(path)) return false;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) return false;
  // A marker with fewer lines than expected is still taken: the missing lines become empty texts,
  // which the callers read as not given.
  if (!nextLine(stream, line1)) line1 = "";
  if (line2 && !nextLine(stream, *line2)) *line2 = "";
  fclose(stream);
  // Taking the marker uses it up; left in place, it would make the next command look as if the
  // companion had started it too. The stream is closed first because Windows normally refuses to
  // delete an open file.
  UTILFile::deleteFile(path);
  return true;
}

HRESULT ENVManager::manageRunFromCor() {
  PROCManager* process = PROCManager::getInstance();
  if (!process->manageRunFromCor()) return S_OK;
  CATUnicodeString lock, command;
  if (!takeMarker(kRunFromCor, lock, &command)) return S_OK;
  setEnvironmentValue(_ENVCteIS_RUN_FROM_COR, static_cast<unsigned char>(1));
  // The marker's first line is the lock identifier the companion already holds; load takes it from
  // the process state later. An empty line leaves the state as it was.
  if (!lock.IsNull()) process->setLockIdentifier(UTILConversion::stringToInt(lock));
  // The second line replaces the command only when the process runs kCommandCatiaOptions. This
  // changes the process state alone: load goes on with the command number it was called with.
  if (!command.IsNull() && process->get_command() == kCommandCatiaOptions)
    process->setCommand(UTILConversion::stringToInt(command));
  return S_OK;
}

HRESULT ENVManager::manageRunFromCatia() {
  PROCManager* process = PROCManager::getInstance();
  if (!process->manageRunFromCatia()) return S_OK;
  CATUnicodeString lock;
  // This marker carries only a lock identifier, so no second line is asked for.
  if (!takeMarker(kRunFromCatia, lock, nullptr)) return S_OK;
  setEnvironmentValue(_ENVCteIS_RUN_FROM_CATIA, static_cast<unsigned char>(1));
  if (!lock.IsNull()) process->setLockIdentifier(UTILConversion::stringToInt(lock));
  return S_OK;
}

// ---------------------------------------------------------------------------
// The host
// ---------------------------------------------------------------------------

HRESULT ENVManager::readKLIXCatiaEnvFile(CATUnicodeString items[4]) {
  // Emptied first, so that a caller never sees old values after a failure or a short file.
  for (int i = 0; i < 4; ++i) items[i] = "";
  CATUnicodeString path;
  if (FAILED(RQ3CAAEnvConfig::getInstance()->getEnvFullFilename(_CteCATIA_ENV, path))) return E_FAIL;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) return E_FAIL;

  bool blockSeen = false;
  HRESULT failure = S_OK;
  CATUnicodeString failedLine;
  CATUnicodeString line;
  while (nextLine(stream, line)) {
    if (line.Compare(kEnvBlock) == 0) continue;
    blockSeen = true;
    int read = 0;
    HRESULT rc = S_OK;
    // Up to four lines are taken, each passed through interpreterVarEnv before it is kept. The end
    // of the file also ends the block and the remaining items stay empty.
    while (read < 4 && nextLine(stream, line)) {
      rc = interpreterVarEnv(line, CATUnicodeString(), false);
      if (FAILED(rc)) break;
      items[read++] = line;
    }
    if (SUCCEEDED(rc)) {
      // A complete block (or the end of the file inside it): later lines are not read.
      fclose(stream);
      return S_OK;
    }
    // A block with a bad line is dropped as a whole, so values of two blocks are never mixed. The
    // loop goes on to look for another block, and the last failure is the one reported if none
    // succeeds.
    for (int i = 0; i < 4; ++i) items[i] = "";
    failure = rc;
    failedLine = line;
  }
  fclose(stream);
  // A file without a block shows a message but returns S_OK with four empty items.
  if (!blockSeen) {
    RQ3CAAIHMMessageDialog::showError(1, kMsgUndefined, "");
    return S_OK;
  }
  RQ3CAAIHMMessageDialog::showError(1, kMsgUndefined, failedLine.CastToCharPtr());
  return failure;
}

HRESULT ENVManager::setDefaultValuesCATIAEnv() {
  const CATUnicodeString context = operationContext("setDefaultValuesCATIAEnv");
  CATUnicodeString items[4];
  if (FAILED(readKLIXCatiaEnvFile(items))) {
    writeError(context, 6001, "readKLIXCatiaEnvFile");
    return E_FAIL;
  }
  // First guesses, which initializeCATIAEnv overwrites wherever the running host gives better
  // values. The file's lines stand in the order release number, directory, environment file,
  // environment directory: a first line of 28 is stored as "R28".
  setEnvironmentValue(_ENVCteCATIA_VERSION, CATUnicodeString("V5"));
  setEnvironmentValue(_ENVCteCATIA_RELEASE, CATUnicodeString("R") + items[0]);
  setEnvironmentValue(_ENVCteCATIA_SERVICE_PACK, CATUnicodeString("SP2"));
  setEnvironmentValue(_ENVCteCATIA_DIRECTORY, items[1]);
  setEnvironmentValue(_ENVCteCATIA_OS, CATUnicodeString(_CteWIN_B64));
  setEnvironmentValue(_ENVCteCATIA_ENV_DIRECTORY, items[3]);
  setEnvironmentValue(_ENVCteCATIA_ENV_FILE, items[2]);
  return S_OK;
}

HRESULT ENVManager::getCatiaSystemConfigurationAndExecDirectory(CATUnicodeString& execDirectory,
                                                                SystemConfiguration*& configuration) {
  const CATUnicodeString context = operationContext("getCatiaSystemConfigurationAndExecDirectory");
  execDirectory = "";
  configuration = nullptr;
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  if (!frame) {
    writeError(context, 6001, "CATApplicationFrame");
    return E_FAIL;
  }
  CATIAApplication* application = nullptr;
  if (FAILED(frame->QueryInterface(IID_CATIAApplication, reinterpret_cast<void**>(&application))) ||
      !application) {
    writeError(context, 6001, "QueryInterface");
    return E_FAIL;
  }
  HRESULT rc = S_OK;
  BSTR fullName = nullptr;
  // The two answers are fetched independently: if one fails, the result is E_FAIL but the other is
  // still delivered. The caller therefore has to look at the outputs themselves, not only at the
  // result.
  if (SUCCEEDED(application->get_FullName(fullName))) {
    CATUnicodeString file;
    UTILFile::splitPathAndFileName(fromBSTR(fullName), execDirectory, file);
    // The string returned by the COM getter belongs to the caller and is freed once it has been
    // copied.
    SysFreeString(fullName);
  } else {
    writeError(context, 6001, "get_FullName");
    rc = E_FAIL;
  }
  if (FAILED(application->get_SystemConfiguration(configuration)) || !configuration) {
    writeError(context, 6001, "get_SystemConfiguration");
    configuration = nullptr;
    rc = E_FAIL;
  }
  // Only the application is released here. A configuration handed out carries its own reference,
  // which the caller must release.
  application->Release();
  return rc;
}

HRESULT ENVManager::initializeCATIAEnv() {
  const CATUnicodeString context = operationContext("initializeCATIAEnv");
  // The defaults must come first, because the later steps replace only the values they can
  // determine. Failures from here on are logged and the method still returns S_OK.
  if (FAILED(setDefaultValuesCATIAEnv())) writeError(context, 6001, "setDefaultValuesCATIAEnv");

  CATUnicodeString execDirectory;
  SystemConfiguration* configuration = nullptr;
  if (FAILED(getCatiaSystemConfigurationAndExecDirectory(execDirectory, configuration)))
    writeError(context, 6001, "getCatiaSystemConfigurationAndExecDirectory");

  // -1 stands for unknown. The values are set again after a failure, in case the call had filled
  // some of them.
  CATIALevelInfo level{-1, -1, -1};
  if (FAILED(CATGetCATIALevelInfo(&level))) {
    writeError(context, 6001, "CATGetCATIALevelInfo");
    level = CATIALevelInfo{-1, -1, -1};
  }

  // The level first; the system configuration where the level does not tell.
  struct Part {
    const CATUnicodeString& key;
    int number;
    const char* prefix;
    HRESULT (SystemConfiguration::*get)(CATLONG&);
  };
  const Part parts[] = {
      {_ENVCteCATIA_VERSION, level.version, "V", &SystemConfiguration::get_Version},
      {_ENVCteCATIA_RELEASE, level.release, "R", &SystemConfiguration::get_Release},
      {_ENVCteCATIA_SERVICE_PACK, level.servicePack, "SP", &SystemConfiguration::get_ServicePack},
  };
  // A release of 28 from the level gives "R28". If the level says -1, the configuration is asked
  // through the member pointer of the row; if that gives nothing either, the number stays empty
  // and the default in the map remains.
  for (const Part& part : parts) {
    CATUnicodeString number;
    if (part.number != -1) {
      number.BuildFromNum(part.number, "%d");
    } else if (configuration) {
      CATLONG value = 0;
      if (SUCCEEDED((configuration->*part.get)(value))) number.BuildFromNum(static_cast<long>(value), "%ld");
    }
    if (!number.IsNull()) setEnvironmentValue(part.key, CATUnicodeString(part.prefix) + number);
  }

  if (!execDirectory.IsNull()) setEnvironmentValue(_ENVCteCATIA_DIRECTORY, execDirectory);

  CATUnicodeString os;
  if (configuration) {
    BSTR text = nullptr;
    if (SUCCEEDED(configuration->get_OperatingSystem(text))) {
      os = fromBSTR(text);
      SysFreeString(text);
    }
  }
  // When the configuration does not tell the system, it is looked for in the path of the
  // executables, the 64-bit name first. If neither name is found, the value stored earlier stays.
  if (os.IsNull()) {
    const CATUnicodeString where = execDirectory + "\\";
    if (where.SearchSubString(_CteWIN_B64) >= 0)
      os = _CteWIN_B64;
    else if (where.SearchSubString(_CteINTEL_A) >= 0)
      os = _CteINTEL_A;
  }
  if (!os.IsNull()) setEnvironmentValue(_ENVCteCATIA_OS, os);
  // Balances the reference handed out by getCatiaSystemConfigurationAndExecDirectory, after its
  // last use.
  if (configuration) configuration->Release();

  CATUnicodeString envFile;
  // The host's own environment file replaces the default pair. A file C:\env\V5.txt is stored as
  // its directory and the name V5, without the extension.
  if (CATGetEnvValue("CATEnvName", envFile) == CATLibSuccess && !envFile.IsNull()) {
    CATUnicodeString directory, name, withoutExtension;
    UTILFile::splitPathAndFileName(envFile, directory, name);
    UTILFile::getFileNameWithoutExtension(name, withoutExtension);
    setEnvironmentValue(_ENVCteCATIA_ENV_DIRECTORY, directory);
    setEnvironmentValue(_ENVCteCATIA_ENV_FILE, withoutExtension);
  }

  setCATIAIsUsingDLName();
  setEnvironmentValue(_ENVCteIS_DEBUG_MODE_ENABLE,
                      static_cast<unsigned char>(RQ3CAADebugOptions::getDebugModeValue() ? 1 : 0));
  setCacheDirectories();
  return S_OK;
}

// ---------------------------------------------------------------------------
// The companion
// ---------------------------------------------------------------------------

HRESULT ENVManager::init_socket() {
  // An existing socket object is kept. The repeated call is logged but returns S_OK, so a caller
  // can go on with the object at hand.
  if (_p_corvane) {
    writeError(operationContext("init_socket"), 6002, "_p_corvane");
    return S_OK;
  }
  const int port = getSocketPort();
  if (port == -1) {
    writeError(operationContext("init_socket"), 6001, "getSocketPort");
    return E_FAIL;
  }
  _p_corvane = SOCKManager::getInstance(port);
  return _p_corvane ? S_OK : E_FAIL;
}

HRESULT ENVManager::free_socket() {
  delete _p_corvane;
  // The other methods test this pointer before they use it, so it must not keep the address of the
  // deleted object.
  _p_corvane = nullptr;
  return S_OK;
}

HRESULT ENVManager::initializeCorvane(int commandId, long lockId, int noLock) {
  const char* const context = "initializeCorvane";
  const CATUnicodeString os = getCatiaOperatingSystem();
  // Both known Windows systems are stored under the one name _CteWIN32; another system, or none,
  // is stored as an empty text.
  setEnvironmentValue(_ENVCteKLIX_OS,
                      os == _CteINTEL_A || os == _CteWIN_B64 ? _CteWIN32 : CATUnicodeString());
  HRESULT rc = init_socket();
  if (FAILED(rc)) {
    writeError(context, 6001, "init_socket");
    return rc;
  }
  // These cases need the socket object but not a running gateway, so nothing is connected or
  // started. For a command run from a marker, the companion that wrote it is already there.
  if (commandId == kCommandDocumentation || commandId == kCommandRefreshDocumentInCatalog || noLock ||
      isRunFromCor() || isRunFromCatia())
    return rc;

  PROCManager* process = PROCManager::getInstance();
  // A command that can work alone does not start the gateway when no companion answers. The
  // special identifier left in the process state is picked up by load, so that no lock is awaited
  // and the preference file is normally skipped.
  if (process->canExecuteWithoutCor() && !_p_corvane->connectClientToServer()) {
    process->setLockIdentifier(kLockNothing);
    return S_OK;
  }
  rc = startAndConnectGateway(1);
  // A busy companion ends the start-up before a lock is asked for. A command that only reports
  // what is running is let through, since it makes sense while another one holds the companion.
  if (SUCCEEDED(rc) && lockId != kLockRunningReportOnly && _p_corvane->isCorvaneBusy()) {
    RQ3CAAIHMMessageDialog::showError(0, kMsgCompanionBusy);
    writeError(context, 6001, "startAndConnectGateway");
    rc = E_FAIL;
  }
  return rc;
}

HRESULT ENVManager::startAndConnectGateway(int waitMode) {
  if (!_p_corvane) return E_FAIL;
  if (_p_corvane->connectClientToServer()) return S_OK;

  // The whole path is put in quotes, because an installation directory may contain spaces and
  // would otherwise be split into arguments.
  const CATUnicodeString command = CATUnicodeString("\"") + getEnvironmentValue(_ENVCteKLIXV5_DIR) + "\\" +
                                   _CteFOLDER_KPRLESS + "\\" + _CteSTART_KPRLESS_SERVER + _CteDOT_BAT + "\"";
  if (FAILED(UTILThreads::createProcess(command, true, false, nullptr))) {
    RQ3CAAIHMMessageDialog::showError(1, kMsgGatewayNotStarted, "");
    writeError(operationContext("startAndConnectGateway"), 6001, "StartKprlessServer");
    return E_FAIL;
  }
  // With another wait mode the method returns as soon as the process is created, without knowing
  // whether the gateway answers.
  if (waitMode != 1 || _p_corvane->connectClientToServer()) return S_OK;

  // The host does not respond while the gateway is awaited.
  LONG start = 0;
  UTILTime::getTimestamp(start);
  const int wait = getVarEnvLoginWait();
  while (true) {
    // The time is taken before the pause, so the last attempt can come about one pause after the
    // limit. Once the limit is passed, the loop still pauses once and then leaves without another
    // attempt.
    LONG now = 0;
    UTILTime::getTimestamp(now);
    Sleep(kGatewayPauseMs);
    if (now - start > wait) break;
    if (_p_corvane->connectClientToServer()) return S_OK;
  }
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMsgGatewayNotAnswering, kMsgGatewayWaitOver);
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kMsgGatewayNotAnswering, false);
  return E_FAIL;
}

// ---------------------------------------------------------------------------
// The preference file
// ---------------------------------------------------------------------------

HRESULT ENVManager::readKlixPreferencesXML(long lockId) {
  const CATUnicodeString path = getTempDirectory() + _CteKLIX_PREFERENCES_XML;
  const bool fromCatuii = isLoadFromCatuii() != 0;
  // Without a companion there is no preference file to expect, unless the load comes from Catuii.
  if (lockId == kLockNothing && !fromCatuii) return S_OK;
  // An existing file is read in any case. A missing one is skipped, except when the process needs
  // the preferences and does not come from Catuii: the read is then tried on purpose, so that its
  // failure reaches the user and the caller.
  if (UTILFile::existingFile(path) || (PROCManager::getInstance()->isNeedKlixPreferences() && !fromCatuii)) {
    HRESULT rc = readPropertiesFileXml(path, _CteXML_KLIX_PREFERENCES_BEGIN, _CteXML_KLIX_PREFERENCES_END);
    if (FAILED(rc)) {
      writeError(operationContext("readKlixPreferencesXML"), 6001, "readPropertiesFileXml");
      return rc;
    }
  }
  return S_OK;
}

HRESULT ENVManager::readPropertiesFileXml(const CATUnicodeString& path, const CATUnicodeString& rootTag,
                                          const CATUnicodeString& closingRootTag) {
  const char* const context = "readPropertiesFileXml";
  // The root tag passed in decides how the file is treated: only the preferences are stored in the
  // map and reported as unreadable. The root line in the file itself is not compared with it.
  const bool preferences = rootTag == _CteXML_KLIX_PREFERENCES_BEGIN;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  CATUnicodeString first, root, line;
  // The user is told which file of the PDM side could not be read.
  auto unreadable = [&] {
    if (preferences) RQ3CAAIHMMessageDialog::showError(1, kMsgPreferencesUnreadable, path.CastToCharPtr());
  };
  // At least three lines are needed: two that are passed over and the first line of the content.
  // The tests run from left to right, so nothing is read from a stream that did not open.
  if (!stream || !nextLine(stream, first) || !nextLine(stream, root) || !nextLine(stream, line)) {
    if (stream) fclose(stream);
    unreadable();
    writeError(context, 6001, "fopen");
    return E_FAIL;
  }

  // A definition without its end leaves the preference file unreadable (no
  // variable is wrong); a value that cannot be kept names its key.
  auto fail = [&](const CATUnicodeString& key, bool unterminated) {
    fclose(stream);
    if (unterminated && preferences)
      unreadable();
    else
      RQ3CAAIHMMessageDialog::showError(1, kMsgUndefined, key.CastToCharPtr());
    return E_FAIL;
  };

  bool more = true;
  // The closing root tag ends the reading, but the end of the file between two definitions is
  // accepted as well.
  while (more && line != closingRootTag) {
    UTILString::cleanReadLine(line);
    if (line.IsNull()) {
      more = nextLine(stream, line);
      continue;
    }
    // The key stands between the line's first "<" and the next ">".
    CATUnicodeString key, rest;
    // For <A>x</A>, open is 0 and close is 2, which gives the key A and the rest x</A>. The
    // closing tag </A> is then found at position 1 of the rest, leaving the value x.
    const int open = line.SearchSubString("<");
    const int close = open < 0 ? -1 : line.SearchSubString(">", open + 1);
    if (close >= 0) {
      key = line.SubString(open + 1, close - open - 1);
      rest = line.SubString(close + 1, line.GetLengthInChar() - close - 1);
    }
    const CATUnicodeString closingTag = CATUnicodeString("</") + key + ">";

    TYPVectorCATUnicodeString values;
    // A definition may run over several lines, each giving one value. With <K>, a and b</K> on
    // three lines, the first rest is empty and adds nothing, then a and b are kept. Blank parts
    // are dropped, and the line with the closing tag ends the loop.
    while (true) {
      CATUnicodeString value = rest;
      const int end = rest.SearchSubString(closingTag);
      if (end >= 0) value = rest.SubString(0, end);
      if (!value.IsNull() && !isBlank(value)) values.push_back(deleteDoubleBackSlash(value));
      if (end >= 0) break;
      CATUnicodeString next;
      do {
        // The closing root tag inside a definition means that its own end is missing, just as the
        // end of the file does; reading on would take the tag for a value.
        if (!nextLine(stream, next) || next == closingRootTag) return fail(key, true);
        UTILString::cleanReadLine(next);
      } while (next.IsNull());
      rest = next;
    }

    if (preferences) {
      HRESULT stored = S_OK;
      // A single value is stored as a text; none or several are stored as a list, so an empty
      // definition gives an empty list. A list the map already holds under this key is kept and
      // the one from the file is dropped.
      if (values.size() == 1)
        stored = setEnvironmentValue(key, values[0]);
      else if (!_p_internal_map || !_p_internal_map->find(key, kListClass))
        stored = setEnvironmentValue(key, values);
      if (FAILED(stored)) return fail(key, false);
    }
    // The next definition is looked for on a new line, so text after a closing tag on the same
    // line is not read.
    more = nextLine(stream, line);
  }
  fclose(stream);
  return S_OK;
}
