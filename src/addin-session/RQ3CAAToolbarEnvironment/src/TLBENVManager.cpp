/*
 * Answers questions about the installation from two files that may lie in two folders, and keeps
 * the answers in static fields for the whole process. A question about a menu switch runs initEnv,
 * which finds the folders, lets getValues collect the raw values and applies them through
 * readSwitch. A question about the client runs readClientEnvFile, which needs initEnv first
 * because that sets the path of the client file. The Edge and Show Information flags take no part
 * in this: they hold what their setters were last given.
 */
#include "TLBENVManager.h"

#include <string>

#include "CATLib.h"
#include "WinCRT.h"
#include "WinError.h"

// Set as soon as the first reading begins, so a reading that failed is not tried again.
bool TLBENVManager::_initialised = false;
// The two menu switches go from -1 to 1 or stay at -1; both -1 and 0 would read as off.
int TLBENVManager::_qvhosted_menu = -1;
int TLBENVManager::_assyconfig_menu = -1;
// For the two client answers -1 means that the file has not been read, and it is what triggers the
// reading.
int TLBENVManager::_loader_defined = -1;
int TLBENVManager::_qvhosted_defined = -1;
bool TLBENVManager::_edge_enabled = false;
bool TLBENVManager::_show_information_visible = false;
CATUnicodeString TLBENVManager::_default_env_dir;
// Stays empty when no second folder is named or when it is the default one.
CATUnicodeString TLBENVManager::_second_env_dir;
CATUnicodeString TLBENVManager::_client_env_file;

namespace {

const char kInstallationVariable[] = "KLIXV5_DIR";
const char kEnvFolder[] = "\\env";
const char kVarFile[] = "klix_var_env.xml";
const char kClientFile[] = "client_env";
const char kQVHostedMenuKey[] = "Klix_qvhosted_menu";
const char kAssyConfigMenuKey[] = "Klix_assyconfig_menu";
const char kEnvDirKey[] = "Klix_env_dir";
const char kClientBegin[] = "<client>";
const char kLoaderProgram[] = "KlixLoader.bat";
const char kHostedClient[] = "Client_0";

// The next line (at most 511 characters) without its line feeds; false at the end.
bool readLine(FILE* file, CATUnicodeString& line) {
  // Cleared first, so that at the end of the file the caller gets an empty line and not the one
  // before.
  line = CATUnicodeString();
  char buffer[512];
  // A longer line comes back in pieces, and each piece counts as a line of its own.
  if (!std::fgets(buffer, sizeof buffer, file)) return false;
  std::string text(buffer);
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.erase(at, 1);
  line = CATUnicodeString(text.c_str());
  return true;
}

CATUnicodeString inFolder(const CATUnicodeString& folder, const CATUnicodeString& name) {
  return folder + "\\" + name;
}

bool accessible(const CATUnicodeString& path) { return CATFileAccess(path.CastToCharPtr(), 0) == 0; }

bool opensAsFolder(const CATUnicodeString& path) {
  CATDirectory folder;
  if (!CATLibSucceeded(CATOpenDirectory(path.CastToCharPtr(), &folder))) return false;
  CATCloseDirectory(&folder);
  return true;
}

bool startsWith(const CATUnicodeString& text, const char* prefix) {
  // The search gives the position of the match, so 0 means that the text begins with the prefix; a
  // match further on does not count.
  return text.SearchSubString(prefix) == 0;
}

// A switch goes on for "TRUE" in any letter case; anything else leaves it as it is.
void readSwitch(CATUnicodeString value, int& flag) {
  if (value.IsNull()) return;
  // The value is passed by copy, so the caller's string keeps its letter case.
  value.ToUpper();
  if (value == "TRUE") flag = 1;
}

}  // namespace

bool TLBENVManager::isQVHostedMenuEnabled() {
  initEnv();
  return _qvhosted_menu == 1;
}

bool TLBENVManager::isAssyConfigMenuEnabled() {
  initEnv();
  return _assyconfig_menu == 1;
}

bool TLBENVManager::isLoaderEnvDefined() {
  if (_loader_defined == -1) readClientEnvFile();
  return _loader_defined == 1;
}

bool TLBENVManager::isQuillViewEnvDefined() {
  if (_qvhosted_defined == -1) readClientEnvFile();
  return _qvhosted_defined == 1;
}

bool TLBENVManager::isEdgeEnabled() { return _edge_enabled; }

void TLBENVManager::setEdgeEnabled(bool enabled) { _edge_enabled = enabled; }

bool TLBENVManager::isShowInformationVisible() { return _show_information_visible; }

void TLBENVManager::setShowInformationVisibility(bool visible) { _show_information_visible = visible; }

HRESULT TLBENVManager::initEnv() {
  // Later calls return S_OK whatever the first one gave. After a failure the fields tell the
  // truth: the switches are still -1 and the client path is still empty.
  if (_initialised) return S_OK;
  _initialised = true;
  HRESULT rc = E_FAIL;

  CATUnicodeString installation;
  if (!CATLibSucceeded(CATGetEnvValue(kInstallationVariable, installation))) return rc;
  _default_env_dir = replaceVarEnv(installation) + kEnvFolder;
  FILE* file = win_fopen(inFolder(_default_env_dir, kVarFile).CastToCharPtr(), "r");
  if (!file) return rc;

  const CATUnicodeString keys[] = {kQVHostedMenuKey, kAssyConfigMenuKey, kEnvDirKey};
  CATUnicodeString values[3];
  bool found[3] = {false, false, false};
  rc = getValues(file, keys, values, found, 3);
  // The key may be there with an empty value; that counts as no second folder.
  if (found[2] && !values[2].IsNull()) {
    const CATUnicodeString second = replaceVarEnv(values[2]);
    if (second.Compare(_default_env_dir) == 0) {
      // Another folder than the default one: it has to be there.
      if (!opensAsFolder(second)) {
        // Leaving here drops what was already read: the switches from the default file are not
        // applied, and no client file is looked for.
        std::fclose(file);
        return E_FAIL;
      }
      _second_env_dir = second;
    }
  }
  std::fclose(file);

  if (!_second_env_dir.IsNull()) {
    const CATUnicodeString secondFile = inFolder(_second_env_dir, kVarFile);
    // The second folder need not have this file; the values of the default one then stand.
    if (accessible(secondFile)) {
      FILE* again = win_fopen(secondFile.CastToCharPtr(), "r");
      if (!again) return E_FAIL;
      bool foundAgain[2] = {false, false};
      // The same array is filled again, so the second file wins key by key: "TRUE" in the default
      // file and "FALSE" in the second leave the switch off, while a key missing from the second
      // keeps its first value. The count of 2 leaves out Klix_env_dir, so the second file cannot
      // name a third folder.
      rc = getValues(again, keys, values, foundAgain, 2);
      std::fclose(again);
    }
  }

  // Has to follow the choice of the second folder, because getEnvFile looks there first.
  _client_env_file = getEnvFile(kClientFile);
  readSwitch(values[0], _qvhosted_menu);
  readSwitch(values[1], _assyconfig_menu);
  return rc;
}

HRESULT TLBENVManager::getValues(FILE* file, const CATUnicodeString* keys, CATUnicodeString* values,
                                 bool* found, int count) {
  if (!file) return E_FAIL;
  CATUnicodeString line;
  while (readLine(file, line)) {
    const int length = line.GetLengthInChar();
    if (length < 2) continue;
    // Drops the first and the last character: "<Klix_env_dir>" has 14, and the 12 from position 1
    // on are the key. A closing "</Klix_env_dir>" leaves "/Klix_env_dir", which matches no key.
    const CATUnicodeString name = line.SubString(1, length - 2);
    for (int d = 0; d < count; ++d) {
      if (name != keys[d]) continue;
      found[d] = true;
      // Takes the value line out of the loop, so it is never tested as a key. A key on the last
      // line gets an empty value, and a key that comes twice keeps the later one.
      readLine(file, values[d]);
      break;
    }
  }
  return S_OK;
}

CATUnicodeString TLBENVManager::getEnvFile(const CATUnicodeString& name) {
  if (!_second_env_dir.IsNull() && accessible(inFolder(_second_env_dir, name)))
    return inFolder(_second_env_dir, name);
  if (!_default_env_dir.IsNull() && accessible(inFolder(_default_env_dir, name)))
    return inFolder(_default_env_dir, name);
  return CATUnicodeString();
}

void TLBENVManager::readClientEnvFile() {
  // Whatever happens, the file is read only once.
  _loader_defined = 0;
  _qvhosted_defined = 0;
  // The second test also covers an earlier initEnv that failed, since the call here would then
  // return S_OK.
  if (FAILED(initEnv()) || _client_env_file.IsNull()) return;
  FILE* file = win_fopen(_client_env_file.CastToCharPtr(), "r");
  if (!file) return;
  int lineInBlock = 0;
  bool noStartEntry = false;
  bool webAddress = false;
  CATUnicodeString line;
  while (readLine(file, line)) {
    // A new block resets what was noted about the start entry, but not the two answers: one
    // matching block anywhere in the file is enough.
    if (line == kClientBegin) {
      lineInBlock = 0;
      noStartEntry = false;
      webAddress = false;
      continue;
    }
    ++lineInBlock;
    if (lineInBlock == 1) {
      noStartEntry = line.IsNull() != 0;
      // The program may stand anywhere in the line, so a path before it or arguments after it do
      // not matter.
      if (line.SearchSubString(kLoaderProgram) >= 0) _loader_defined = 1;
      webAddress = startsWith(line, "http://") || startsWith(line, "https://");
    } else if (lineInBlock == 2 && line == kHostedClient && (noStartEntry || webAddress)) {
      _qvhosted_defined = 1;
    }
  }
  std::fclose(file);
}

CATUnicodeString TLBENVManager::replaceVarEnv(const CATUnicodeString& text) {
  CATUnicodeString result = text;
  int from = 0;
  while (true) {
    // With ROOT set to "D:\klix", "%ROOT%\env" has its signs at 0 and 5. The six characters become
    // seven, the search goes on from 7, and the result is "D:\klix\env".
    const int open = result.SearchSubString("%", from);
    if (open < 0) break;
    const int close = result.SearchSubString("%", open + 1);
    // A single "%" without a partner stays in the text.
    if (close < 0) break;
    const CATUnicodeString name = result.SubString(open + 1, close - open - 1);
    CATUnicodeString value;
    if (!name.IsNull() && CATLibSucceeded(CATGetEnvValue(name, value))) {
      result.ReplaceSubString(open, close - open + 1, value);
      // Never searched again: a value that names its own variable stays as it is.
      from = open + value.GetLengthInChar();
    } else {
      // An unset or empty name stays with both its signs, and the closing one cannot open the next
      // name: in "%A%B%" with A unset, B is not looked up.
      from = close + 1;
    }
  }
  return result;
}
