/*
 * Collects the wanted installation in memory and turns it into files on disk in one pass. The
 * constructor fills the members with a complete default set, the chained setters replace or add
 * entries, and none of them touches the disk, so they may come in any order before build().
 * build() settles the gateway port first, because that changes a variable, then writes the files
 * and folders and finally points the environment at them. The gateway queries work from files
 * under "kprless" that the start script and the companion leave there, not from state in the
 * object, so they also see a companion that another process started.
 */
#include "RQ3Installation.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace rq3test {

namespace {

// The seed part as the CATIA model stores a part (docs/platform.md, "The CATIA model").
const char kSeedPart[] =
    "CATModelDocument\t1\r\ntype\tCATPart\r\nuuid\t5eed0a1c0000400080000000000000ca\r\n"
    "feature\tseedpart_CAA\r\nreference\troot\tseedpart_CAA\r\n";

// Gives a relative path one spelling, so that it can be joined to the root and compared:
// "\env\catia_env" and "env/catia_env" both become "env/catia_env".
std::string slashes(std::string p) {
  std::replace(p.begin(), p.end(), '\\', '/');
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  return p;
}

// One definition of the variable file: on one line, or over three for the keys listed.
void addVarLines(std::vector<std::string>& lines, const std::string& key, const std::string& value,
                 const std::vector<std::string>& overLines) {
  if (std::find(overLines.begin(), overLines.end(), key) == overLines.end()) {
    lines.push_back("<" + key + ">" + value + "</" + key + ">");
    return;
  }
  lines.push_back("<" + key + ">");
  lines.push_back(value);
  lines.push_back("</" + key + ">");
}

// Every line gets its end, the last one included; an empty list gives an empty text. Callers pass
// lines without line ends.
std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// Quotes a catalogue text in the ".CATNls" form.
std::string quoted(const std::string& text) {
  // A backslash is escaped as well as the quote, or it would join with the character after it: say
  // "hi" comes out as "say \"hi\"" with the outer quotes added.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

const char* const kVarFile = "klix_var_env.xml";

#ifndef RQ3_COMPANION_PROGRAM
// Used when the build defines no path. Having no slash, the name is looked up in PATH by the
// shell's exec.
#define RQ3_COMPANION_PROGRAM "rq3-companion"
#endif

// A text as one word of a POSIX shell line.
std::string shellQuoted(const std::string& text) {
  // Between single quotes the shell expands nothing, so only the single quote needs care: it
  // closes the word, adds an escaped quote and opens the word again. it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// Whether a process has ended: gone, or a zombie whose threads have all gone
// (the first thread turns zombie before the others have let go of the sockets).
bool processEnded(long pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream stat(proc + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The program name stands in parentheses and may itself hold spaces or a ")", so the last ")" is
  // the one that counts. The state letter is two places on: in "123 (a) b) Z 1" the ")" is at 9
  // and the Z at 11.
  size_t paren = line.rfind(')');
  if (paren == std::string::npos || paren + 2 >= line.size()) return true;
  if (line[paren + 2] != 'Z') return false;
  std::error_code ec;
  // A zombie's first thread still has its entry under "task", so a count of 1 means no other
  // thread is left. If the process vanishes during the count, the error code ends the loop without
  // an exception; a low count then also reads as ended.
  int threads = 0;
  for (auto it = std::filesystem::directory_iterator(proc + "/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++threads;
  return threads <= 1;
}

// The process id in a pid file, when that process runs and is the companion
// started for this pid file (its command line names the file); 0 otherwise.
pid_t runningCompanion(const std::string& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  // A missing, empty or half-written file fails the read. Zero and negative numbers must not get
  // through, since stopGateway() hands the result to kill(), where they would mean process groups
  // instead of one process.
  if (!(in >> pid) || pid <= 0 || processEnded(pid)) return 0;
  // Read through a stream, not its buffer: a process that ends meanwhile
  // makes the read fail (ESRCH), which the buffer would throw.
  const std::string cmdline = readFile("/proc/" + std::to_string(pid) + "/cmdline");
  // Guards against a process id that the system has given to another program since. The search
  // works because build() passes "--pidfile" with exactly the path that
  // path("kprless/companion.pid") gives; change one and the other must follow.
  if (cmdline.find(pidFile) == std::string::npos) return 0;
  return static_cast<pid_t>(pid);
}

// Each block of the error codes gets its three usual reports; a few have their own.
void defaultErrors(std::map<int, std::pair<std::string, std::string>>& errors) {
  const int blocks[] = {300,  500,  2000, 2100, 2200, 4000, 4100, 4200, 4300, 4400,  4500, 4600,
                        4700, 4800, 4900, 5000, 5100, 5200, 5300, 5400, 5500, 5600,  5700, 5800,
                        5900, 6000, 6100, 6200, 6300, 6400, 6500, 6600, 6800, 6900,  7000, 7100,
                        7200, 7300, 7400, 7700, 7800, 7900, 9000, 9100, 9200, 10000, 11000};
  // Block 4100, for example, fills 4101, 4102 and 4103. The individual codes below lie outside
  // these three, so they add entries and replace none.
  for (int b : blocks) {
    errors[b + 1] = {"ER", "Null input argument : %1"};
    errors[b + 2] = {"ER", "Null object : %1"};
    errors[b + 3] = {"ER", "Call failed : %1"};
  }
  errors[4105] = {"ER", "File cannot be opened : %1"};
  errors[4106] = {"ER", "No sheet : %1"};
  errors[4107] = {"ER", "No sheet names : %1"};
  errors[4110] = {"ER", "Auxiliary file missing : %1"};
  errors[4111] = {"ER", "Wrong number of file names for the type : %1"};
  errors[6004] = {"ER", "Preference is not a boolean : %1"};
  errors[6005] = {"ER", "Directory cannot be created : %1"};
}

}  // namespace

Installation::Installation(const std::string& root) : _root(root), _dir(root + "/KlixV5") {
  // A vector, not a map, so the variable file keeps this order. The ending of a key matters:
  // build() creates a folder for keys ending in "_dir", while the "_path" keys name files that it
  // leaves absent. Port "0" stands for a free port when a companion is asked for.
  _vars = {
      {"Klix_tmp_dir", tempDir()},
      {"Klix_files_dir", _root + "/work/files"},
      {"Klix_import_dir", _root + "/work/import"},
      {"Klix_import_data_path", _root + "/work/import/import_data.txt"},
      {"Klix_import_spreadsheet_path", _root + "/work/import/import_spreadsheet.txt"},
      {"Klix_export_dir", _root + "/work/export"},
      {"Klix_export_spreadsheet_path", _root + "/work/export/export_spreadsheet.txt"},
      {"Klix_socket_port", "0"},
      {"Klix_config_dir", _root + "/work/config"},
      {"Klix_reference_dir", _root + "/work/reference"},
      {"Klix_catalog_dir", _root + "/work/catalog"},
  };
  catiaEnv("28", _root + "/catia/B28", "CATIA.V5R28.B28", _root + "/catia/CATEnv");
  forbiddenCharacters("\\/:*?\"<>|");
  _envFiles["client_env"] = crlf({"<client>", "Corvane Desktop", "corvane://desktop", "Client_1"});
  _envFiles["IgnoreNodesIdentifiers.txt"] = "";
  for (const char* seed : {"References.CATProduct", "seedproduct_CAA.CATProduct"})
    _envFiles[seed] = std::string("seed document ") + seed + "\r\n";
  // The part the installation's scripts open to reach the scripting object: one
  // CATIA can open (the model's stored form).
  _envFiles["seedpart_CAA.CATPart"] = kSeedPart;
  defaultErrors(_errors);
  for (int title = 11301; title <= 11350; ++title)
    _messages["RQ3CAAIHMMessageDialog"][std::to_string(title)] = "Title " + std::to_string(title);
  _messages["RQ3CAAIHMMessageDialog"]["11118"] = "The complete list is in the log file %1";
  _messages["RQ3CAAIHMNoLocalization"]["11401"] = "en";
  // The lookup alone creates the catalogue with no entries, so build() still writes its file,
  // holding just the heading line.
  _messages["RQ3CAAIHMMessageStatus"];
}

// The destructor body runs before the members are destroyed, so the companion is stopped while
// _dir is still usable and before _env restores the environment.
Installation::~Installation() { stopGateway(); }

Installation& Installation::gatewayCompanion(const std::string& script, int startDelayMs, int limitSeconds) {
  _gateway = true;
  _gatewayRaw = false;
  _gatewayText = script;
  _gatewayDelayMs = startDelayMs;
  _gatewayLimit = limitSeconds;
  return *this;
}

Installation& Installation::gatewayScript(const std::string& text) {
  _gateway = true;
  _gatewayRaw = true;
  _gatewayText = text;
  return *this;
}

int Installation::gatewayStarts() const {
  // The start script appends one line before it starts the companion, so a start counts even if
  // the program then fails. No file means 0. build() does not clear the file, so a second build()
  // carries the count on.
  std::ifstream in(path("kprless/gateway-starts"));
  int n = 0;
  std::string line;
  while (std::getline(in, line)) ++n;
  return n;
}

bool Installation::gatewayRunning() const { return runningCompanion(path("kprless/companion.pid")) != 0; }

std::vector<companion::Request> Installation::gatewayRequests() const {
  return companion::readRecordFile(path("kprless/companion-record"));
}

bool Installation::waitForGatewayRequests(size_t n, int timeoutMs) const {
  // The record is read again on each round. It is checked before the clock, so a timeout of 0
  // still succeeds when n messages are already there.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (gatewayRequests().size() < n) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void Installation::stopGateway() {
  const std::string pidFile = path("kprless/companion.pid");
  pid_t pid = runningCompanion(pidFile);
  // Nothing to stop when the companion was never started, has ended, or its id now belongs to
  // another program.
  if (!pid) return;
  ::kill(pid, SIGTERM);
  // Until it has let go of its port: an exiting process loses its command line before its sockets.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Asks processEnded() and not runningCompanion(), which would report the companion gone as soon
  // as its command line is. The wait gives up after five seconds.
  while (!processEnded(pid) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

Installation& Installation::var(const std::string& key, const std::string& value) {
  // A known key keeps its place in the file. Changing "Klix_files_dir" or "Klix_tmp_dir" does not
  // move filesDir() or tempDir(), which are fixed below the root.
  for (auto& kv : _vars)
    if (kv.first == key) {
      kv.second = value;
      return *this;
    }
  _vars.emplace_back(key, value);
  return *this;
}

Installation& Installation::lineVar(const std::string& key, const std::string& value) {
  // The form is remembered by key, apart from the value, so a later var() for the same key still
  // comes out over three lines.
  _lineVars.push_back(key);
  return var(key, value);
}

Installation& Installation::removeVar(const std::string& key) {
  _vars.erase(std::remove_if(_vars.begin(), _vars.end(), [&](const auto& kv) { return kv.first == key; }),
              _vars.end());
  return *this;
}

// The raw text replaces only the file. build() still takes the folders and the gateway port from
// _vars and does not parse this text, so values it needs have to be given through var() too.
Installation& Installation::varFile(const std::string& text) { return envFile(kVarFile, text); }

Installation& Installation::envFile(const std::string& name, const std::string& text) {
  // catiaEnv(), forbiddenCharacters() and hostedWebClient() store into the same map, so for one
  // file name the last call wins.
  _envFiles[name] = text;
  return *this;
}

Installation& Installation::catiaEnv(const std::string& release, const std::string& catiaDir,
                                     const std::string& envName, const std::string& envDir) {
  _envFiles["catia_env"] =
      crlf({"CATIA environment of the installation", "<ENV>", release, catiaDir, envName, envDir});
  return *this;
}

Installation& Installation::forbiddenCharacters(const std::string& line) {
  _envFiles["characters_list"] = crlf({line});
  return *this;
}

Installation& Installation::hostedWebClient(const std::string& address) {
  _envFiles["client_env"] = crlf({"<client>", "Quill View", address, "Client_0"});
  return *this;
}

Installation& Installation::secondEnvDir(const std::string& folder) {
  // Kept apart from the variable because build() writes the second folder's files only when
  // _secondDir is set; setting "Klix_env_dir" through var() creates the folder alone.
  _secondDir = folder;
  return var("Klix_env_dir", folder);
}

Installation& Installation::secondVar(const std::string& key, const std::string& value) {
  for (auto& kv : _secondVars)
    if (kv.first == key) {
      kv.second = value;
      return *this;
    }
  _secondVars.emplace_back(key, value);
  return *this;
}

Installation& Installation::secondLineVar(const std::string& key, const std::string& value) {
  _secondLineVars.push_back(key);
  return secondVar(key, value);
}

Installation& Installation::secondEnvFile(const std::string& name, const std::string& text) {
  _secondFiles[name] = text;
  return *this;
}

Installation& Installation::errorCode(int code, const std::string& severity, const std::string& message) {
  _errors[code] = {severity, message};
  return *this;
}

Installation& Installation::errorCatalog(const std::string& text) {
  // A flag rather than a test for empty text, so that an empty catalogue can be asked for. Once
  // set, entries from errorCode() are no longer written.
  _rawErrors = true;
  _errorText = text;
  return *this;
}

Installation& Installation::message(const std::string& catalog, const std::string& key,
                                    const std::string& text) {
  _messages[catalog][key] = text;
  return *this;
}

Installation& Installation::language(const std::string& code) {
  return message("RQ3CAAIHMNoLocalization", "11401", code);
}

Installation& Installation::program(const std::string& relativePath, const std::string& text) {
  _programs[slashes(relativePath)] = text;
  return *this;
}

Installation& Installation::omit(const std::string& relativePath) {
  _omitted.push_back(slashes(relativePath));
  return *this;
}

Installation& Installation::noFolder(const std::string& key) {
  _noFolders.push_back(key);
  return *this;
}

std::string Installation::path(const std::string& relativePath) const {
  return _dir + "/" + slashes(relativePath);
}

std::string Installation::varValue(const std::string& key) const {
  for (const auto& kv : _vars)
    if (kv.first == key) return kv.second;
  return std::string();
}

bool Installation::omitted(const std::string& relativePath) const {
  // Both sides have gone through slashes(), so omit("env\characters_list") matches. Only whole
  // file paths match, not folders. build() asks this for the env files, the error catalogue and
  // the message catalogues; programs, the start script and the second folder's files are written
  // regardless.
  return std::find(_omitted.begin(), _omitted.end(), slashes(relativePath)) != _omitted.end();
}

void Installation::writeGenerated(const std::string& relativePath, const std::vector<std::string>& lines) {
  if (!omitted(relativePath)) writeFile(path(relativePath), crlf(lines));
}

Installation& Installation::build() {
  std::filesystem::create_directories(envDir());
  std::filesystem::create_directories(tempDir());

  // Must come before the variable file is generated, since a free port chosen here has to end up
  // in it. The choice is stored as the variable's value, so varValue() returns it and a second
  // build() keeps it. With a raw start script the port is left as set.
  if (_gateway) {
    const std::string port = varValue("Klix_socket_port");
    if (!_gatewayRaw && (port.empty() || port == "0"))
      var("Klix_socket_port", std::to_string(companion::freePort()));
    std::string script = _gatewayText;
    if (!_gatewayRaw) {
      const std::string kprless = _dir + "/kprless";
      writeFile(kprless + "/companion-script", _gatewayText);
      // exec replaces the shell, so the companion runs under the process id of the script. The
      // port is not an argument; the companion is given the variable file instead.
      script =
          "#!/bin/sh\n"
          "echo started >> " +
          shellQuoted(kprless + "/gateway-starts") +
          "\n"
          "exec " +
          shellQuoted(RQ3_COMPANION_PROGRAM) + " --script " + shellQuoted(kprless + "/companion-script") +
          " --config " + shellQuoted(envDir() + "/" + kVarFile) + " --record " +
          shellQuoted(kprless + "/companion-record") + " --pidfile " +
          shellQuoted(kprless + "/companion.pid") + " --limit " + std::to_string(_gatewayLimit) +
          " --start-delay " + std::to_string(_gatewayDelayMs) + "\n";
    }
    // Written with plain LF ends, unlike the generated files: a CR after "#!/bin/sh" would become
    // part of the interpreter's name and the script would not start.
    writeFile(gatewayScriptPath(), script);
    ::chmod(gatewayScriptPath().c_str(), 0755);
  }

  for (const auto& [relativePath, text] : _programs) {
    writeFile(path(relativePath), text);
    ::chmod(path(relativePath).c_str(), 0755);
  }

  if (!_envFiles.count(kVarFile)) {
    std::vector<std::string> lines{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<KLIX_VAR_ENV>"};
    for (const auto& [key, value] : _vars) addVarLines(lines, key, value, _lineVars);
    lines.push_back("</KLIX_VAR_ENV>");
    writeGenerated(std::string("env/") + kVarFile, lines);
  }
  for (const auto& [name, text] : _envFiles)
    if (!omitted("env/" + name)) writeFile(path("env/" + name), text);

  for (const auto& [key, value] : _vars) {
    // The length test comes first because size() - 4 would wrap round for a shorter key and
    // compare() would throw. "Klix_files_dir" passes, "Klix_import_data_path" does not.
    bool folder = key.size() > 4 && key.compare(key.size() - 4, 4, "_dir") == 0;
    if (folder && !value.empty() && std::find(_noFolders.begin(), _noFolders.end(), key) == _noFolders.end())
      std::filesystem::create_directories(value);
  }

  // With noFolder("Klix_env_dir") the folder's files are skipped too, as writeFile() would create
  // the missing folder and undo the request.
  if (!_secondDir.empty() &&
      std::find(_noFolders.begin(), _noFolders.end(), "Klix_env_dir") == _noFolders.end()) {
    std::filesystem::create_directories(_secondDir);
    if (!_secondVars.empty() && !_secondFiles.count(kVarFile)) {
      std::vector<std::string> lines{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<KLIX_VAR_ENV>"};
      for (const auto& [key, value] : _secondVars) addVarLines(lines, key, value, _secondLineVars);
      lines.push_back("</KLIX_VAR_ENV>");
      writeFile(_secondDir + "/" + kVarFile, crlf(lines));
    }
    for (const auto& [name, text] : _secondFiles) writeFile(_secondDir + "/" + name, text);
  }

  const std::string errors = "messages/syslog/error_codes_catia.csv";
  if (_rawErrors) {
    if (!omitted(errors)) writeFile(path(errors), _errorText);
  } else {
    std::vector<std::string> lines;
    // The map yields the codes in ascending order. Code 4105 becomes "4105;ER;File cannot be
    // opened : %1;", with a semicolon after the last field as well.
    for (const auto& [code, entry] : _errors)
      lines.push_back(std::to_string(code) + ";" + entry.first + ";" + entry.second + ";");
    writeGenerated(errors, lines);
  }

  for (const auto& [catalog, entries] : _messages) {
    std::vector<std::string> lines{"// " + catalog};
    for (const auto& [key, text] : entries) lines.push_back(key + " = " + quoted(text) + ";");
    writeGenerated("resources/msgcatalog/" + catalog + ".CATNls", lines);
  }

  // Programs started from here on inherit these values, so they are set once the files they lead
  // to are in place.
  _env.set("KLIXV5_DIR", _dir);
  _env.set("TEMP", tempDir());
  _env.set("TMP", tempDir());
  _env.set("CATMsgCatalogPath", catalogDir());
  return *this;
}

}  // namespace rq3test
