// Builds the installation folder named by "KLIXV5_DIR" for a test or a stand-in
// program: the env folder with its configuration files and seed documents, the error catalogue,
// the message catalogues of the message dialogs, and the working folders that
// the variable file names. A test changes what it needs, then calls build():
//
//   rq3test::Installation install(dir());
//   install.var("Klix_socket_port", "5123").omit("env/characters_list").build();
//
// build() writes every file (the generated ones with CR LF line ends, as on
// Windows) and sets KLIXV5_DIR, TEMP, TMP and CATMsgCatalogPath; the
// variables get their old values back when the object dies.
//
// Layout under root:
//   KlixV5/                      KLIXV5_DIR
//     env/                       klix_var_env.xml, catia_env, characters_list, client_env,
//                                IgnoreNodesIdentifiers.txt and the three seed documents
//     messages/syslog/           error_codes_catia.csv
//     resources/msgcatalog/      RQ3CAAIHMMessageDialog, RQ3CAAIHMNoLocalization and
//                                RQ3CAAIHMMessageStatus (".CATNls", see CATMsgCatalog.h)
//     kprless/                     StartKprlessServer.bat, the gateway start script (when asked for)
//     bin/<os>/...                 programs of the installation (when asked for: program())
//   temp/                        TEMP, TMP and Klix_tmp_dir
//   work/files, import, export, config, reference, catalog   the other Klix_*_dir folders
//   (secondEnvDir)               a second configuration folder, only when one is named
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CompanionStandIn.h"
#include "RQ3Support.h"

namespace rq3test {

class Installation {
 public:
  explicit Installation(const std::string& root);
  // Ends a gateway companion that is still running.
  ~Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;

  // ---- The variable file "klix_var_env.xml" ----
  // Sets a key's value (a new key goes last).
  Installation& var(const std::string& key, const std::string& value);
  // The same, the key written over three lines: "<key>", the value, "</key>"
  // (the form the toolbar environment reads; the configuration reads both).
  Installation& lineVar(const std::string& key, const std::string& value);
  Installation& removeVar(const std::string& key);
  // Writes this text as the variable file instead of the generated one.
  Installation& varFile(const std::string& text);

  // ---- Other files of the env folder ----
  // Writes this text as the env file (any name, "catia_env", "client_env", ...).
  Installation& envFile(const std::string& name, const std::string& text);
  // "catia_env": an "<ENV>" block with the release number (the text after "R"),
  // the host's folder, its environment's name and its environment folder.
  Installation& catiaEnv(const std::string& release, const std::string& catiaDir, const std::string& envName,
                         const std::string& envDir);
  // "characters_list": its first line.
  Installation& forbiddenCharacters(const std::string& line);
  // "client_env" with the hosted web client's block ("Client_0" at that address).
  Installation& hostedWebClient(const std::string& address);

  // ---- The second configuration folder ("Klix_env_dir") ----
  // Names the folder in the variable file; build() creates it (unless
  // noFolder("Klix_env_dir")) and writes its files.
  Installation& secondEnvDir(const std::string& folder);
  // Sets a key of the folder's own variable file (a new key goes last); the
  // file is written when a key is set and no raw text was given for it.
  Installation& secondVar(const std::string& key, const std::string& value);
  // The same over three lines, as lineVar.
  Installation& secondLineVar(const std::string& key, const std::string& value);
  // Writes this text as a file of the folder (any name, "klix_var_env.xml" too).
  Installation& secondEnvFile(const std::string& name, const std::string& text);

  // ---- The error catalogue "error_codes_catia.csv" ----
  // Adds or replaces an entry (severity "IF", "WG" or "ER"); entries are written by code.
  Installation& errorCode(int code, const std::string& severity, const std::string& message);
  // Writes this text as the catalogue instead of the generated one.
  Installation& errorCatalog(const std::string& text);

  // ---- Message catalogues ----
  // Adds or replaces the text of a key in a catalogue (UTF-8).
  Installation& message(const std::string& catalog, const std::string& key, const std::string& text);
  // The language code: key "11401" of "RQ3CAAIHMNoLocalization" (default "en").
  Installation& language(const std::string& code);

  // ---- Programs of the installation ----
  // An executable file under the installation ("bin/win_b64/displayLogFile.bat";
  // a "#!" line makes it runnable).
  Installation& program(const std::string& relativePath, const std::string& text);

  // ---- Leaving things out ----
  // A file of the installation that build() does not write ("env/characters_list";
  // "\" or "/").
  Installation& omit(const std::string& relativePath);
  // The folder of a variable that build() does not create ("Klix_files_dir").
  Installation& noFolder(const std::string& key);

  // ---- The gateway ----
  // "kprless\StartKprlessServer.bat" starts the companion program (CompanionStandIn.h)
  // with this script, after a pause of startDelayMs before it listens. It
  // listens on "Klix_socket_port" (build() picks a free port when the variable
  // is "0" or empty) and writes its files into the temporary folder. It ends on
  // "CloseKPRLessServer", after limitSeconds, or when this object dies.
  Installation& gatewayCompanion(const std::string& script, int startDelayMs = 0, int limitSeconds = 60);
  // Writes this text as the gateway start script instead (executable: a "#!"
  // line makes it runnable).
  Installation& gatewayScript(const std::string& text);

  Installation& build();

  // KLIXV5_DIR.
  const std::string& dir() const { return _dir; }
  std::string envDir() const { return _dir + "/env"; }
  std::string tempDir() const { return _root + "/temp"; }
  // "Klix_files_dir", where a save stages the documents it writes.
  std::string filesDir() const { return _root + "/work/files"; }
  std::string catalogDir() const { return _dir + "/resources/msgcatalog"; }
  // A path under the installation.
  std::string path(const std::string& relativePath) const;
  const std::string& secondEnvDirPath() const { return _secondDir; }
  // The value the variable file gives a key (empty when it has none).
  std::string varValue(const std::string& key) const;

  // The gateway start script's path.
  std::string gatewayScriptPath() const { return _dir + "/kprless/StartKprlessServer.bat"; }
  // How many times the script of gatewayCompanion was run.
  int gatewayStarts() const;
  // Whether the companion it started is running (it may not listen yet).
  bool gatewayRunning() const;
  // What that companion received, in order; and waiting for the n-th message.
  std::vector<companion::Request> gatewayRequests() const;
  bool waitForGatewayRequests(size_t n, int timeoutMs = 10000) const;
  // Ends the companion the script started, if it runs; waits until it is gone.
  void stopGateway();

 private:
  bool omitted(const std::string& relativePath) const;
  void writeGenerated(const std::string& relativePath, const std::vector<std::string>& lines);

  std::string _root;
  std::string _dir;
  std::vector<std::pair<std::string, std::string>> _vars;
  std::map<std::string, std::string> _envFiles;  // raw texts by env file name
  std::string _secondDir;
  std::vector<std::pair<std::string, std::string>> _secondVars;
  std::vector<std::string> _lineVars, _secondLineVars;  // keys written over three lines
  std::map<std::string, std::string> _secondFiles;
  std::map<int, std::pair<std::string, std::string>> _errors;
  bool _rawErrors = false;
  std::string _errorText;
  std::map<std::string, std::map<std::string, std::string>> _messages;
  std::vector<std::string> _omitted;
  std::vector<std::string> _noFolders;
  std::map<std::string, std::string> _programs;  // texts by relative path
  bool _gateway = false;
  std::string _gatewayText;  // the companion's script, or the start script itself
  bool _gatewayRaw = false;
  int _gatewayDelayMs = 0;
  int _gatewayLimit = 60;
  ScopedEnv _env;
};

}  // namespace rq3test
