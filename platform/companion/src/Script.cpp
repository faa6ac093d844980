/*
 * Turns a line-based script into a Script and then registers its rules with a Companion.
 * parseScript hands each line to one of three groups, the program's settings, the Save Manager or
 * the current rule, whose helpers fill in the fields or leave a reason in ScriptLine. applyRules
 * comes after parsing, since it reads the finished settings and preferences. Work that has to wait
 * for a request is carried by RuleWork, which writes files through the companion when the rule's
 * hook is called.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "CompanionDescription.h"
#include "CompanionStandIn.h"
#include "CompanionStates.h"

namespace companion {

// Leaves bytes with either the whole content or nothing: each failure goes through the lambda,
// which empties it again and passes the reason on if the caller gave an error string. Success
// clears error, so no message from an earlier call lingers. An empty file is a success with empty
// bytes.
bool readWholeFile(const std::string& path, std::string& bytes, std::string* error) {
  bytes.clear();
  auto failed = [&](const std::string& why) {
    if (error) *error = why;
    bytes.clear();
    return false;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const std::string why = S_ISDIR(st.st_mode) ? "it is a folder" : std::strerror(errno);
    ::close(fd);
    return failed(why);
  }
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The reason is taken before the close, which may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      return failed(why);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (error) error->clear();
  return true;
}

// Makes a text fit on one script line. unescapeText undoes it exactly, so a new case here needs
// its partner there. The backslash itself has to be escaped too, or a literal backslash followed
// by n would come back as a line feed.
std::string escapeText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\0':
        out += "\\0";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string unescapeText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\' || i + 1 == text.size()) {
      out += c;
      continue;
    }
    char n = text[++i];
    switch (n) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '0':
        out += '\0';
        break;
      default:
        out += n;  // "\\" and any other escaped character stand for themselves
    }
  }
  return out;
}

namespace {

// Accepts a decimal number that reaches to the end of the text: "80" gives 80, while "80 " and
// "80x" fail at the leftover character. Leading blanks pass, as strtol skips them. value is
// written only on success, so a caller's default survives a failure.
bool toInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < -2147483647L || v > 2147483647L) return false;
  value = static_cast<int>(v);
  return true;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The answer of the document of that file name given before, or a new one.
SaveDocumentAnswer& documentAnswer(std::vector<SaveDocumentAnswer>& documents, const std::string& fileName) {
  // The reference handed back points into the vector, so it holds only until the next document is
  // added.
  auto d = std::find_if(documents.begin(), documents.end(),
                        [&](const SaveDocumentAnswer& a) { return a.fileName == fileName; });
  if (d != documents.end()) return *d;
  documents.push_back(SaveDocumentAnswer());
  documents.back().fileName = fileName;
  return documents.back();
}

// "block FILE TAG LINES": a list block of the document's answer, its lines
// separated by line feeds.
bool addBlock(std::vector<SaveDocumentAnswer>& documents, const std::string& rest) {
  std::istringstream words(rest);
  std::string fileName, tag, text;
  words >> fileName >> tag >> std::ws;
  std::getline(words, text, '\0');
  if (tag.empty() || text.empty()) return false;
  std::vector<std::string> lines;
  // The test admits at == size, so a text ending in a line feed yields a last, empty line: for
  // "a\nb\n", of size 4, at runs through 0, 2 and 4, and the lines are "a", "b" and "".
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  documentAnswer(documents, fileName).blocks.emplace_back(tag, lines);
  return true;
}

}  // namespace

// Searches the file as plain text for the key's first opening tag and returns what stands before
// the next closing one, trimmed. An unreadable file, a missing tag and an empty element all give
// an empty string, so callers cannot tell them apart. The file is read anew on each call.
std::string varFileValue(const std::string& varFilePath, const std::string& key) {
  std::string all;
  if (!readWholeFile(varFilePath, all)) return std::string();
  const std::string open = "<" + key + ">", close = "</" + key + ">";
  size_t b = all.find(open);
  if (b == std::string::npos) return std::string();
  b += open.size();
  size_t e = all.find(close, b);
  if (e == std::string::npos) return std::string();
  return trim(all.substr(b, e - b));
}

namespace {

// One line of a script: its directive, the rest unescaped, and the raw line
// (a file's name is escaped on its own). `why` takes what is wrong with it.
struct ScriptLine {
  std::string directive, rest, raw;
  size_t blank = std::string::npos;
  std::string why;
  bool bad(const std::string& text) {
    why = text;
    return false;
  }
};

// A line of the program's settings; false with why for a bad value. `known`
// tells whether the directive is one of them.
bool settingLine(ScriptLine& l, Script& script, bool& known) {
  const std::string& d = l.directive;
  const std::string& rest = l.rest;
  ProgramSettings& s = script.settings;
  int n = 0;
  // Taken back only in the last branch, so a directive with a bad value still counts as known and
  // parseScript reports it instead of trying another group.
  known = true;
  if (d == "port") {
    if (!toInt(rest, n) || n < 0 || n > 65535) return l.bad("bad port");
    s.port = n;
  } else if (d == "config") {
    // A port or directory missing from the file leaves the earlier value alone, and a later port
    // or directory line overrides what was read here. The files folder is replaced each time, even
    // by an empty one.
    std::string port = varFileValue(rest, "Klix_socket_port");
    if (!port.empty() && toInt(port, n)) s.port = n;
    std::string dir = varFileValue(rest, "Klix_tmp_dir");
    if (!dir.empty()) s.directory = dir;
    s.filesFolder = varFileValue(rest, "Klix_files_dir");
    std::string& staging = script.saveManager.options.saveAnswer.stagingFolder;
    if (staging.empty()) staging = s.filesFolder;
  } else if (d == "store") {
    if (rest.empty()) return l.bad("store needs a folder");
    s.store = rest;
  } else if (d == "directory" || d == "record" || d == "pidfile" || d == "handlers") {
    (d == "directory" ? s.directory
     : d == "record"  ? s.record
     : d == "pidfile" ? s.pidFile
                      : s.handlers) = rest;
  } else if (d == "limit") {
    if (!toInt(rest, n) || n <= 0) return l.bad("bad limit");
    s.limitSeconds = n;
  } else if (d == "start-delay") {
    if (!toInt(rest, n) || n < 0) return l.bad("bad delay");
    s.startDelayMs = n;
  } else if (d == "idle-limit") {
    if (!toInt(rest, n) || n < 0) return l.bad("bad idle limit");
    s.idleLimitMs = n;
  } else {
    known = false;
  }
  return true;
}

// A document the PDM side answers in a save ("answer" or "keep"), or an auxiliary file it asks of one.
bool saveAnswerLine(ScriptLine& l, SaveManagerScript& m) {
  std::istringstream words(l.rest);
  if (l.directive == "auxiliary") {
    std::string fileName, type, name, more;
    words >> fileName >> type >> name;
    if (name.empty() || (words >> more)) return l.bad("auxiliary needs a file name, a type and its file");
    documentAnswer(m.options.saveAnswer.documents, fileName).auxiliaries.emplace_back(type, name);
    return true;
  }
  SaveDocumentAnswer d;
  words >> d.fileName;
  if (l.directive == "answer") words >> d.newName >> d.partNumber;
  std::string more;
  if (d.fileName.empty() || (l.directive == "answer" && d.newName.empty()) || (words >> more))
    return l.bad(l.directive == "answer" ? "answer needs a file name, its new name and maybe a part number"
                                         : "keep needs a file name");
  if (l.directive == "keep") d.updateFlag = 0;
  m.options.saveAnswer.documents.push_back(d);
  return true;
}

// A part of the Save Manager: its files and answers, then the user's acts.
bool saveManagerLine(ScriptLine& l, SaveManagerScript& m) {
  const std::string& d = l.directive;
  const std::string& rest = l.rest;
  // Options are stored as they come, while acts are appended to steps, so the order of the act
  // lines in the script is kept.
  SaveManagerStep step;
  int n = 0;
  if (d == "results" || d == "preferences" || d == "save-results") {
    (d == "results"       ? m.options.results
     : d == "preferences" ? m.options.preferences
                          : m.options.saveAnswer.results) = rest;
  } else if (d == "answer-highlights" && rest.empty()) {
    m.options.answerHighlights = true;
  } else if (d == "choose") {
    const size_t cut = rest.find(' ');
    if (rest.empty() || cut == 0) return l.bad("choose needs an option and its value");
    m.options.choices.emplace_back(rest.substr(0, cut),
                                   cut == std::string::npos ? std::string() : rest.substr(cut + 1));
  } else if (d == "answer" || d == "keep" || d == "auxiliary") {
    return saveAnswerLine(l, m);
  } else if (d == "block") {
    if (!addBlock(m.options.saveAnswer.documents, rest))
      return l.bad("block needs a file name, a tag and its lines");
  } else if (d == "save-no-reply" && rest.empty()) {
    m.options.saveAnswer.closeWithoutReply = true;
  } else if (d == "staging") {
    if (rest.empty()) return l.bad("staging needs a folder");
    m.options.saveAnswer.stagingFolder = rest;
  } else if ((d == "navigate" || d == "lock" || d == "highlight-done") && rest.empty()) {
    step.act = d == "navigate" ? SaveManagerStep::Act::Navigate
               : d == "lock"   ? SaveManagerStep::Act::Lock
                               : SaveManagerStep::Act::HighlightDone;
    m.steps.push_back(step);
  } else if (d == "close" && (rest == "cancel" || rest == "save")) {
    step.act = SaveManagerStep::Act::Close;
    step.cancelled = rest == "cancel";
    m.steps.push_back(step);
  } else if (d == "wait") {
    if (!toInt(rest, n) || n < 0) return l.bad("bad wait");
    step.milliseconds = n;
    m.steps.push_back(step);
  } else {
    // A bare directive with text after it, as in "navigate now", ends here too, because the
    // conditions above test rest as well.
    return l.bad("\"" + l.raw + "\" is no part of the Save Manager");
  }
  return true;
}

// The answer of single files' elements: FILE and TAG end at blanks, the value
// or the block's lines are the rest.
bool fileAnswerLine(ScriptLine& l, ScriptRule& rule) {
  const std::string& rest = l.rest;
  ScriptRule::FileAnswer answer;
  // A missing piece is passed along as npos: no file end means no tag, and no tag end means an
  // empty text. For "a.x  TAG  v" the blanks before TAG are all skipped, but only one blank after
  // it is dropped, so the value is " v".
  const size_t fileEnd = rest.find(' ');
  const size_t tagAt = fileEnd == std::string::npos ? fileEnd : rest.find_first_not_of(' ', fileEnd);
  const size_t tagEnd = tagAt == std::string::npos ? tagAt : rest.find(' ', tagAt);
  answer.file = rest.substr(0, fileEnd);
  if (tagAt != std::string::npos) answer.tag = rest.substr(tagAt, tagEnd - tagAt);
  const std::string text = tagEnd == std::string::npos ? std::string() : rest.substr(tagEnd + 1);
  if (answer.tag.empty()) return l.bad(l.directive + " needs a file name, a tag and its value");
  answer.block = l.directive == "answer-block";
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) answer.lines.push_back(line);
  // answerFiles takes lines.front() for a single value and relies on this test. A missing value
  // gives no line at all, and a line feed inside gives two. A block may have any number of lines,
  // even none.
  if (!answer.block && answer.lines.size() != 1) return l.bad("answer-file takes one value");
  rule.fileAnswers.push_back(answer);
  return true;
}

// A part of the PDM side's files and answers in a rule.
bool ruleFilesLine(ScriptLine& l, ScriptRule& rule, bool& known) {
  const std::string& d = l.directive;
  const std::string& rest = l.rest;
  known = true;
  if (d == "file") {
    // The name is escaped on its own: it ends at the first blank of the raw line.
    std::string raw = l.raw.substr(l.blank == std::string::npos ? l.raw.size() : l.blank + 1);
    // The split comes before the unescaping, and the raw line is used because rest has been
    // unescaped once already. Content written as backslash, backslash, n must become a backslash
    // and an n; a second pass would turn it into a line feed.
    size_t nameEnd = raw.find(' ');
    std::string name = unescapeText(raw.substr(0, nameEnd));
    if (name.empty()) return l.bad("a file needs a name");
    std::string bytes = nameEnd == std::string::npos ? std::string() : unescapeText(raw.substr(nameEnd + 1));
    rule.files.emplace_back(name, bytes);
  } else if (d == "remove") {
    if (rest.empty()) return l.bad("remove needs a name");
    rule.removals.push_back(rest);
  } else if (d == "answer-desc") {
    const size_t cut = rest.find(' ');
    if (rest.empty() || cut == 0) return l.bad("answer-desc needs a tag");
    rule.descValues.emplace_back(rest.substr(0, cut),
                                 cut == std::string::npos ? std::string() : rest.substr(cut + 1));
  } else if (d == "answer-file" || d == "answer-block") {
    return fileAnswerLine(l, rule);
  } else if (d == "deliver") {
    std::istringstream words(rest);
    std::string name, target, more;
    words >> name >> target;
    if (name.empty() || (words >> more))
      return l.bad("deliver needs a file of the store and maybe its target");
    rule.deliveries.emplace_back(name, target);
  } else if (d == "preferences" && rest.empty()) {
    rule.preferences = true;
  } else if (d == "preference") {
    const size_t cut = rest.find(' ');
    if (rest.empty() || cut == 0 || cut == std::string::npos)
      return l.bad("preference needs a key and its value");
    rule.preferences = true;
    rule.preferenceValues.emplace_back(rest.substr(0, cut), rest.substr(cut + 1));
  } else if (d == "run-from-cor" && rest.empty()) {
    rule.runFromCor = true;
  } else {
    known = false;
  }
  return true;
}

// A part of a rule: its reply and the way it ends the connection, its timing,
// its inbound texts, or its files and answers.
bool ruleLine(ScriptLine& l, ScriptRule& rule) {
  const std::string& d = l.directive;
  const std::string& rest = l.rest;
  int n = 0;
  bool known = false;
  if (!ruleFilesLine(l, rule, known)) return false;
  if (known) return true;
  if (d == "reply") {
    rule.reply = rest;
  } else if (d == "close" || d == "reset" || d == "stop") {
    (d == "close" ? rule.close : d == "reset" ? rule.reset : rule.stop) = true;
  } else if (d == "noreply") {
    rule.reply.clear();
    rule.close = false;
  } else if (d == "delay") {
    if (!toInt(rest, n) || n < 0) return l.bad("bad delay");
    rule.delayMs = n;
  } else if (d == "times") {
    if (!toInt(rest, n) || n < 0) return l.bad("bad count");
    rule.times = n;
  } else if (d == "inbound") {
    if (rest.empty()) return l.bad("inbound needs a text");
    rule.inbound.push_back(rest);
  } else {
    return l.bad("unknown directive \"" + d + "\"");
  }
  return true;
}

}  // namespace

// Keeps two pieces of state between lines: the open rule and whether the Save Manager's part is
// open. Settings are recognised first, in whatever part they stand; in the Save Manager's part the
// other lines belong to it until "on" or "otherwise" starts a rule. The first bad line ends the
// parse with its number and reason, and script then keeps what was set up to there, so it is
// incomplete. error is left alone on success.
bool parseScript(const std::string& text, Script& script, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  ScriptRule* rule = nullptr;
  bool inSaveManager = false;
  while (std::getline(in, line)) {
    ++number;
    // getline removes only the line feed, so the carriage return of a Windows line end is dropped
    // here, before it can become part of a value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') continue;
    ScriptLine l;
    l.raw = line.substr(b);
    // Only a space ends the directive, and just that one is removed: "reply  x" gives the rest "
    // x", so blanks at either end can belong to a value.
    l.blank = l.raw.find(' ');
    l.directive = l.raw.substr(0, l.blank);
    l.rest = l.blank == std::string::npos ? std::string() : unescapeText(l.raw.substr(l.blank + 1));
    bool known = false, good = settingLine(l, script, known);
    if (known) {
    } else if (l.directive == "save-manager") {
      good = l.rest.empty() || l.bad("save-manager takes nothing after it");
      script.saveManager.enabled = inSaveManager = true;
      rule = nullptr;
    } else if (inSaveManager && l.directive != "on" && l.directive != "otherwise") {
      good = saveManagerLine(l, script.saveManager);
    } else if (l.directive == "on" || l.directive == "otherwise") {
      inSaveManager = false;
      if (l.directive == "on" && l.rest.empty()) {
        good = l.bad("a rule needs a word");
      } else {
        script.rules.push_back(ScriptRule());
        // push_back may move the rules in memory, so the pointer is taken anew after each one.
        rule = &script.rules.back();
        rule->word = l.rest;
        rule->fallback = l.directive == "otherwise";
      }
    } else {
      good = rule ? ruleLine(l, *rule) : l.bad("\"" + l.directive + "\" outside a rule");
    }
    if (!good) {
      error = "line " + std::to_string(number) + ": " + l.why;
      return false;
    }
  }
  return true;
}

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // is not replaced again and the loop ends.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The preference file with these keys' values, each replaced, or added before its end.
std::string withPreferences(std::string text,
                            const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [key, value] : values) {
    const std::string open = "<" + key + ">", close = "</" + key + ">";
    const size_t at = text.find(open);
    // The closing tag is looked for only behind the opening one. When either is missing, end is
    // npos and the key is treated as absent.
    const size_t end = at == std::string::npos ? at : text.find(close, at);
    if (end != std::string::npos) {
      text.replace(at + open.size(), end - at - open.size(), value);
      continue;
    }
    // A new element goes right before the root's closing tag, behind those added earlier. When the
    // text has no such tag, the key is left out.
    const size_t last = text.find("</KLIX_PREFERENCES>");
    if (last != std::string::npos) text.insert(last, open + value + close + "\r\n");
  }
  return text;
}

// What a rule does beyond its files, on the companion's thread before the
// reply: the deliveries from the store, the lock's marker, the answer in "desc.xml".
struct RuleWork {
  // Borrowed, so the companion must still exist whenever the call operator runs. The members below
  // are copies of the rule's data and do not depend on the Script.
  Companion* companion = nullptr;
  std::string store, filesFolder;
  std::vector<std::pair<std::string, std::string>> deliveries, descValues;
  std::vector<ScriptRule::FileAnswer> fileAnswers;
  bool runFromCor = false;
  std::function<void(const std::string&)> say;

  void tell(const std::string& line) const {
    if (say) say(line);
  }
  // Writes one file of the store to its target, or under its own name to the files folder when the
  // rule gave no target. A failure is only told through say, and the remaining work goes on.
  void deliver(const std::string& name, const std::string& target) const {
    std::string bytes, why;
    const std::string from = store + "/" + name;
    // The store is tested first, because with an empty one the path would start at the root
    // folder.
    if (store.empty() || !readWholeFile(from, bytes, &why)) {
      tell("could not deliver " + name + " of the store: " + (store.empty() ? "no store" : why));
      return;
    }
    std::string to = target;
    if (to.empty()) to = filesFolder.empty() ? std::string() : filesFolder + "/" + name;
    if (to.empty()) {
      tell("could not deliver " + name + ": no files folder");
      return;
    }
    // A stored file can refer to the files folder without knowing it: with the folder /tmp/f, the
    // text @FILES@/a.xml is written as /tmp/f/a.xml.
    companion->writeFile(to, replaced(bytes, "@FILES@", filesFolder));
    tell("delivered " + name + " as " + to);
  }
  void operator()(const Request& request) const {
    for (const auto& [name, target] : deliveries) deliver(name, target);
    if (runFromCor) companion->writeFile("runFromCor", request.param("process_id") + "\r\n");
    if (!descValues.empty() || !fileAnswers.empty())
      answerDescriptionFile(*companion, descValues,
                            [this](DescriptionAnswer& answer) { answerFiles(answer); });
  }
  // The elements of the files named get their values and blocks.
  void answerFiles(DescriptionAnswer& answer) const {
    // File_Name must match exactly. Several answers for one file are applied in script order, and
    // one answer reaches every element of that name.
    for (const std::string& handle : answer.handles())
      for (const ScriptRule::FileAnswer& a : fileAnswers) {
        if (answer.valueOf(handle, "File_Name") != a.file) continue;
        if (a.block)
          answer.block(handle, a.tag, a.lines);
        else
          answer.value(handle, a.tag, a.lines.front());
      }
  }
};

}  // namespace

// Translates each parsed rule, in script order, into calls on a Rule of the companion. Most
// optional parts are passed on only when the script set them. The companion must outlive the
// hooks' use, as RuleWork keeps a pointer to it.
void applyRules(Companion& companion, const Script& script,
                const std::function<void(const std::string&)>& say) {
  for (const ScriptRule& r : script.rules) {
    Rule rule = r.fallback ? companion.otherwise() : companion.on(r.word);
    if (r.fallback) rule.noReply();
    if (!r.reply.empty()) rule.reply(r.reply);
    if (r.close) rule.closeConnection();
    if (r.reset) rule.reset();
    for (const auto& [name, bytes] : r.files) rule.file(name, bytes);
    // The file is composed here, once, from the Save Manager's preferences text. The whole script
    // has been parsed by now, so that text may stand before or after the rule.
    if (r.preferences)
      rule.file("klix_preferences.xml",
                withPreferences(script.saveManager.options.preferences, r.preferenceValues));
    for (const std::string& name : r.removals) rule.removeFile(name);
    if (r.delayMs > 0) rule.delay(r.delayMs);
    // Zero is passed on as a real count, while a negative one means the script gave none, as
    // ruleLine refuses negatives. A delay of 0, by contrast, equals no delay line.
    if (r.times >= 0) rule.times(r.times);
    for (const std::string& text : r.inbound) rule.inbound(text);
    if (!r.descValues.empty() || !r.fileAnswers.empty() || !r.deliveries.empty() || r.runFromCor) {
      RuleWork work;
      work.companion = &companion;
      work.store = script.settings.store;
      work.filesFolder = script.settings.filesFolder;
      work.deliveries = r.deliveries;
      work.descValues = r.descValues;
      work.fileAnswers = r.fileAnswers;
      work.runFromCor = r.runFromCor;
      work.say = say;
      rule.hook(work);
    }
    if (r.stop) rule.stopServer();
  }
}

}  // namespace companion
