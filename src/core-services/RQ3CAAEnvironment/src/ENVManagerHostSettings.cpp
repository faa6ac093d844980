// The configuration values that come from the host's setting repositories, and
// the temporary change of "TreeGraphOnly" while documents are opened.
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "CATSettingRepository.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "ENVManagerCATSetting.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "UTILString.h"
#include "WinError.h"

namespace {

const char* const kVisuCustomize = "VisuCustomize";
const char* const kTreeGraphOnly = "TreeGraphOnly";
const char* const kDocEnv = "DocEnv";
const char* const kCurrentDocEnv = "CurrentDocEnv";
const char* const kFolderDocEnv = "CATFmuFolderDocEnv";
const char* const kDLNameDocEnv = "CATFmuDLNameDocEnv";
const char* const kCache = "CATIAV5Cache";
const char* const kLocalCacheDir = "LocalCacheDir";
const char* const kNbReleaseDir = "NbReleaseDir";
const char* const kReleaseCachePath = "ReleaseCachePath";
const char* const kDxf = "DXF";
const char* const kExportSheets = "ExportSheets";
const char* const kProductStructure = "ProductStructure";
const char* const kIdentType = "IdentType";

// "${NAME}" references replaced by the variables' values.
CATUnicodeString expandReferences(const CATString& value) {
  // The reference's opening mark goes in as two list entries, "$" and "{", and the text is changed
  // in place.
  CATUnicodeString text(value.CastToCharPtr());
  CATListValCATUnicodeString open, close;
  open.Append("$");
  open.Append("{");
  close.Append("}");
  UTILString::replaceEnvironmentVarInString(&text, open, close);
  return text;
}

}  // namespace

HRESULT ENVManager::readCATIAExportSheetsDxfSetting() {
  // The flag runs opposite to the stored value: ExportSheets at 1 gives 0, while another value, an
  // absent setting or a missing repository leaves 1. The missing repository is still reported as
  // E_FAIL.
  _export_sheets_dxf = 1;
  CATSettingRepository* repository = CATSettingRepository::GetRepository(kDxf);
  if (!repository) return E_FAIL;
  unsigned char found = 0;
  int value = 0;
  if (ENVManagerCATSetting::readSetting(repository, kExportSheets, found, &value, 1) == 1 && value == 1)
    _export_sheets_dxf = 0;
  return S_OK;
}

unsigned char ENVManager::getCATIAExportSheetsDxfSetting() { return _export_sheets_dxf; }

HRESULT ENVManager::readCATIAPNManualInputValue(int* value) {
  if (value) *value = 0;
  _catia_pn_manual_input = 0;
  CATSettingRepository* repository = CATSettingRepository::GetRepository(kProductStructure);
  if (!repository) return E_FAIL;
  unsigned char found = 0;
  // Room for two values, so that a setting holding more than one shows up as a count above 1. That
  // case is refused below with the output and the flag still at 0.
  int read[2] = {0, 0};
  long count = ENVManagerCATSetting::readSetting(repository, kIdentType, found, read, 2);
  // An absent setting is no failure: the caller gets S_OK and the value 0 set at the start.
  if (!found) return S_OK;
  if (count > 1) return E_FAIL;
  if (value) *value = read[0];
  if (read[0] == 1) _catia_pn_manual_input = 1;
  return S_OK;
}

unsigned char ENVManager::get_catia_pn_manual_input() { return _catia_pn_manual_input; }

HRESULT ENVManager::activateCATSettingDoNotActivateDefaultShapeOnOpen(unsigned char& changed) {
  // The local must be a bool: it selects the other overload, where an unsigned char would make
  // this method call itself.
  bool flag = false;
  HRESULT rc = activateCATSettingDoNotActivateDefaultShapeOnOpen(flag);
  changed = flag ? 1 : 0;
  return rc;
}

HRESULT ENVManager::activateCATSettingDoNotActivateDefaultShapeOnOpen(bool& changed) {
  changed = false;
  // A second activation before the restore does nothing and reports no change. Without this test
  // it would read the value already switched to 0 and lose the user's own.
  if (getEnvironmentFlag(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_ALREADY_ACTIVATED)) return S_OK;
  // Marked before the repository is reached. After a failure further down, backup and current are
  // both 0, so the restore writes nothing and only clears this mark.
  setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_ALREADY_ACTIVATED,
                      static_cast<unsigned char>(1));
  setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_BACKUP_VALUE, static_cast<unsigned char>(0));
  setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_CURRENT_VALUE, static_cast<unsigned char>(0));

  CATSettingRepository* repository = CATSettingRepository::GetRepository(kVisuCustomize);
  if (!repository) return E_FAIL;
  unsigned char found = 0;
  int value = 0;
  // Below 1 covers both the -1 of an absent setting and a read that delivered no value.
  if (ENVManagerCATSetting::readSetting(repository, kTreeGraphOnly, found, &value, 1) < 1) return E_FAIL;
  // In these two flags, 1 stands for TreeGraphOnly being 0. The setting is already off here, so
  // both become 1 and the restore, finding them equal, leaves the repository alone.
  if (value == 0) {
    setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_BACKUP_VALUE,
                        static_cast<unsigned char>(1));
    setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_CURRENT_VALUE,
                        static_cast<unsigned char>(1));
    return S_OK;
  }
  // The flags hold only 0 or 1, so the user's exact value is kept in this member for the restore.
  _tree_graph_only_backup = value;
  int off = 0;
  if (ENVManagerCATSetting::writeSetting(repository, kTreeGraphOnly, found, &off, 1) < 0) return E_FAIL;
  // Set only after the write succeeded: backup 0 and current 1 now differ, which is what makes the
  // restore write the old value back.
  setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_CURRENT_VALUE, static_cast<unsigned char>(1));
  changed = true;
  return S_OK;
}

// The user's own value goes back, whatever it was (not a fixed "on" value).
HRESULT ENVManager::restoreCATSettingDoNotActivateDefaultShapeOnOpen() {
  // The flags live in the map: without it nothing was changed in this command.
  if (!_p_internal_map) return S_OK;
  if (!getEnvironmentFlag(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_ALREADY_ACTIVATED)) return S_OK;
  const unsigned char backup = getEnvironmentFlag(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_BACKUP_VALUE);
  const unsigned char current = getEnvironmentFlag(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_CURRENT_VALUE);
  // With TreeGraphOnly at 1 before the activation, backup is 0 and current is 1, so 1 is written
  // back from the member. If the repository is missing or the write fails, the method returns with
  // the activation mark still set, and a later call can try again.
  if (backup != current) {
    CATSettingRepository* repository = CATSettingRepository::GetRepository(kVisuCustomize);
    if (!repository) return E_FAIL;
    unsigned char found = 0;
    int value = backup ? 0 : _tree_graph_only_backup;
    if (ENVManagerCATSetting::writeSetting(repository, kTreeGraphOnly, found, &value, 1) < 0) return E_FAIL;
    setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_CURRENT_VALUE, backup);
  }
  setEnvironmentValue(_CteDO_NOT_ACTIVATE_DEFAULT_SHAPE_ON_OPEN_ALREADY_ACTIVATED,
                      static_cast<unsigned char>(0));
  return S_OK;
}

void ENVManager::setCATIAIsUsingDLName() {
  CATSettingRepository* repository = CATSettingRepository::GetRepository(kDocEnv);
  // Without the repository nothing can be asked, and the command is treated as using DLNames.
  if (!repository) {
    setEnvironmentValue(_ENVCte_CATIA_IS_USING_DLNAME, static_cast<unsigned char>(1));
    return;
  }
  unsigned char found = 0;
  CATString environment;
  ENVManagerCATSetting::readSetting(repository, kCurrentDocEnv, found, &environment);
  // An absent setting counts as the folder environment, so the number read below decides.
  if (!found) environment = kFolderDocEnv;
  if (environment == kDLNameDocEnv) {
    setEnvironmentValue(_ENVCte_CATIA_IS_USING_DLNAME, static_cast<unsigned char>(1));
    setEnvironmentValue(_ENVCte_CATIA_IS_DLNAME_CURRENT_DOC_ENV, static_cast<unsigned char>(1));
    return;
  }
  short dlNames = 0;
  ENVManagerCATSetting::readSetting(repository, kDLNameDocEnv, found, &dlNames, 1);
  const bool folderEnvironment = environment == kFolderDocEnv || environment.IsNull();
  // The result is 0 only for a folder or empty environment whose DLName setting is 0 or absent. A
  // folder environment with that setting at 1 gives 1, and so does another environment name
  // whatever the number is.
  setEnvironmentValue(_ENVCte_CATIA_IS_USING_DLNAME,
                      static_cast<unsigned char>(!(folderEnvironment && dlNames == 0)));
}

HRESULT ENVManager::setCacheDirectories() {
  CATSettingRepository* repository = CATSettingRepository::GetRepository(kCache);
  // Cache paths are optional for the start-up: a missing repository is logged and the method still
  // returns S_OK.
  if (!repository) {
    EMHManager::getInstance()->writeMsg(_CteCLASS_NAME + "setCacheDirectories", 6001,
                                        "CATSettingRepository::GetRepository");
    return S_OK;
  }
  unsigned char found = 0;
  CATString local;
  if (ENVManagerCATSetting::readSetting(repository, kLocalCacheDir, found, &local) > 0) {
    const CATUnicodeString path = expandReferences(local);
    // A path that is empty after the expansion is not stored, so the map keeps what it had for
    // this key.
    if (!path.IsNull()) setEnvironmentValue(_ENVCteCATIA_LOCAL_CACHE_DIR_PATH, path);
  }
  unsigned int count = 0;
  if (ENVManagerCATSetting::readSetting(repository, kNbReleaseDir, found, &count, 1) == 1 && count > 0) {
    // The strings are all created before their addresses are taken; growing this vector afterwards
    // would leave the pointers dangling.
    std::vector<CATString> texts(count);
    std::vector<CATString*> pointers(count);
    for (unsigned int i = 0; i < count; ++i) pointers[i] = &texts[i];
    long read = ENVManagerCATSetting::readSetting(repository, kReleaseCachePath, found, pointers.data(),
                                                  static_cast<long>(count));
    TYPVectorCATUnicodeString directories;
    // An absent setting gives -1 and the loop does not run. The second bound keeps the index
    // inside the vector should the repository report more values than were asked for.
    for (long i = 0; i < read && i < static_cast<long>(count); ++i) {
      const CATUnicodeString path = expandReferences(texts[static_cast<size_t>(i)]);
      if (!path.IsNull()) directories.push_back(path);
    }
    // An empty list is not stored, so the key is never set to a list without directories by this
    // method.
    if (directories.size() > 0) setEnvironmentValue(_ENVCteCATIA_RELEASE_CACHE_DIR_PATH, directories);
  }
  return S_OK;
}
