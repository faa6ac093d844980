// What the toolbar, menu and contextual-menu add-ins need to know of the
// installation when the host starts, before any command runs: two menu
// switches of the configuration file "klix_var_env.xml", and whether the
// client environment file "client_env" starts the PDM loader or declares the
// hosted web client. It reads those files itself (the configuration manager of
// the commands does not exist yet), each at most once per process, on the
// first question: a change of the files needs a new host session. It also
// keeps two flags set while the host runs: whether the embedded browser can be
// used (the add-in session's answer) and whether the Show Information entry is
// shown (the information-window settings').
//
// Only the configuration file's line form counts: a line holding a key between
// angle brackets names it, and the next line is its value:
//
//   <Klix_qvhosted_menu>
//   TRUE
//   </Klix_qvhosted_menu>
//
// A block of "client_env": the line "<client>", the client's start entry
// (empty, a command line with "KlixLoader.bat", or an "http://" or "https://"
// address), the client's name ("Client_0" for the hosted web client).
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"
#include "WinTypes.h"

class TLBENVManager {
 public:
  // "TRUE" in any letter case for `Klix_qvhosted_menu`, `Klix_assyconfig_menu`.
  static bool isQVHostedMenuEnabled();
  static bool isAssyConfigMenuEnabled();
  // A block of "client_env" whose start entry runs "KlixLoader.bat".
  static bool isLoaderEnvDefined();
  // A block named "Client_0" whose start entry is empty or a web address.
  static bool isQuillViewEnvDefined();

  static bool isEdgeEnabled();
  static void setEdgeEnabled(bool enabled);
  static bool isShowInformationVisible();
  static void setShowInformationVisibility(bool visible);

 private:
  friend struct TLBENVManagerTestPeer;

  TLBENVManager& operator=(const TLBENVManager&) = delete;

  // Reads the configuration files, once: the default folder %KLIXV5_DIR%\env,
  // then the folder of `Klix_env_dir` when it is another one. E_FAIL until a
  // file was read, and for a second folder that does not open.
  static HRESULT initEnv();
  // Reads the file to its end: each key found is marked and takes the next line.
  static HRESULT getValues(FILE* file, const CATUnicodeString* keys, CATUnicodeString* values, bool* found,
                           int count);
  // The file of that name in the second folder, else in the default one; empty when in neither.
  static CATUnicodeString getEnvFile(const CATUnicodeString& name);
  static void readClientEnvFile();
  // Each %NAME% of a variable that is set replaced by its value, once: a value
  // is never searched again, so a variable that names itself cannot loop.
  static CATUnicodeString replaceVarEnv(const CATUnicodeString& text);

  static bool _initialised;
  static int _qvhosted_menu;    // 1 on; -1 before reading
  static int _assyconfig_menu;  // 1 on; -1 before reading
  static int _loader_defined;   // 1 yes, 0 no; -1 before reading
  static int _qvhosted_defined;
  static bool _edge_enabled;
  static bool _show_information_visible;
  static CATUnicodeString _default_env_dir;
  static CATUnicodeString _second_env_dir;
  static CATUnicodeString _client_env_file;
};
