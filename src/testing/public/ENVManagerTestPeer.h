// The tests' access to the configuration manager's map and to its private
// start-up steps (ENVManager.h names it its friend): values put in as the
// start-up sequence puts them, the map looked at, the readers of the
// installation's and the companion's files run one by one. Every operation
// works on the manager of the moment (ENVManager::getInstance). Keys and values
// are texts of any of the three kinds the tests hold.
//
//   ENVManagerTestPeer::text("Klix_tmp_dir", temp);
//   ENVManagerTestPeer::flag("CATIA_cache_managed_on_save", true);
#pragma once

#include <string>
#include <vector>

#include "CATUnicodeString.h"
#include "WinTypes.h"

struct ENVManagerTestPeer {
  // A key or value: a C text, a std::string or a CATUnicodeString.
  struct Text {
    Text(const char* text) : value(text) {}
    Text(const std::string& text) : value(text.c_str()) {}
    Text(const CATUnicodeString& text) : value(text) {}
    CATUnicodeString value;
  };

  // ---- Values of the map
  static HRESULT text(const Text& key, const Text& value);
  static HRESULT flag(const Text& key, bool value);
  static HRESULT list(const Text& key, const std::vector<std::string>& values);
  static std::string get(const Text& key);
  static bool flagValue(const Text& key);
  static std::vector<std::string> listValue(const Text& key);
  // The map holds the key as a flag; as any of text, flag or list.
  static bool hasFlag(const Text& key);
  static bool hasKey(const Text& key);
  // Part numbers are entered by hand in the host ("ProductStructure"/"IdentType").
  static void partNumbersTypedIn(bool manual);

  // ---- Steps of the start-up sequence
  static void bindExternalFileTypes();
  static void setCATIAIsUsingDLName();
  static HRESULT setCacheDirectories();
  static HRESULT readCatiaEnv(CATUnicodeString items[4]);
  static HRESULT readForbiddenCharacters();
  static HRESULT readVariables();
  static HRESULT readPreferences(const CATUnicodeString& path);
  // The write-access verdicts are kept for the process; a test starts without them.
  static void forgetWriteAccess();
  static bool hasWriteAccessVerdicts();
};
