/*
 * Keeps one process-wide picture of the configuration in two maps, one for variables and one for
 * file paths, which init fills and the getters read. init reads the first variable file, lets a
 * second folder override it, then searches the folders for the environment files. Its result can
 * be S_OK although the variables are not valid, so callers need isValidVarEnv too.
 * QVHostedClientDefined reads its file anew at each call, through the path that init registered.
 */
#include "RQ3CAAEnvConfig.h"

#include "RQ3CAAConfigFile.h"
#include "RQ3CAAConfigValues.h"
#include "RQ3CAAConstants.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILEnvironment.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "WinCRT.h"
#include "WinError.h"

RQ3CAAEnvConfig* RQ3CAAEnvConfig::_p_instance = nullptr;

namespace {

// A missing required file makes the search return E_FAIL; a missing optional one just gets no
// entry.
struct EnvFile {
  const CATUnicodeString& name;
  bool required;
};

// In the order in which they are looked for.
const EnvFile kEnvFiles[] = {
    {_CteCATIA_ENV, true},
    {_CteCHARACTERS_LIST, true},
    {_CteIGNORE_NODES_IDENTIFIERS_TXT, false},
    {_CteREFERENCES_CATPRODUCT, true},
    {_CteSEEDPART_CAA_CATPART, true},
    {_CteSEEDPRODUCT_CAA_CATPRODUCT, true},
    {_CteKLIX_VAR_ENV_XML, true},
    {_CteCLIENT_ENV, false},
};

const char* const kHostedClientId = "Client_0";

CATUnicodeString inFolder(const CATUnicodeString& folder, const CATUnicodeString& name) {
  return folder + UTILFile::getPathSeparator() + name;
}

}  // namespace

RQ3CAAEnvConfig* RQ3CAAEnvConfig::getInstance() {
  if (!_p_instance) _p_instance = new RQ3CAAEnvConfig();
  return _p_instance;
}

// Pointers obtained earlier from getInstance dangle after this call.
void RQ3CAAEnvConfig::removeInstance() {
  delete _p_instance;
  _p_instance = nullptr;
}

// The maps exist from here on, so a getter called before init finds an empty map, not a null
// pointer.
RQ3CAAEnvConfig::RQ3CAAEnvConfig()
    : _valid_var_env(0),
      _p_var_env_map(new TYPMapCATUnicodeStringPVoid("MAP_KLIX_VAR_ENV_VALUES")),
      _p_env_files_map(new TYPMapCATUnicodeStringPVoid("MAP_ENV_FILES")) {}

RQ3CAAEnvConfig::~RQ3CAAEnvConfig() {
  for (TYPMapCATUnicodeStringPVoid* map : {_p_var_env_map, _p_env_files_map}) {
    if (!map) continue;
    // The values must be deleted while the map can still be walked, hence before Release.
    rq3config::clearValues(*map);
    map->Release();
  }
  _p_var_env_map = nullptr;
  _p_env_files_map = nullptr;
}

HRESULT RQ3CAAEnvConfig::init() {
  _missing_var_env = "";
  _var_env_with_forbidden_char = "";
  _valid_var_env = 0;

  CATUnicodeString installDir;
  HRESULT rc = UTILEnvironment::getDirPathFromVarEnv(_CteENV_KLIXV5_DIR, installDir);
  if (FAILED(rc)) return rc;
  const CATUnicodeString envFolder = inFolder(installDir, _CteFOLDER_ENV);

  CATListValCATUnicodeString noSkippedKeys;
  rc = RQ3CAAConfigFile::read(inFolder(envFolder, _CteKLIX_VAR_ENV_XML), noSkippedKeys, *_p_var_env_map,
                              _missing_var_env, _var_env_with_forbidden_char);
  CATUnicodeString secondFolder;
  if (FAILED(rc)) {
    // The variable kept here is read again below, so its folder is still searched for files after
    // a failed read.
    keepOnlyEnvDirVariable();
  } else {
    _valid_var_env = 1;
    getVarEnvValue(_CteKLIX_ENV_DIR, secondFolder);
    if (!secondFolder.IsNull() && secondFolder.Compare(envFolder) == 0) {
      // Both folder checks return S_OK before any environment file is registered; of the two, the
      // unreadable folder is the one named in _missing_var_env.
      if (!UTILFile::isAnExistingDirectory(secondFolder)) {
        _valid_var_env = 0;
        keepOnlyEnvDirVariable();
        return S_OK;
      }
      if (!UTILFile::readableFolder(secondFolder)) {
        _valid_var_env = 0;
        _missing_var_env = _CteKLIX_ENV_DIR;
        keepOnlyEnvDirVariable();
        return S_OK;
      }
      // The second folder's variables replace the first's, but it cannot name a third folder.
      const CATUnicodeString secondFile = inFolder(secondFolder, _CteKLIX_VAR_ENV_XML);
      // A second folder without a variable file is accepted, and the first file's values stand.
      if (UTILFile::existingFile(secondFile)) {
        CATListValCATUnicodeString skipped;
        skipped.Append(_CteKLIX_ENV_DIR);
        if (FAILED(RQ3CAAConfigFile::read(secondFile, skipped, *_p_var_env_map, _missing_var_env,
                                          _var_env_with_forbidden_char))) {
          // A fault in the second file costs the first file's variables too, as both were merged
          // into one map.
          _valid_var_env = 0;
          keepOnlyEnvDirVariable();
        }
      }
    }
  }

  // Also after a failed read: the files are wanted for the messages that report it.
  getVarEnvValue(_CteKLIX_ENV_DIR, secondFolder);
  CATListValCATUnicodeString folders;
  // Order decides: a file present in both folders is taken from the second folder.
  if (!secondFolder.IsNull()) folders.Append(secondFolder);
  folders.Append(envFolder);
  return initEnvFilePaths(folders);
}

void RQ3CAAEnvConfig::keepOnlyEnvDirVariable() {
  // The keys are copied first because removeValue erases from the map that the walk would be
  // using.
  CATListValCATUnicodeString keys;
  getAllVarEnvConfigs(keys);
  for (int i = 1; i <= keys.Size(); ++i)
    if (keys[i] != _CteKLIX_ENV_DIR) rq3config::removeValue(*_p_var_env_map, keys[i]);
}

HRESULT RQ3CAAEnvConfig::initEnvFilePaths(const CATListValCATUnicodeString& folders) {
  HRESULT rc = S_OK;
  // A failure is noted in rc but the loop goes on, so the remaining files still get their paths.
  for (const EnvFile& file : kEnvFiles) {
    bool found = false;
    for (int i = 1; i <= folders.Size() && !found; ++i) {
      const CATUnicodeString path = inFolder(folders[i], file.name);
      if (!UTILFile::existingFile(path)) continue;
      found = true;
      // A path registered by an earlier init stays.
      if (_p_env_files_map->find(file.name, rq3config::kTextClass)) continue;
      auto* value = new CATUnicodeString(path);
      if (!_p_env_files_map->insert(file.name, value, rq3config::kTextClass)) {
        delete value;
        rc = E_FAIL;
      }
    }
    if (!found && file.required) rc = E_FAIL;
  }
  return rc;
}

unsigned char RQ3CAAEnvConfig::isValidVarEnv() { return _valid_var_env; }

HRESULT RQ3CAAEnvConfig::getVarEnvValue(const CATUnicodeString& key, CATUnicodeString& value) {
  // The value is emptied before the lookup, so it must not be the same object as key. A key stored
  // with empty text gives S_OK, unlike an absent one.
  value = "";
  auto* text = static_cast<CATUnicodeString*>(_p_var_env_map->find(key, rq3config::kTextClass));
  if (!text) return E_FAIL;
  value = *text;
  return S_OK;
}

HRESULT RQ3CAAEnvConfig::getAllVarEnvConfigs(CATListValCATUnicodeString& keys) {
  keys.RemoveAll();
  if (!_p_var_env_map) return E_FAIL;
  for (auto it = _p_var_env_map->beginIterator(); !it.end(); it.next()) keys.Append(it.getKey());
  return S_OK;
}

HRESULT RQ3CAAEnvConfig::getEnvFullFilename(const CATUnicodeString& name, CATUnicodeString& path) {
  path = "";
  auto* text = static_cast<CATUnicodeString*>(_p_env_files_map->find(name, rq3config::kTextClass));
  if (!text) return E_FAIL;
  path = *text;
  return S_OK;
}

CATUnicodeString RQ3CAAEnvConfig::getMissingVarEnv() { return _missing_var_env; }

CATUnicodeString RQ3CAAEnvConfig::getVarEnvWithForbiddenChar() { return _var_env_with_forbidden_char; }

bool RQ3CAAEnvConfig::QVHostedClientDefined() {
  CATUnicodeString path;
  if (FAILED(getEnvFullFilename(_CteCLIENT_ENV, path))) return false;
  FILE* stream = win_fopen(path.CastToCharPtr(), "r");
  if (!stream) return false;

  // Each block: "<client>", a name, the address, the identifier. The start of
  // the file opens a block too.
  bool defined = false;
  bool webAddress = false;
  int lineInBlock = 0;
  CATUnicodeString line;
  while (!defined && rq3config::nextLine(stream, line)) {
    if (line == _CteXML_CLIENT_BEGIN) {
      lineInBlock = 0;
      webAddress = false;
      continue;
    }
    if (lineInBlock == 1)
      webAddress = line.IsNull() || UTILString::startsWith(line, _CteHTTP_PREFIX, true) ||
                   UTILString::startsWith(line, _CteHTTPS_PREFIX, true);
    else if (lineInBlock == 2 && webAddress && line == kHostedClientId)
      defined = true;
    ++lineInBlock;
  }
  fclose(stream);
  return defined;
}
