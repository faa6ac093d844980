// The installation's configuration, read once per process: the variables of
// "klix_var_env.xml" in the env folder under KLIXV5_DIR (and of the second
// configuration folder that "Klix_env_dir" may name), and the full paths of
// the other environment files. The add-in session creates the singleton and
// calls init at host start; everything else only asks it.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class TYPMapCATUnicodeStringPVoid;

class RQ3CAAEnvConfig {
 public:
  // The singleton, made on the first call (empty maps, not valid).
  static RQ3CAAEnvConfig* getInstance();
  // Destroys the singleton; the next getInstance makes a new one.
  static void removeInstance();

  // Reads the variable files and registers the environment files; 0 or E_FAIL
  // (or the failure to expand KLIXV5_DIR, when nothing at all is read).
  HRESULT init();

  // The variable files were read without a fault.
  unsigned char isValidVarEnv();
  // `value` is emptied, then set to the key's text; E_FAIL when the key has none.
  HRESULT getVarEnvValue(const CATUnicodeString& key, CATUnicodeString& value);
  // Empties the list, then appends every key of the variables in map order.
  HRESULT getAllVarEnvConfigs(CATListValCATUnicodeString& keys);
  // `path` is emptied, then set to the full path of the environment file
  // ("catia_env", "client_env", ...); E_FAIL when it was not found.
  HRESULT getEnvFullFilename(const CATUnicodeString& name, CATUnicodeString& path);
  // What the last failing read named as missing (a variable, a key).
  CATUnicodeString getMissingVarEnv();
  // The key whose value held a forbidden character.
  CATUnicodeString getVarEnvWithForbiddenChar();
  // The client list "client_env" defines the hosted web client "Client_0".
  bool QVHostedClientDefined();

  ~RQ3CAAEnvConfig();

 private:
  RQ3CAAEnvConfig();
  RQ3CAAEnvConfig(const RQ3CAAEnvConfig&) = delete;
  RQ3CAAEnvConfig& operator=(const RQ3CAAEnvConfig&) = delete;

  HRESULT initEnvFilePaths(const CATListValCATUnicodeString& folders);
  // Drops every variable but "Klix_env_dir" after a failed read.
  void keepOnlyEnvDirVariable();

  static RQ3CAAEnvConfig* _p_instance;

  unsigned char _valid_var_env;
  CATUnicodeString _missing_var_env;
  CATUnicodeString _var_env_with_forbidden_char;
  TYPMapCATUnicodeStringPVoid* _p_var_env_map;
  TYPMapCATUnicodeStringPVoid* _p_env_files_map;
};
