// The scripting object's methods of host settings, message texts, the
// session's identity and time, the screen lock, file dates and paths, folder
// deletion, the debug switches and the installation configuration. Most of
// them only convert their arguments and call one service.
#include <algorithm>
#include <vector>

#include "CATMsgCatalog.h"
#include "CATScriptUtilities.h"
#include "CATSettingRepository.h"
#include "CATString.h"
#include "ENVManager.h"
#include "ENVManagerCATSetting.h"
#include "JNLManager.h"
#include "RQ3CAACATScriptFolderGuard.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3ECAACATScriptFactory.h"
#include "UTILDLName.h"
#include "UTILFile.h"
#include "UTILTime.h"

using Op = RQ3CAACATScriptOperation;

namespace {

// 0 when the first active locator of a "DocLocators" text is the current
// folder's, else 1. The first field names no locator; each further one is
// "<name>:<state>", "1" for active; an empty field ends the list.
int currentDirLocatorFirst(const CATUnicodeString& locators) {
  // The text is copied into a std::string first, so the splitting below works on bytes it owns.
  // "x;Foo:0;File_CurrentDir:1;Bar:1" gives 0, because Foo is passed over as inactive; with
  // "Foo:1" in its place the answer is 1.
  const std::string text = locators.CastToCharPtr();
  std::vector<std::string> fields;
  size_t start = 0;
  // The loop takes the fields that end in a semicolon; the rest after the last one is added below,
  // even when empty. There is thus at least one field, and an empty text leaves nothing for the
  // loop from index 1, so the result is 1.
  for (size_t end; (end = text.find(';', start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  fields.push_back(text.substr(start));
  for (size_t i = 1; i < fields.size(); ++i) {
    const std::string& field = fields[i];
    if (field.empty()) return 1;
    // The last colon splits the field, so a name may itself hold colons. Without a colon the whole
    // field is the name (substr up to npos) and the locator counts as inactive.
    const size_t colon = field.rfind(':');
    CATUnicodeString name(field.substr(0, colon).c_str());
    const bool active = colon != std::string::npos && field.substr(colon + 1) == "1";
    name.ToUpper();
    // The name is compared in capitals, so its case in the setting does not matter. The current
    // folder's locator settles the answer even when inactive; any other inactive locator is passed
    // over.
    if (name == CATUnicodeString("FILE_CURRENTDIR")) return active ? 0 : 1;
    if (active) return 1;
  }
  return 1;
}

// Deletes the folder with all it holds, unless it is one the user or the
// installation cannot lose: then the refusal is reported and E_FAIL returned.
HRESULT deleteFolder(const Op& op, const CATUnicodeString& folder) {
  // E_ACCESSDENIED stands for the refusal here. Any other code, success or failure, goes back
  // unchanged and without a journal entry from this function.
  const HRESULT rc = rq3script::deleteUnlessProtected(folder);
  if (rc != E_ACCESSDENIED) return rc;
  JNLManager::getInstance()->writeMsg(
      "Delete folder [%s] refused: a root, the user's home, the installation folder, the working folder or "
      "a folder holding one",
      folder.CastToCharPtr());
  // The refusal is also recorded on the caller's operation, which is why op is passed in. The
  // script gets E_FAIL, not the guard's own code.
  op.fail(Op::kCallFailed, CATUnicodeString("deleteDirectoryAndContents(") + folder + ")");
  return E_FAIL;
}

// The first `count` texts of a script's array (fewer when it holds fewer).
CATListValCATUnicodeString firstTexts(const CATSafeArrayVariant& array, int count) {
  CATListValCATUnicodeString all;
  CATListValCATUnicodeString out;
  Op::texts(array, all);
  // CATIA lists count from 1. A count of 0 or less never enters the loop and gives an empty list;
  // a count of 5 for an array of 3 texts gives 3.
  for (int i = 1; i <= std::min(count, all.Size()); ++i) out.Append(all[i]);
  return out;
}

// A text of the installation configuration for the script: the read's code,
// an empty text when it gives none, E_FAIL without a configuration.
HRESULT configurationText(HRESULT (RQ3CAAEnvConfig::*read)(const CATUnicodeString&, CATUnicodeString&),
                          const CATBSTR& key, CATBSTR& out) {
  // The value starts empty and is handed out on each path, so the script's output is set even when
  // there is no configuration or the read fails.
  CATUnicodeString value;
  RQ3CAAEnvConfig* configuration = RQ3CAAEnvConfig::getInstance();
  const HRESULT rc =
      configuration ? (configuration->*read)(RQ3CAACATScriptOperation::text(key), value) : E_FAIL;
  RQ3CAACATScriptOperation::setText(out, value);
  return rc;
}

}  // namespace

// ---- Host settings ---------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::isCurrentDirDocLocatorFirst(double& oResult) {
  // 1 is the answer for whatever cannot be read, so a script takes the current folder as first
  // only when the setting says so.
  oResult = 1;
  CATString locators;
  unsigned char found = 0;
  const long read = ENVManagerCATSetting::readSetting(CATSettingRepository::GetRepository("SymbolicLinks"),
                                                      "DocLocators", found, &locators);
  // A setting that is found but not read as exactly one value keeps the 1 set above. One that is
  // not found goes on to the parse, where a text left empty gives 1 too.
  if (found && read != 1) return S_OK;
  oResult = currentDirLocatorFirst(CATUnicodeString(locators.CastToCharPtr()));
  return S_OK;
}

// Only the value 2 gives 1; other values, and a setting that is not found, give 0. The read's code
// becomes the method's: a read of 1 comes back as 1, a success code other than S_OK, so callers
// must test with SUCCEEDED and not compare with S_OK.
HRESULT RQ3ECAACATScriptFactory::getKipCaseSetting(double& oResult) {
  oResult = 0;
  CATSettingRepository* repository = CATSettingRepository::GetRepository("DocEnv");
  if (!repository) return E_FAIL;
  int value = 0;
  unsigned char found = 0;
  const long read = ENVManagerCATSetting::readSetting(repository, "La_case_de_kip", found, &value, 1);
  if (!found) return S_OK;
  if (read > 0) oResult = value == 2 ? 1 : 0;
  return static_cast<HRESULT>(read);
}

// Reduces the stored number to a yes or no: 1 and above give 1, while 0 and negative values give
// 0. After a failed read the result stays 0 and the failure code goes back.
HRESULT RQ3ECAACATScriptFactory::getCATIAPNManualInputValue(double& oResult) {
  oResult = 0;
  ENVManager* environment = ENVManager::getInstance();
  if (!environment) return E_FAIL;
  int value = 0;
  const HRESULT rc = environment->readCATIAPNManualInputValue(&value);
  if (SUCCEEDED(rc)) oResult = value >= 1 ? 1 : 0;
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::isTreeGraphOnlyOff(CAT_VARIANT_BOOL& oOff) {
  oOff = Op::flagOut(false);
  CATSettingRepository* repository = CATSettingRepository::GetRepository("VisuCustomize");
  if (!repository) return E_FAIL;
  // Starts at 1, the "on" value, so that a read that leaves it untouched cannot be taken for
  // "off".
  int value = 1;
  unsigned char found = 0;
  const long read = ENVManagerCATSetting::readSetting(repository, "TreeGraphOnly", found, &value, 1);
  // "Off" needs all three: the setting found, one value read, and that value 0. A failed read
  // therefore gives false with S_OK; only a missing repository gives E_FAIL.
  oOff = Op::flagOut(found && read == 1 && value == 0);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::activateCATSettingDoNotActivateDefaultShapeOnOpen(
    CAT_VARIANT_BOOL& oChanged) {
  Op op("activateCATSettingDoNotActivateDefaultShapeOnOpen");
  oChanged = Op::flagOut(false);
  ENVManager* environment = ENVManager::getInstance();
  if (!environment) return E_FAIL;
  unsigned char changed = 0;
  // op.checked sees the call's code under the given name before the method turns a failure into
  // S_OK below. The script thus goes on after a failure and learns from oChanged alone whether the
  // setting was changed.
  const HRESULT rc = op.checked(environment->activateCATSettingDoNotActivateDefaultShapeOnOpen(changed),
                                "ENVManager::activateCATSettingDoNotActivateDefaultShapeOnOpen");
  oChanged = Op::flagOut(changed != 0);
  return FAILED(rc) ? S_OK : rc;
}

// Counterpart of the activation above. Unlike there, a failure code reaches the script.
HRESULT RQ3ECAACATScriptFactory::restoreCATSettingDoNotActivateDefaultShapeOnOpen() {
  ENVManager* environment = ENVManager::getInstance();
  return environment ? environment->restoreCATSettingDoNotActivateDefaultShapeOnOpen() : E_FAIL;
}

HRESULT RQ3ECAACATScriptFactory::getCATIAExportSheetsDxfSetting(double& oResult) {
  oResult = 1;
  ENVManager* environment = ENVManager::getInstance();
  if (!environment) return S_OK;
  // The read comes before the getter, which supplies the value. Its failure does not stop the
  // method: the getter's value is still handed out, with S_OK. Without an environment the answer
  // is 1.
  const HRESULT rc = environment->readCATIAExportSheetsDxfSetting();
  oResult = environment->getCATIAExportSheetsDxfSetting() ? 1 : 0;
  return FAILED(rc) ? S_OK : rc;
}

HRESULT RQ3ECAACATScriptFactory::setIsLoadFromCatuii(CAT_VARIANT_BOOL iFlag) {
  ENVManager* environment = ENVManager::getInstance();
  if (!environment) return E_FAIL;
  // The script's boolean is reduced to exactly 1 or 0 before it goes to the environment as a byte.
  const unsigned char flag = Op::flag(iFlag) ? 1 : 0;
  return environment->setIsLoadFromCatuii(flag);
}

HRESULT RQ3ECAACATScriptFactory::isCATIAUsingDLName(CAT_VARIANT_BOOL& oUsing) {
  ENVManager* environment = ENVManager::getInstance();
  // A missing environment counts as "not using DL names" and is no error.
  oUsing = Op::flagOut(environment && environment->getCATIAIsUsingDLName());
  return S_OK;
}

// ---- Texts of the message catalogues -----------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::getMessageLanguage(CATBSTR& oLanguage) {
  CATUnicodeString language;
  // A failed call and an empty answer both fall back to English, so the script does not get an
  // empty language.
  if (FAILED(RQ3CAAIHMMessageDialog::getCurrentLocalization(language)) || language.IsNull()) language = "en";
  Op::setText(oLanguage, language);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getMessageTitle(CATBSTR& oTitle) {
  CATUnicodeString title;
  // The call's code is dropped: the script gets whatever title was set, empty if none, with S_OK.
  // getDialogTitle is the variant that reports a failure.
  RQ3CAAIHMMessageDialog::getTitle(title, 0);
  Op::setText(oTitle, title);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getDialogTitle(short iKind, CATBSTR& oTitle) {
  CATUnicodeString title;
  const HRESULT rc = RQ3CAAIHMMessageDialog::getTitle(title, iKind);
  // Text left by a failed call is cleared, so a failure goes out with an empty title. Whatever the
  // failure code was, the script sees E_FAIL.
  if (FAILED(rc)) title = CATUnicodeString();
  Op::setText(oTitle, title);
  return FAILED(rc) ? E_FAIL : S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getMessage(CATLONG iNumber, const CATSafeArrayVariant& iArguments,
                                            CATLONG iCount, CATBSTR& oText) {
  CATUnicodeString text;
  // With a count of 0 or less the script's array is not looked at, so its content does not matter
  // then.
  if (iCount <= 0) {
    text = RQ3CAAIHMMessageDialog::getMessage(iNumber, nullptr, 0);
  } else {
    const CATListValCATUnicodeString list = firstTexts(iArguments, iCount);
    std::vector<CATUnicodeString> arguments;
    for (int i = 1; i <= list.Size(); ++i) arguments.push_back(list[i]);
    // The message call wants one contiguous block, hence the copy from the list into a vector. The
    // number passed is that of the texts really found, not iCount, so a count larger than the
    // array cannot make the call read past the end.
    text = RQ3CAAIHMMessageDialog::getMessage(iNumber, arguments.data(), static_cast<int>(arguments.size()));
  }
  Op::setText(oText, text);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::buildNLSMessage(const CATBSTR& iCatalog, const CATBSTR& iKey,
                                                 CATBSTR& oText) {
  const CATString catalog(Op::text(iCatalog).CastToCharPtr());
  const CATString key(Op::text(iKey).CastToCharPtr());
  // The message is built without parameters; the last argument is the default text, here an empty
  // one.
  Op::setText(oText, CATMsgCatalog::BuildMessage(catalog, key, nullptr, 0, CATUnicodeString()));
  return S_OK;
}

// ---- The session's identity and time, the screen -----------------------------------------

HRESULT RQ3ECAACATScriptFactory::getCATIA_UUID(CATBSTR& oUuid) {
  RQ3CAAToolsCommon tools;
  Op::setText(oUuid, tools.getCATIA_UUID());
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getTimestamp(CATLONG& oTime) {
  oTime = 0;
  // The time is fetched into a LONG, the type the call takes by reference, and then converted to
  // the script's type.
  LONG seconds = 0;
  UTILTime::getTimestamp(seconds);
  oTime = seconds;
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::lockScreen() {
  // Locking an already locked screen is a success without a second lock, so calls of this method
  // do not nest.
  if (CATScriptUtilities::IsScreenLocked()) return S_OK;
  return CATScriptUtilities::LockScreen();
}

HRESULT RQ3ECAACATScriptFactory::unlockScreen() { return CATScriptUtilities::UnlockScreen(FALSE); }

// ---- File dates and paths ----------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::getFileLastModifiedDate(const CATBSTR& iFile, double& oTime) {
  Op op("getFileLastModifiedDate", Op::kJournalled);
  // The converted path is a temporary that lives until the end of this statement. Its character
  // pointer is valid for the call but must not be kept in a variable.
  oTime = UTILFile::getLastModificationDateOnFile(Op::text(iFile).CastToCharPtr());
  return op.end(S_OK);
}

HRESULT RQ3ECAACATScriptFactory::getLastModifiedDate(const CATBSTR& iFile, CATBSTR& oDate) {
  CATUnicodeString date;
  const HRESULT rc = UTILFile::getLastModifiedDate(Op::text(iFile), date);
  // A failed read hands out an empty date along with its failure code, not a partly written text.
  if (FAILED(rc)) date = CATUnicodeString();
  Op::setText(oDate, date);
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::setLastModifiedDate(const CATBSTR& iFile, const CATBSTR& iDate) {
  return UTILFile::setLastModifiedDate(Op::text(iFile), Op::text(iDate));
}

HRESULT RQ3ECAACATScriptFactory::compareFileTime(const CATBSTR& iFile, const CATBSTR& iTime,
                                                 CAT_VARIANT_BOOL& oSame) {
  // Only a comparison result of 0 counts as the same time; any other value gives false.
  oSame = Op::flagOut(UTILTime::compareFileTime(Op::text(iFile), Op::text(iTime).CastToCharPtr()) == 0);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getLongPath(CATBSTR& ioPath) {
  // The parameter is both input and output: it is copied before the output is written. The call's
  // code is dropped, so a path the call leaves alone comes back as it was given.
  CATUnicodeString path = Op::text(ioPath);
  UTILFile::getLongPath(path);
  Op::setText(ioPath, path);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getRealPathFromMappedDrive(const CATBSTR& iPath, CATBSTR& oPath) {
  // The only method journalled under its bare name.
  EMHOperation op(CATUnicodeString(), "getRealPathFromMappedDrive", EMHOperation::kNoResult);
  const CATUnicodeString path = Op::text(iPath);
  CATUnicodeString share;
  const HRESULT rc = UTILFile::getRealPathFromMappedDrive(path, share);
  // A path that cannot be resolved is no error for the script: it gets its own path back, with
  // S_OK.
  Op::setText(oPath, FAILED(rc) ? path : share);
  return op.end(FAILED(rc) ? S_OK : rc);
}

HRESULT RQ3ECAACATScriptFactory::getPhysicalPathFromDLName(const CATBSTR& iPath, CATBSTR& oPath) {
  const CATUnicodeString path = Op::text(iPath);
  CATUnicodeString physical;
  ENVManager* environment = ENVManager::getInstance();
  // The session's DL name setting chooses the way: with it on, the path is cleaned and resolved as
  // a DL name; with it off or no environment, it is treated as a path on a mapped drive.
  if (environment && environment->getCATIAIsUsingDLName()) {
    CATUnicodeString clean = path;
    UTILDLName::cleanUpDLName(clean);
    // When the DL name gives no folder, the cleaned path is the answer, not the text the script
    // passed. The other branch falls back to the unchanged path.
    if (FAILED(UTILDLName::getDLName(clean, physical)) || physical.IsNull()) physical = clean;
  } else if (FAILED(UTILFile::getRealPathFromMappedDrive(path, physical))) {
    physical = path;
  }
  Op::setText(oPath, physical);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::readableFolder(const CATBSTR& iFolder, CAT_VARIANT_BOOL& oReadable) {
  oReadable = Op::flagOut(UTILFile::readableFolder(Op::text(iFolder)));
  return S_OK;
}

// ---- Folder deletion ----------------------------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::deleteDirectory(const CATBSTR& iFolder) {
  Op op("deleteDirectory");
  const CATUnicodeString folder = Op::text(iFolder);
  // An empty name is nothing to delete and counts as success, so it does not reach the deletion.
  if (folder.IsNull()) return S_OK;
  return deleteFolder(op, folder);
}

HRESULT RQ3ECAACATScriptFactory::deleteFolders(const CATSafeArrayVariant& iFolders, double iCount,
                                               const CATSafeArrayVariant& iKeptFolders, double iKeptCount) {
  Op op("deleteFolders");
  // Both counts arrive as doubles and are made integers here. They limit how much of each array is
  // read; the arrays may hold fewer texts.
  const CATListValCATUnicodeString folders = firstTexts(iFolders, Op::integer(iCount));
  const CATListValCATUnicodeString kept = firstTexts(iKeptFolders, Op::integer(iKeptCount));
  HRESULT rc = S_OK;
  for (int i = 1; i <= folders.Size(); ++i) {
    const CATUnicodeString& folder = folders[i];
    // Locate gives a position from 1, or 0 when the text is absent. It compares whole texts, so a
    // folder to keep must be written just as in the list to delete.
    if (folder.IsNull() || kept.Locate(folder)) continue;
    // Written before the attempt, so the journal names the folder even when the deletion is then
    // refused or fails.
    JNLManager::getInstance()->writeMsg("Delete folder [%s]\n", folder.CastToCharPtr());
    // A failure does not end the loop. The code returned is that of the last folder tried, or S_OK
    // when each one was skipped.
    rc = deleteFolder(op, folder);
  }
  return rc;
}

// ---- Debug switches and the installation configuration ------------------------------------

HRESULT RQ3ECAACATScriptFactory::isPreserveExportTmp(CAT_VARIANT_BOOL& oPreserve) {
  // Called for its effect alone: the instance is not used, and the static getter is read after it.
  // Keep this order here and in isDebugMode.
  RQ3CAADebugOptions::getInstance();
  oPreserve = Op::flagOut(RQ3CAADebugOptions::getDebugPreverseExportTmpValue() != 0);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::isDebugMode(CAT_VARIANT_BOOL& oDebug) {
  RQ3CAADebugOptions::getInstance();
  oDebug = Op::flagOut(RQ3CAADebugOptions::getDebugModeValue() != 0);
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::isValidVarEnv(CAT_VARIANT_BOOL& oValid) {
  RQ3CAAEnvConfig* configuration = RQ3CAAEnvConfig::getInstance();
  // Without a configuration the answer is false with S_OK, whereas the two text reads below give
  // E_FAIL in that case.
  oValid = Op::flagOut(configuration && configuration->isValidVarEnv());
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::getVarEnvValue(const CATBSTR& iKey, CATBSTR& oValue) {
  // The two configuration reads have the same signature, so only the member pointer differs
  // between this method and getEnvFullFilename.
  return configurationText(&RQ3CAAEnvConfig::getVarEnvValue, iKey, oValue);
}

HRESULT RQ3ECAACATScriptFactory::getEnvFullFilename(const CATBSTR& iFileKey, CATBSTR& oFullName) {
  return configurationText(&RQ3CAAEnvConfig::getEnvFullFilename, iFileKey, oFullName);
}
