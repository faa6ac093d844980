// The stand-in companion of the PDM side: a real TCP server on a loopback port,
// running on its own thread in the test's process, scripted by the test.
//
//   companion::Companion c(install.tempDir());          // listens on a free port
//   install.var("Klix_socket_port", std::to_string(c.port()));
//   c.on("LockSocketServerCommand").file("results", ":ok\r\n").reply(":ok");
//   c.on("IsCorEngFreeCommand").reply("FREE");
//   ... the system runs ...
//   ASSERT_TRUE(c.waitForRequests(3));
//   EXPECT_EQ(c.requests()[2].param("process_id"), "42");
//
// Three kinds of connection, told apart by their first bytes:
// - requests (the companion protocol): each receive is one request; its word
//   is the text before the first "__param__", its parameters the
//   "__param__key=value" pairs after it;
// - page relay messages, beginning with "Msg@QV2:": each message ends with
//   "<EOF>"; the word is the message without that marker;
// - the progress-bar channel, beginning with "msg@PB:": each message is the
//   prefix "msg@PB:from=CATIA::", a text and ";"; the word is that text.
//
// For each message the companion takes the first rule of its word that has uses
// left (for a request without one, the fallback rule: by default it closes the
// connection, so that a waiting client reads an empty answer at once), waits
// the rule's delay, writes the rule's files into the directory, runs its hook,
// sends its reply, then closes the connection when the rule says so. Otherwise
// a connection stays open until the client closes it, or until it has been idle
// for the idle limit (a client waiting for an answer that never comes is so
// released).
//
// The inbound field: the companion drives the add-in as on Windows, by setting
// the text of the add-in's hidden field, whose window handle it reads from the
// last line of the handler file "catia_handlers.txt" (" pit=" and the handle
// in signed decimal). The text goes through the window layer, to this process's
// host loop or to another process's (WinUser.h: SetWindowTextW). A rule's
// inbound texts are set after its reply; the rules of the word
// "@inbound-field" act when the add-in records a field (a new line in the
// handler file), as if that were a message.
//
// Everything here may be called from any thread; hooks run on the companion's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CompanionSaveManager.h"

namespace companion {

// Inbound: a text the companion set on the add-in's inbound field (connection 0).
enum class Channel { Request, Relay, ProgressBar, Inbound };

// The event of the add-in recording its inbound field (a word for rules).
extern const char* const kInboundFieldRecorded;  // "@inbound-field"

struct Request {
  std::string text;     // the message exactly as received (with its "<EOF>" or ";")
  std::string word;     // see above
  std::string payload;  // a request's text; a relay message without "<EOF>"; a progress message's text
  std::vector<std::pair<std::string, std::string>> params;  // requests only, in order
  Channel channel = Channel::Request;
  int connection = 0;  // the connection it came on: 1, 2, ... in order of acceptance

  // The value of the first parameter of that key; empty when there is none.
  std::string param(const std::string& key) const;
  bool hasParam(const std::string& key) const;
};

// Reads a message of a known channel as the companion does.
Request parseMessage(const std::string& text, Channel channel, int connection = 0);

struct ConnectionInfo {
  int id = 0;
  Channel channel = Channel::Request;
  bool open = true;
  bool closedByCompanion = false;  // by a rule, the idle limit or stop()
  int messages = 0;
};

class Companion;

// A rule of the script; the setters return the rule so that they chain.
class Rule {
 public:
  // Text sent back (as bytes). An empty text sends nothing.
  Rule& reply(const std::string& text);
  // After the reply's text, this many bytes equal to `fill` (a large reply
  // that is never held whole).
  Rule& filledReply(size_t count, char fill = 'x');
  // The reply goes out `bytes` at a time, the first piece at once and one more
  // every interval; later messages of the connection wait behind it.
  Rule& trickle(size_t bytes, int intervalMs);
  // Ends the connection after the reply (or, without one, instead of it) with a
  // reset instead of an orderly close.
  Rule& reset();
  // Closes the connection after the reply (or, without one, instead of it).
  Rule& closeConnection();
  // Keeps the connection open without answering (the default).
  Rule& noReply();
  // A file written before the reply: a name relative to the directory (or an
  // absolute path) and its bytes. Missing folders are created.
  Rule& file(const std::string& name, const std::string& bytes);
  // A file of the directory deleted before the reply.
  Rule& removeFile(const std::string& name);
  // Waits before acting; later messages of the connection wait behind it.
  Rule& delay(int milliseconds);
  // The rule serves only its next n messages.
  Rule& times(int n);
  // After acting, the companion stops: it closes every connection and no longer listens.
  Rule& stopServer();
  // Called on the companion's thread after the files are written, before the reply.
  Rule& hook(std::function<void(const Request&)> fn);
  // A text set on the inbound field after the reply (several: in order).
  Rule& inbound(const std::string& text);

 private:
  friend class Companion;
  Rule(Companion* owner, int index) : _owner(owner), _index(index) {}
  Companion* _owner;
  int _index;  // -1: the fallback rule
};

class Companion {
 public:
  // Takes the port on 127.0.0.1 (0: a free one) and, unless told to wait for
  // listen(), listens and serves on its own thread. Files go into the
  // directory. listening() tells whether it serves.
  explicit Companion(const std::string& directory = std::string(), int port = 0, bool listenNow = true);
  ~Companion();
  Companion(const Companion&) = delete;
  Companion& operator=(const Companion&) = delete;

  // Starts listening (once; connections are refused before): whether it listens.
  bool listen();
  int port() const { return _port; }
  bool listening() const;
  // Waits until its server has gone round once more (it has read, answered and
  // acted upon what came before) or it no longer listens; false after the time-out.
  bool waitForRound(int timeoutMs) const;
  const std::string& directory() const { return _directory; }
  void setDirectory(const std::string& directory);

  // ---- The script ----
  // A new rule for messages of this word, used after the rules given before it.
  Rule on(const std::string& word);
  // The rule of requests whose word has no rule with uses left.
  Rule otherwise();
  // Forgets every rule (the fallback closes the connection again).
  void clearRules();
  // How long a connection may stay idle before the companion closes it (default 30 s).
  void setIdleLimit(int milliseconds);

  // ---- Faults of the connection itself ----
  // While paused, connections wait in the listen queue, never accepted (they
  // are accepted when it resumes).
  void pauseAccepting(bool paused);
  // While paused, nothing is read from the open connections: a client's sends
  // fill the buffers and then block.
  void pauseReading(bool paused);
  // Pauses accepting and fills the listen queue with connections of its own,
  // so that a new client's connect waits; they are dropped unseen when
  // accepting resumes, and closed by stop(). Returns how many it took.
  int fillBacklog();

  // ---- The inbound field ----
  // The handler file to read the field from (none at first); its lines
  // present now do not count as recordings.
  void setHandlerFile(const std::string& path);
  // The field's handle (as a number) of the handler file's last complete line; 0 when none.
  uintptr_t inboundField() const;
  // Waits until the handler file has more lines than when it was set (or than
  // at the last call); false after the time-out.
  bool waitForInboundField(int timeoutMs = 10000);
  // Sets the text on the field now; false without field or when it was not taken.
  bool sendInbound(const std::string& text);

  // ---- Acting outside requests ----
  // Sends bytes on an open connection (as the progress window answers a cancel).
  bool send(int connection, const std::string& bytes);
  // Writes a file into the directory now.
  void writeFile(const std::string& name, const std::string& bytes) const;
  // Closes every connection and stops listening; the record stays readable.
  void stop();

  // ---- The scenario's end, for the stand-in host ----
  // Answers, on a socket of its own beside the window layer's
  // (askScenario), whether the scenario has played every act it owes: no
  // message waiting to be read, no rule's act or reply on its way, no
  // recording of the inbound field not yet acted upon, and nothing the
  // program holds it for. A question leaves no trace: it is no connection and
  // no message of the record. False when the socket cannot be made.
  bool answerScenarioQuestions();
  // While the function answers true the scenario is not over (the program's
  // own acts still to come, such as its Save Manager's user). It is called
  // on the companion's thread.
  void holdScenarioWhile(std::function<bool()> acting);

  // ---- What it saw ----
  std::vector<Request> requests() const;
  std::vector<std::string> words() const;
  size_t requestCount() const;
  // Waits until at least n messages were received; false after the time-out.
  bool waitForRequests(size_t n, int timeoutMs = 10000) const;
  std::vector<ConnectionInfo> connections() const;
  // Waits until the connection is closed (by either side); false after the time-out.
  bool waitForConnectionClosed(int connection, int timeoutMs = 10000) const;
  // Appends each message received to this file as one line (readRecordFile reads it).
  void recordTo(const std::string& path);
  void clearRecord();

  struct State;

 private:
  friend class Rule;
  std::string _directory;
  int _port = 0;
  std::unique_ptr<State> _state;
};

// The handler file of an installation, where the add-in writes it: the user's
// profile folder, ".Klix", then a folder named after the installation folder
// (every ":" written "-", every "\" and "/" written "_").
std::string handlerFilePath(const std::string& userProfile, const std::string& installation);

// A TCP port on 127.0.0.1 that is free when asked, below the range the system
// hands out for connections (so no client takes it by chance), and claimed for
// this process until it ends, so that no other process picking here is given
// it meanwhile.
int freePort();

// The messages of a record file written through recordTo (complete lines only).
std::vector<Request> readRecordFile(const std::string& path);

// What the companion listening on the port answers when asked whether its
// scenario is over (Companion::answerScenarioQuestions): Unknown when it
// answers no such question within the time (it does not take them, or it is gone).
enum class ScenarioState { Over, Going, Unknown };
ScenarioState askScenario(int port, int timeoutMs = 1000);

// ---- Scripts, for the companion program ----
//
// One directive a line; "#" starts a comment line. Texts are the rest of the line
// with the escapes \n \r \t \\ and \0 (a zero byte).
//   port N               listen on this port
//   config PATH          an installation's "klix_var_env.xml": the port of
//                        Klix_socket_port and the directory of Klix_tmp_dir
//   directory PATH       where the files go
//   record PATH          the record file
//   pidfile PATH         the program writes its process id there
//   limit SECONDS        the program ends after this time (default 60)
//   start-delay MS       waits before listening
//   idle-limit MS
//   handlers PATH        the handler file (default: where the add-in of the
//                        installation KLIXV5_DIR of the user USERPROFILE writes it)
//   store PATH           the PDM side's store of documents, which it delivers
//   on WORD              starts a rule for this word ("@inbound-field": when the
//                        add-in records its field)
//   otherwise            starts the fallback rule
//   reply TEXT | close | reset | noreply | file NAME TEXT | remove NAME |
//   delay MS | times N | stop | inbound TEXT | answer-desc TAG VALUE |
//   deliver NAME [TARGET] | preferences | preference KEY VALUE | run-from-cor |
//   answer-file FILE TAG VALUE | answer-block FILE TAG LINES
//                        the current rule's parts (reset: the connection ends
//                        with a reset, see Rule::reset; answer-desc: before the
//                        reply every element of "desc.xml" gets the tag's value,
//                        CompanionStates.h; deliver: the file NAME of the store
//                        written as TARGET, a name of the directory or a path,
//                        by default into the files folder (Klix_files_dir of the
//                        config), "@FILES@" in its bytes written as that folder;
//                        preferences: the Save Manager's preference file
//                        "klix_preferences.xml" written, as on its lock;
//                        preference: the same, with the key's value (replaced,
//                        or added before "</KLIX_PREFERENCES>");
//                        run-from-cor: the marker "runFromCor" written with the
//                        request's lock identifier, "process_id", which the PDM
//                        side holds from then on; answer-file, answer-block: the
//                        elements of "desc.xml" whose "File_Name" is FILE get the
//                        tag's value, or the block of the lines (LINES split at
//                        line feeds), after the values of answer-desc)
//   save-manager         the companion plays the Save Manager (CompanionSaveManager.h),
//                        its rules after the script's own; the lines after it, up
//                        to the next "on" or "otherwise", are its parts:
//     results TEXT | preferences TEXT   the files written on the lock
//     answer-highlights                 each cross-highlight answered at once
//     choose OPTION VALUE               a choice of the user, handed back in
//                                       "desc.xml" when the Save Manager goes on
//     answer FILE NEW [PART-NUMBER]     the PDM side's new name (and part number)
//                                       of a document of the save
//     keep FILE                         a document the PDM side keeps unchanged
//     auxiliary FILE TYPE NAME          an auxiliary file (TYPE "pdf", file NAME)
//                                       the PDM side asks of a document
//     block FILE TAG LINES              a list block of a document's answer
//                                       ("Externals", ...), its lines apart by "\n"
//     save-results TEXT                 "results" of the save (":cancel\r\n")
//     save-no-reply                     "SaveAssemblyCommand" closed unanswered
//     staging PATH                      the folder the check-in looks in
//                                       (default: Klix_files_dir of the config)
//     navigate | lock | highlight-done | close cancel | close save | wait MS
//                        the user's acts, played in order each time it is shown
struct ProgramSettings {
  int port = 0;
  std::string directory;
  std::string record;
  std::string pidFile;
  int limitSeconds = 60;
  int startDelayMs = 0;
  int idleLimitMs = 30000;
  std::string handlers;
  std::string store;
  std::string filesFolder;  // Klix_files_dir of the config
};

struct ScriptRule {
  std::string word;
  bool fallback = false;
  std::string reply;
  bool close = false;
  bool reset = false;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> removals;
  int delayMs = 0;
  int times = -1;
  bool stop = false;
  std::vector<std::string> inbound;
  std::vector<std::pair<std::string, std::string>> descValues;  // answer-desc
  struct FileAnswer {
    std::string file, tag;
    std::vector<std::string> lines;  // one value, or the block's lines
    bool block = false;
  };
  std::vector<FileAnswer> fileAnswers;                          // answer-file, answer-block
  std::vector<std::pair<std::string, std::string>> deliveries;  // store name, target ("": files folder)
  bool preferences = false;
  std::vector<std::pair<std::string, std::string>> preferenceValues;  // preference
  bool runFromCor = false;
};

struct SaveManagerScript {
  bool enabled = false;
  SaveManagerOptions options;
  std::vector<SaveManagerStep> steps;
};

struct Script {
  ProgramSettings settings;
  std::vector<ScriptRule> rules;
  SaveManagerScript saveManager;
};

// Reads a script; false and a message for a line it does not understand.
bool parseScript(const std::string& text, Script& script, std::string& error);
// The value of a key of a "klix_var_env.xml" file ("" when absent or unreadable).
std::string varFileValue(const std::string& varFilePath, const std::string& key);
// Gives the companion the script's rules; what a rule delivers, or cannot, is
// told to `say` when one is given (on the companion's thread).
void applyRules(Companion& companion, const Script& script,
                const std::function<void(const std::string&)>& say = nullptr);

// A file's bytes; false (and why, in words) for a missing file, a folder or
// a read error. It never throws: what a test or the add-in leaves in a file's
// place cannot end the companion.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error = nullptr);

// Escapes a text for a script or record line, and back.
std::string escapeText(const std::string& text);
std::string unescapeText(const std::string& text);

}  // namespace companion
