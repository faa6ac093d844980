// The stand-in host program: it plays CATIA for the add-in, as the main job's
// front end. It opens stored documents of a folder into the session (each one
// named with --open in a window of its own; a full path names a document of
// another folder), starts the add-in as the host does
// (the libraries its dictionary file names are loaded, their general-workshop
// add-ins made, then the host is idle), runs one command header by name with an
// argument, runs the event loop until the command has ended and nothing more
// is queued, then closes, telling in plain words what happened: the requests the
// add-in sent to the companion, the progress messages, the messages the
// companion set on the inbound field, the dialogs shown and their answers, the
// scripts run, the documents the run loaded, the command headers started (one
// whose library is not installed starts nothing), the files written in the
// temporary folder, the records of the add-in's error handler in its system log
// grouped by code (ErrorRecords.h) and the outcome.
//
//   rq3-host --documents DIR [--open FILE]... [--new TYPE]... [--run ID [--argument TEXT]]
//            [--header ID LIBRARY CLASS]... [--answer N]... [--limit SECONDS]
//            [--settle MS] [--dictionary FILE] [--settings DIR] [--toolbars]
//            [--staging DIR] [--printer DEVICE]... [--select DOCUMENT:PATH]... [--away]
//            [--catalog FILE] [--catalog-enter NAME]... [--catalog-select NAME]...
//            [--type DIALOG:CONTROL=TEXT]... [--choose DIALOG:CONTROL=LINE]... [--ok DIALOG]...
//            [--mask PATH VALUE]... [--tree] [--no-referenced-documents] [-- HOST-ARGUMENT...]
//
// --staging tells, after the command, the documents a save wrote into that
// folder (with the names they had in CATIA) and the auxiliary files the PDM
// asked of them, a PDF with its pages counted from the file. --printer
// installs a printer of the machine by its device name ("PDFCreator"), with
// the paper forms of the usual sheet formats.
//
// The user's first acts, before the add-in starts: --select selects the
// object at an instance path (":" then a feature's name after it) of an open
// document's window, which it makes current; --away turns to another
// program's window. Later acts wait until their place is shown: --catalog
// names the catalog the catalog browser opens on, --catalog-enter and
// --catalog-select act in it once it shows a catalog and no command runs;
// --type, --choose (a line, from 0), --ok and --close (its window's close box)
// act in the named dialog once it can be reached. The account ends with the road's one line "Outcome: ...":
// what changed in CATIA, what the PDM side was handed with each request, the
// headers that ran after the first, what was placed, opened and told
// (HostObserve.h, HostExchange.h).
//
// --no-referenced-documents: the user has turned off Tools > Options' "Load
// referenced documents" before opening: a drawing opens without the documents
// its views show.
//
// --mask sets the mask of a product of the first document opened (its path of
// instance names, "" the root) through the session's mask manager once the
// host is idle, as the document tools do after a status update. --tree prints
// the specification tree of every window that shows one, with the nodes' icons
// and mask overlays, once the host is idle and again after the run. The host
// knows the masks' feature catalog "MSKCatalog.CATfct", and without a
// CATGraphicPath of the caller its graphic path is the installation's
// "resources\graphic".
//
// The host is idle once no command runs, no time-out is set and the loop has
// nothing queued; after the add-ins' start it also waits for the first message
// of a companion that answered them (on the inbound field they recorded), for
// at most --settle MS (1500) of quiet. Without --run it then stays until such a
// companion says that its scenario is over (CompanionStandIn.h: askScenario)
// or, when it does not say so, has been quiet for --settle MS: it may go on
// setting that field.
//
// --toolbars lists, once the host is idle, each add-in's command headers and
// its toolbars and menus with their entries, in the add-ins' order. --new makes
// a document of the type (CATPart, CATProduct, CATDrawing) as the user's File
// New does, named as CATIA names it ("Part1.CATPart"), changed and never saved.
// --header makes a command header as a toolbar add-in would, for commands whose
// add-in is not installed. --answer queues the user's answer (1 OK or Yes, 2
// Cancel, 3 Yes, 4 No, 6 Yes and 7 No of a message box) for the next dialog of
// each kind; past the answers queued, the user confirms a box with its default
// button (Yes of a question, else OK). The installation and the user are the
// caller's KLIXV5_DIR, TEMP, TMP and USERPROFILE. --limit (60 s) bounds the
// add-ins' start and the run, and CATIA's close gets 10 s more: when the
// add-in still waits in a call of its own then, the host says what did not end
// and stops at once. Exit code: 0 when the run ended, 1 when it did not (no
// such header, no command, the time limit), 2 for bad arguments or an
// installation folder that does not exist; a command that ends CATIA itself
// (ExitProcess, as the options command does under the host argument -batch)
// ends the host at once with its code, after telling what happened so far.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATCmdContainer.h"
#include "CATCmdSeparator.h"
#include "CATCmdStarter.h"
#include "CATCommand.h"
#include "CATCommandHeader.h"
#include "CATCommandStandIn.h"
#include "CATDialog.h"
#include "CATDialogStandIn.h"
#include "CATDictionary.h"
#include "CATDlgFile.h"
#include "CATDlgWindow.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATFrmWindow.h"
#include "CATHostStandIn.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecObject.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATScriptUtilities.h"
#include "CATSession.h"
#include "CATSessionServices.h"
#include "CATSettingsStandIn.h"
#include "CompanionStandIn.h"
#include "ErrorRecords.h"
#include "HostExchange.h"
#include "HostObserve.h"
#include "InstalledLibraries.h"
#include "MSKIMaskManager.h"
#include "PDFPrinterProduct.h"
#include "WinDesktop.h"
#include "WinProcessRecord.h"
#include "winsock2.h"

namespace {

typedef std::chrono::steady_clock Clock;

std::mutex printing;
std::atomic<bool> activity{false};

void say(const std::string& line) {
  std::lock_guard<std::mutex> guard(printing);
  std::cout << line << std::endl;
}

int usage(const std::string& why) {
  std::cerr
      << "rq3-host: " << why << "\n"
      << "usage: rq3-host --documents DIR [--open FILE]... [--new TYPE]... [--run ID [--argument TEXT]]\n"
      << "                [--header ID LIBRARY CLASS]... [--answer N]... [--limit SECONDS]\n"
      << "                [--settle MS] [--dictionary FILE] [--settings DIR] [--toolbars]\n"
      << "                [--staging DIR] [--printer DEVICE]... [--select DOCUMENT:PATH]... [--away]\n"
      << "                [--catalog FILE] [--catalog-enter NAME]... [--catalog-select NAME]...\n"
      << "                [--type DIALOG:CONTROL=TEXT]... [--choose DIALOG:CONTROL=LINE]... [--ok "
         "DIALOG]...\n"
      << "                [--close DIALOG]...\n"
      << "                [--mask PATH VALUE]... [--tree] [--no-referenced-documents]\n"
      << "                [-- HOST-ARGUMENT...]\n";
  return 2;
}

struct HeaderSpec {
  std::string id, library, className;
};

struct MaskSpec {
  std::string path;
  int value = 0;
};

struct Options {
  std::string documents;
  std::vector<std::string> open;
  std::vector<std::string> made;  // types of new documents
  std::vector<HeaderSpec> headers;
  std::string run;
  std::string argument;
  std::vector<int> answers;
  int limitSeconds = 60;
  int settleMs = 1500;
  std::string dictionary;
  std::string settings;
  bool toolbars = false;
  std::vector<MaskSpec> masks;
  bool tree = false;
  bool noReferencedDocuments = false;  // Tools > Options: "Load referenced documents" off
  std::string staging;                 // the save's staging folder, told after the command
  std::vector<std::string> printers;
  std::vector<std::string> hostArguments;
  std::vector<std::string> selections;  // "DOCUMENT:PATH", the user's first selection
  bool away = false;                    // the user works in another program's window first
  std::string defaultCatalog;           // the catalog the catalog browser shows when it opens
  // The user's acts in the catalog browser once it shows a catalog: "enter" a
  // chapter or "select" a description, and its name.
  std::vector<std::pair<std::string, std::string>> catalogActs;
  // The user's acts in dialogs once they are shown, in order: "type" or "choose"
  // ("DIALOG:CONTROL=VALUE"), "ok" and "close" ("DIALOG").
  std::vector<std::pair<std::string, std::string>> dialogActs;
};

bool toInt(const std::string& text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < 0 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

std::string programFolder(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0, ec);
  return self.parent_path().string();
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The libraries the dictionary file names, once each, in order.
std::vector<std::string> dictionaryLibraries(const std::string& path, bool& read) {
  std::vector<std::string> libraries;
  std::ifstream in(path);
  read = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string lateType, interfaceName, library;
    if (!(words >> lateType) || lateType[0] == '#' || !(words >> interfaceName >> library)) continue;
    bool known = false;
    for (const std::string& l : libraries) known = known || l == library;
    if (!known) libraries.push_back(library);
  }
  return libraries;
}

// ---- What the add-in says to its peers --------------------------------------------

std::string plainRequest(const std::string& text) {
  const std::string separator = "__param__";
  size_t at = text.find(separator);
  std::string out = text.substr(0, at);
  std::string params;
  while (at != std::string::npos) {
    const size_t start = at + separator.size();
    at = text.find(separator, start);
    params += (params.empty() ? "" : ", ") + text.substr(start, at == std::string::npos ? at : at - start);
  }
  return params.empty() ? out : out + " (" + params + ")";
}

// What a request or an inbound message means to the user; empty when the word is not one of these.
std::string meaning(const std::string& word) {
  static const std::map<std::string, std::string> words = {
      {"AskCATDebugOptions", "asks for the debug flags"},
      {"IsCorEngFreeCommand", "asks whether the companion is free"},
      {"TClassCheckCorEngBusy", "asks whether the companion is busy"},
      {"LockSocketServerCommand", "takes the companion's lock for the command"},
      {"UnlockSocketServerCommand", "releases the companion's lock"},
      {"SaveManagerCommand", "asks the companion to show its Save Manager with desc.xml"},
      {"DCHInSaveManagerAction", "shows CATIA's selection in the Save Manager"},
      {"DCHInCATIADoneAction", "CATIA has selected what the companion listed"},
      {"CloseKPRLessServer", "asks the PDM side's gateway to close"},
      {"Msg2DCH 1", "the Save Manager lets the user work in CATIA"},
      {"Msg2DCHInSaveManagerDone", "the Save Manager has shown the selection"},
      {"Msg2SaveManagerClosed 1", "the user closed the Save Manager with Cancel"},
      {"Msg2CATIAToFront", "the PDM side brings CATIA to the front"},
      {"Msg2DCHInCATIA", "the PDM side asks CATIA to select what it lists"},
  };
  auto found = words.find(word);
  if (found != words.end()) return found->second;
  const std::string name = word.substr(0, word.find(' '));
  if (name == "Msg2DCH") return "the Save Manager locks CATIA";
  if (name == "Msg2SaveManagerClosed") return "the user closed the Save Manager to save";
  if (name.compare(0, 4, "Mav2") == 0) return "the PDM side starts the command " + name;
  return std::string();
}

std::string withMeaning(const std::string& shown, const std::string& word) {
  const std::string m = meaning(word);
  return m.empty() ? shown : shown + " - " + m;
}

// ---- Files of the temporary folder ---------------------------------------------------

struct FileState {
  uintmax_t size = 0;
  std::filesystem::file_time_type time;
  bool operator==(const FileState& o) const { return size == o.size && time == o.time; }
};

std::map<std::string, FileState> snapshot(const std::string& folder) {
  std::map<std::string, FileState> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    FileState s;
    s.size = it->file_size(ec);
    s.time = it->last_write_time(ec);
    files[it->path().filename().string()] = s;
  }
  return files;
}

// A description file for the companion ("desc.xml"): one tag or value a line,
// "<DESCFILE>" around it all, the count "NBElements" in its header, then the
// elements, one block each named after its document type. Empty when the file
// is not one.
std::string descriptionSummary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (lines.size() < 2 || lines[1] != "<DESCFILE>") return std::string();
  int depth = 0, blocks = 0;
  std::string count;
  std::map<std::string, int> kinds;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.size() < 3 || l[0] != '<' || l.back() != '>') continue;  // a value
    if (l[1] == '/') {
      --depth;
      continue;
    }
    const std::string tag = l.substr(1, l.size() - 2);
    if (depth == 1 && tag == "NBElements" && count.empty() && i + 1 < lines.size()) count = lines[i + 1];
    if (depth == 1 && tag != "Options" && tag != "NBElements") {
      ++kinds[tag];
      ++blocks;
    }
    ++depth;
  }
  std::string out =
      "the description of " + (count.empty() ? std::string("an unknown number of") : count) + " elements";
  std::string list;
  for (const auto& [kind, n] : kinds) list += (list.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
  if (!list.empty()) out += " (" + list + ")";
  if (count != std::to_string(blocks)) out += ", but it holds " + std::to_string(blocks);
  return out;
}

bool isXml(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

// The files the command writes, watched while it runs: some, such as
// "catia_options.txt", are for the companion only and gone at the command's end.
struct WrittenFile {
  uintmax_t size = 0;
  std::string description;  // of a description file
};
std::mutex filesLock;
std::string watchedFolder;
std::map<std::string, FileState> filesBefore, filesSeen;
std::map<std::string, WrittenFile> filesWritten;

void watchFiles(const std::string& folder) {
  std::lock_guard<std::mutex> guard(filesLock);
  watchedFolder = folder;
  filesBefore = filesSeen = snapshot(folder);
}

void noteFiles() {
  std::lock_guard<std::mutex> guard(filesLock);
  if (watchedFolder.empty()) return;
  for (const auto& [name, state] : snapshot(watchedFolder)) {
    auto seen = filesSeen.find(name);
    if (seen != filesSeen.end() && seen->second == state) continue;
    filesSeen[name] = state;
    auto old = filesBefore.find(name);
    if (old != filesBefore.end() && old->second == state) continue;
    WrittenFile w;
    w.size = state.size;
    if (isXml(name)) w.description = descriptionSummary(watchedFolder + "/" + name);
    filesWritten[name] = w;
  }
}

// The records of one of the save's side files, -1 for another file: each
// record of "multilink_desc" opens with "<Multilink>", of "cache_desc" takes
// three lines, of the geometry and composites files opens with "<GEO>" or
// "<grp>".
int sideFileRecords(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  const std::map<std::string, std::string> opening = {{"multilink_desc", "<Multilink>"},
                                                      {"geo_desc", "<GEO>"},
                                                      {"geo_data_desc.xml", "<GEO>"},
                                                      {"composites_desc.xml", "<grp>"}};
  const std::vector<std::string> lines = rq3host::linesOf(path);
  if (name == "cache_desc") {
    size_t filled = 0;
    for (const std::string& l : lines) filled += l.empty() ? 0 : 1;
    return static_cast<int>(filled / 3);
  }
  const auto found = opening.find(name);
  if (found == opening.end()) return -1;
  return static_cast<int>(std::count(lines.begin(), lines.end(), found->second));
}

// What the PDM's answer (the last "desc.xml") says of a file of the staging
// folder: the name the document had in CATIA when the PDM renamed it, or, for
// an auxiliary file the PDM asked of a document, its type and that document.
struct StagedName {
  std::string oldName;
  std::string auxiliaryType, auxiliaryOf;
};

std::map<std::string, StagedName> stagedNames(const std::vector<std::string>& answer) {
  std::map<std::string, StagedName> names;
  std::string oldName, newName;
  std::vector<std::pair<std::string, std::string>> auxiliaries;  // type, file
  bool inAuxiliaries = false, inAttribut = false;
  std::vector<std::string> values;
  for (size_t i = 0; i < answer.size(); ++i) {
    const std::string& line = answer[i];
    if (line == "<Item_Info>") oldName.clear(), newName.clear(), auxiliaries.clear();
    if (i + 1 < answer.size() && !inAuxiliaries) {
      if (line == "<Old_File_Name>") oldName = answer[i + 1];
      if (line == "<File_Name>") newName = answer[i + 1];
    }
    if (line == "<Auxiliaries>") inAuxiliaries = true;
    if (line == "</Auxiliaries>") inAuxiliaries = false;
    if (inAuxiliaries && line == "<Attribut>")
      inAttribut = true, values.clear();
    else if (inAuxiliaries && line == "</Attribut>") {
      inAttribut = false;
      for (size_t v = 0; v + 1 < values.size(); v += 2) auxiliaries.emplace_back(values[v], values[v + 1]);
    } else if (inAttribut) {
      values.push_back(line);
    }
    if (line != "</Item_Info>" || newName.empty()) continue;
    if (!oldName.empty() && oldName != newName) names[newName].oldName = oldName;
    for (const auto& [type, file] : auxiliaries) {
      names[file].auxiliaryType = type;
      names[file].auxiliaryOf = newName;
    }
  }
  return names;
}

// The documents the save wrote into the staging folder, each with the name
// it had in CATIA when the PDM's answer renamed it, and the auxiliary files
// the answer asked of them; a PDF with the pages read back from the file.
void tellStaging(const std::string& staging, const std::string& temp) {
  const std::map<std::string, StagedName> names = stagedNames(rq3host::linesOf(temp + "/desc.xml"));
  std::vector<std::pair<std::string, uintmax_t>> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(staging, ec))
    if (entry.is_regular_file()) files.emplace_back(entry.path().filename().string(), entry.file_size());
  std::sort(files.begin(), files.end());
  if (files.empty()) say("Nothing was written into the staging folder " + staging + ".");
  for (const auto& [name, size] : files) {
    const auto found = names.find(name);
    const StagedName named = found == names.end() ? StagedName() : found->second;
    const std::string sized = name + " (" + std::to_string(size) + " bytes)";
    if (named.auxiliaryOf.empty()) {
      say("Document written into the staging folder: " + sized +
          (named.oldName.empty() ? "" : ", saved from " + named.oldName + " under the name the PDM gave it"));
      continue;
    }
    std::string type = named.auxiliaryType;
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    std::string line = "Auxiliary file written into the staging folder: " + sized + ", the " + type +
                       " the PDM asked of " + named.auxiliaryOf;
    if (type == "PDF") {
      const int pages = pdfprinter::pageCount(staging + "/" + name);
      line += pages < 0 ? ", but it cannot be read as a PDF"
                        : ", " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
                              " read back from the file";
    }
    say(line);
  }
}

void tellFiles() {
  noteFiles();
  std::lock_guard<std::mutex> guard(filesLock);
  const std::map<std::string, FileState> now = snapshot(watchedFolder);
  for (const auto& [name, w] : filesWritten) {
    std::string line =
        "File written in the temporary folder: " + name + " (" + std::to_string(w.size) + " bytes)";
    if (!w.description.empty()) line += ": " + w.description;
    const int records = now.count(name) ? sideFileRecords(watchedFolder + "/" + name) : -1;
    if (records >= 0) line += ", " + std::to_string(records) + (records == 1 ? " record" : " records");
    if (!now.count(name)) line += ", removed again by the command's end";
    say(line);
  }
  // The error reports of the add-in's system log, which say why a command stopped.
  for (const auto& [name, w] : filesWritten) {
    if (name.size() < 7 || name.compare(name.size() - 7, 7, ".syslog") != 0 || !now.count(name)) continue;
    for (const std::string& line :
         rq3host::errorRecordsAccount(name, rq3host::linesOf(watchedFolder + "/" + name)))
      say(line);
  }
}

void tellDialogsAndScripts();

// What the companion told the add-in, for the outcome.
std::mutex heardLock;
std::vector<std::string> requestsSent;
std::vector<std::string> requestTexts;  // as sent, parameters included
std::vector<std::string> inboundHeard;

std::atomic<int> companionPort{0};

// The road: CATIA as it was before it, what the PDM side was handed on the
// way, and the exchange files already told.
std::mutex roadLock;
rq3host::CatiaState roadBefore;
std::string roadStaging, roadTemp;
bool roadStarted = false;
rq3host::ExchangeFiles exchangeTold;
std::vector<std::string> roadFacts;
std::string saveManagerOutcome;
// What the user does in the catalog browser once it shows a catalog, and in
// dialogs once they are shown, in order.
std::vector<std::pair<std::string, std::string>> catalogActs, dialogActs;

// The requests that only frame a command's exchange with the companion.
bool isFramingRequest(const std::string& word) {
  for (const char* w : {"AskCATDebugOptions", "IsCorEngFreeCommand", "TClassCheckCorEngBusy",
                        "LockSocketServerCommand", "UnlockSocketServerCommand", "CATIAIsRunningCommand"})
    if (word == w) return true;
  return false;
}

// The request as the PDM side takes it, its lock identifier left out, and the
// exchange files written for it.
void noteRequest(const std::string& bytes) {
  const std::string word = bytes.substr(0, bytes.find("__param__"));
  if (isFramingRequest(word)) return;
  std::string shown = plainRequest(bytes);
  for (const std::string& lock : {std::string("process_id=")}) {
    const size_t at = shown.find(lock);
    if (at == std::string::npos) continue;
    size_t end = shown.find_first_of(",)", at);
    if (end != std::string::npos && shown[end] == ',') end += 2;
    shown.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  for (const std::string& empty : {std::string(" ()"), std::string(", )")}) {
    const size_t at = shown.find(empty);
    if (at != std::string::npos) shown.replace(at, empty.size(), empty == " ()" ? "" : ")");
  }
  std::lock_guard<std::mutex> guard(roadLock);
  std::string files;
  for (const std::string& f : rq3host::exchangeFilesWritten(roadTemp, exchangeTold))
    files += (files.empty() ? " with " : " and ") + f;
  exchangeTold = rq3host::exchangeFiles(roadTemp);
  roadFacts.push_back("the PDM received " + shown + files);
}

// CATIA before the road, and the exchange files already there.
void noteRoadStart(const std::string& staging, const std::string& temp) {
  std::lock_guard<std::mutex> guard(roadLock);
  roadStaging = staging;
  roadTemp = temp;
  roadBefore = rq3host::observeCatia(staging);
  exchangeTold = rq3host::exchangeFiles(temp);
}

// The PDM side starts the road: what it delivered before counts as there before.
void noteRoadStarted(const std::string& text) {
  if (text.compare(0, 4, "Mav2") != 0) return;
  std::lock_guard<std::mutex> guard(roadLock);
  if (roadStarted) return;
  roadStarted = true;
  rq3host::observeStaging(roadBefore, roadStaging);
  exchangeTold = rq3host::exchangeFiles(roadTemp);
}

void tellSent(int port, const std::string& bytes) {
  activity = true;
  noteFiles();              // what the companion is about to read
  tellDialogsAndScripts();  // what came before
  const std::string progress = "msg@PB:from=CATIA::";
  const std::string relay = "Msg@QV2:";
  if (bytes.compare(0, progress.size(), progress) == 0) {
    // One send may carry several progress messages.
    std::string rest = bytes;
    while (rest.compare(0, progress.size(), progress) == 0) {
      size_t next = rest.find(";" + progress);
      std::string one =
          rest.substr(progress.size(), next == std::string::npos ? next : next - progress.size());
      if (!one.empty() && one.back() == ';') one.pop_back();
      say("Progress window: " + one);
      if (next == std::string::npos) break;
      rest = rest.substr(next + 1);
    }
  } else if (bytes.compare(0, relay.size(), relay) == 0) {
    say("Page message to the companion: " + bytes);
  } else {
    const std::string word = bytes.substr(0, bytes.find("__param__"));
    {
      std::lock_guard<std::mutex> guard(heardLock);
      requestsSent.push_back(word);
      requestTexts.push_back(bytes);
    }
    if (port > 0) companionPort = port;
    say(withMeaning("Request to the companion: " + plainRequest(bytes), word));
    noteRequest(bytes);
  }
}

void tellIncoming(HWND, const std::string& text) {
  activity = true;
  {
    std::lock_guard<std::mutex> guard(heardLock);
    inboundHeard.push_back(text);
  }
  noteRoadStarted(text);
  say(withMeaning("Message from the companion on the inbound field: " + text, text));
}

std::string answerText(int answer) {
  switch (answer) {
    case 0:
      return "no answer (the box could not be shown)";
    case 1:
      return "OK";
    case 2:
      return "Cancel";
    case 3:
      return "Yes";
    case 4:
      return "No";
    case 6:
      return "Yes";
    case 7:
      return "No";
    default:
      return std::to_string(answer);
  }
}

// How the user answered a box; one the user had no answer for was closed with
// its default button, as a user who only confirms it does.
std::string answeredText(int answer, bool byDefault) {
  if (byDefault) return "no answer was played: its default answer, " + answerText(answer) + ", was taken";
  return "answered " + answerText(answer);
}

std::string hresultText(HRESULT rc) {
  if (rc == S_OK) return "S_OK";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(rc));
  return buffer;
}

// The dialogs, scripts and header starts told so far.
std::mutex toldLock;
size_t boxesTold = 0, notifiesTold = 0, scriptsTold = 0, startsTold = 0;
// The shell's opens of documents and the file dialogs shown, told once each.
size_t shellOpensTold = 0;
std::vector<const CATDlgFile*> fileDialogsTold;

std::string startText(const catframe::HeaderStart& s) {
  const std::string header = "Command header " + s.id + " started";
  if (s.outcome == "started") return header + ": the command " + s.className + " of " + s.library + ".";
  if (s.outcome == "library not installed")
    return header + ", but its library " + s.library + " is not installed: no command.";
  if (s.outcome == "class unknown")
    return header + ", but its library " + s.library + " has no class " + s.className + ": no command.";
  return header + ", but " + s.className + " of " + s.library + " made no command.";
}

void tellDialogsAndScripts() {
  std::lock_guard<std::mutex> guard(toldLock);
  const std::vector<win::desktop::MessageBoxRecord> b = win::desktop::messageBoxes();
  for (; boxesTold < b.size(); ++boxesTold)
    say("Message box \"" + b[boxesTold].caption + "\": " + b[boxesTold].text + " - " +
        answeredText(b[boxesTold].answer, b[boxesTold].byDefault));
  const std::vector<catdialog::NotifyRecord> n = catdialog::notifies();
  for (; notifiesTold < n.size(); ++notifiesTold)
    say("Dialog \"" + n[notifiesTold].title + "\": " + n[notifiesTold].message + " - " +
        answeredText(n[notifiesTold].answer, n[notifiesTold].byDefault));
  const std::vector<catmodel::ScriptCall> s = catmodel::scriptsRun();
  for (; scriptsTold < s.size(); ++scriptsTold)
    say("Script run: " + s[scriptsTold].program + " of " + s[scriptsTold].library + " (" +
        hresultText(s[scriptsTold].result) + ")");
  const std::vector<catframe::HeaderStart> h = catframe::headerStarts();
  for (; startsTold < h.size(); ++startsTold) say(startText(h[startsTold]));
  const std::vector<win::processes::Opened> o = win::processes::opened();
  for (; shellOpensTold < o.size(); ++shellOpensTold)
    say("The shell is asked to open " + o[shellOpensTold].arguments.front() +
        (o[shellOpensTold].opened ? ": its program (the default browser) opens it"
                                  : ": it is not there, nothing opens"));
  for (const CATDlgFile* d : catdialog::shownFileDialogs()) {
    if (std::find(fileDialogsTold.begin(), fileDialogsTold.end(), d) != fileDialogsTold.end()) continue;
    fileDialogsTold.push_back(d);
    say("File dialog \"" + d->GetTitle().ConvertToUTF8() + "\" shown in " +
        d->GetDirectory().ConvertToUTF8() + " (no file is chosen here)");
  }
}

void tellRoadOutcome(const std::string& staging, const std::string& last);

// A command ends CATIA: what it did is told first.
void tellExit(UINT exitCode) {
  tellDialogsAndScripts();
  tellFiles();
  tellRoadOutcome(roadStaging, "CATIA ended with exit code " + std::to_string(exitCode));
  say("CATIA ends with exit code " + std::to_string(exitCode) + ".");
  win::desktop::closeToOtherProcesses();
}

// ---- The add-ins' headers, toolbars and menus ------------------------------------------

std::string headerText(CATCommandHeader* h) {
  const std::string library = h->GetLibraryName().str();
  std::string line = h->GetID().str() + ": " + h->GetCommandClassName().str() + " of " + library;
  if (!CATIsLibraryRegistered(library.c_str())) line += " (not installed)";
  if (!h->GetVisibility()) line += ", not in the command lists";
  return line;
}

std::string quotedTitle(const CATUnicodeString& title) {
  return title.IsNull() ? std::string() : " \"" + title.ConvertToUTF8() + "\"";
}

void tellAccess(const CATCmdAccess* node, const std::string& indent);

// ---- The specification trees and the masks ---------------------------------------------

void tellTrees() {
  for (CATFrmWindow* w : catframe::windows()) {
    auto* window = dynamic_cast<CATFrmNavigGraphicWindow*>(w);
    if (!window) continue;
    say("The specification tree of the window " + window->GetBaseName().ConvertToUTF8() + ":");
    for (const std::string& line : catframe::describeTree(window)) say("  " + line);
  }
}

void setMasks(const std::vector<MaskSpec>& masks) {
  // The document of the first window opened.
  CATDocument* document = nullptr;
  std::vector<CATFrmWindow*> all = catframe::windows();
  if (!all.empty() && all.front()->GetEditor()) document = all.front()->GetEditor()->GetDocument();
  MSKIMaskManager_var manager = CATBaseUnknown_var(GetPtrSession());
  for (const MaskSpec& m : masks) {
    CATIProduct* found = document ? catmodel::findProduct(document, m.path) : nullptr;
    CATISpecObject_var product = CATBaseUnknown_var(found);
    const HRESULT rc = !!manager && !!product ? manager->setMask(product, m.value) : E_FAIL;
    say("The mask of \"" + m.path + "\" set to " + std::to_string(m.value) +
        (rc == S_OK      ? "."
         : rc == S_FALSE ? ": it had it already."
                         : ": it could not be set."));
  }
}

void tellChain(const CATCmdAccess* first, const std::string& indent) {
  for (const CATCmdAccess* node = first; node; node = node->GetNext()) tellAccess(node, indent);
}

void tellAccess(const CATCmdAccess* node, const std::string& indent) {
  const std::string name = node->GetName().str();
  if (const auto* starter = dynamic_cast<const CATCmdStarter*>(node)) {
    CATCommandHeader* header = nullptr;
    CATAfrGetCommandHeader(starter->GetCommand(), header);
    say(indent + name + ": " + starter->GetCommand().str() +
        (header ? quotedTitle(header->GetTitle()) : std::string(" (no such header)")));
    return;
  }
  if (dynamic_cast<const CATCmdSeparator*>(node)) {
    say(indent + name + ": a separator");
    return;
  }
  const auto* container = dynamic_cast<const CATCmdContainer*>(node);
  if (container && container->IsToolbar()) {
    const std::string anchor = container->GetAnchorName().str();
    say(indent + "Toolbar " + name + quotedTitle(container->GetTitle()) +
        (anchor.empty() ? "" : ", next to " + anchor) +
        (container->GetToolbarVisibility() ? "" : ", hidden") + ":");
  } else if (container && container->GetMenuBar()) {
    say(indent + "Menu bar " + container->GetMenuBar()->GetName().str() + " of " + name + ":");
    tellChain(container->GetMenuBar()->GetChild(), indent + "  ");
  } else {
    say(indent + "Menu " + name + quotedTitle(container ? container->GetTitle() : CATUnicodeString()) + ":");
  }
  tellChain(node->GetChild(), indent + "  ");
}

void tellToolbars() {
  for (const std::string& addIn : cathost::addIns()) {
    const std::vector<CATCommandHeader*> headers = cathost::addInHeaders(addIn);
    const CATCmdContainer* tree = cathost::addInToolbars(addIn);
    if (headers.empty() && !tree) continue;
    say("The add-in " + addIn + " made " + std::to_string(headers.size()) + " command header" +
        (headers.size() == 1 ? "" : "s") + (headers.empty() ? "." : ":"));
    for (CATCommandHeader* h : headers) say("  " + headerText(h));
    if (tree) tellAccess(tree, "");
  }
}

bool sent(const std::string& word) {
  std::lock_guard<std::mutex> guard(heardLock);
  for (const std::string& w : requestsSent)
    if (w == word) return true;
  return false;
}

bool heard(const std::string& text) {
  std::lock_guard<std::mutex> guard(heardLock);
  for (const std::string& t : inboundHeard)
    if (t == text) return true;
  return false;
}

// Whether something still listens on the companion's port (a second at most).
bool companionListens() {
  const int port = companionPort.load();
  if (port <= 0) return false;
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return false;
  bool listens = false;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s != INVALID_SOCKET) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ULONG nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    if (connect(s, reinterpret_cast<SOCKADDR*>(&address), sizeof address) == 0) {
      listens = true;
    } else if (WSAGetLastError() == WSAEWOULDBLOCK) {
      WSAPOLLFD watch{s, POLLWRNORM, 0};
      int error = -1;
      int length = sizeof error;
      listens =
          WSAPoll(&watch, 1, 1000) == 0 ||
          (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error == 0);
    }
    closesocket(s);
  }
  WSACleanup();
  return listens;
}

// The request that handed the companion the command's lock identifier
// ("process_id" of the lock); empty when none did.
std::string lockHandedOver() {
  std::lock_guard<std::mutex> guard(heardLock);
  std::string lock, handedWith;
  for (const std::string& text : requestTexts) {
    const std::string word = text.substr(0, text.find("__param__"));
    const size_t at = text.find("__param__process_id=");
    const std::string id = at == std::string::npos
                               ? std::string()
                               : text.substr(at + 20, text.find("__param__", at + 1) - at - 20);
    if (word == "LockSocketServerCommand")
      lock = id;
    else if (!lock.empty() && id == lock && word != "UnlockSocketServerCommand")
      handedWith = word;
  }
  return handedWith;
}

// How the exchange with the companion ended, in a few words.
void tellOutcome() {
  if (sent("SaveManagerCommand")) {
    if (heard("Msg2SaveManagerClosed 1"))
      saveManagerOutcome =
          "the Save Manager was shown and the user closed it with Cancel: nothing was saved into the PDM";
    else if (sent("UnlockSocketServerCommand"))
      saveManagerOutcome = "the Save Manager was shown and closed; the save went on after it";
    else
      saveManagerOutcome = "the Save Manager was shown but not closed before the end";
  }
  if (!sent("LockSocketServerCommand")) return;
  const std::string handedWith = lockHandedOver();
  if (sent("UnlockSocketServerCommand"))
    say("The companion's lock was taken and released.");
  else if (!handedWith.empty())
    say("The companion's lock was taken and left with the companion, which had its identifier with " +
        handedWith + " and gives it back when that is done.");
  else if (!companionListens())
    say("The companion's lock was taken and not released: the companion is gone, and its lock with it.");
  else
    say("The companion's lock was taken and NOT released.");
}

// What the command left of CATIA to the user: a screen it did not unlock,
// headers it did not give back.
// The documents the run brought into the session (a load's), in load order.
void tellDocumentsLoaded(const std::vector<std::string>& before) {
  std::string loaded;
  for (const std::string& name : catmodel::documentsInSession())
    if (std::find(before.begin(), before.end(), name) == before.end())
      loaded += (loaded.empty() ? "" : ", ") + name;
  if (!loaded.empty()) say("Documents the run loaded: " + loaded + ".");
}

void tellCatiaState() {
  if (CATScriptUtilities::IsScreenLocked()) say("CATIA's screen was left locked.");
  std::string greyed;
  for (int i = 1; i <= CATCommandHeader::GetHeaderCount(); ++i) {
    CATCommandHeader* header = CATCommandHeader::GetHeaderFromList(i);
    if (header && !header->IsAvailable())
      greyed += (greyed.empty() ? "" : ", ") + std::string(header->GetID().CastToCharPtr());
  }
  if (!greyed.empty()) say("Command headers left unavailable: " + greyed + ".");
}

// The first line of a text.
std::string firstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// What the user was told and asked during the run.
std::vector<std::string> dialogFacts() {
  std::vector<std::string> facts;
  auto told = [&](const std::string& text, int answer, bool byDefault) {
    const std::string shown = "\"" + firstLine(text) + "\"";
    if (answer == 1)
      facts.push_back("told " + shown);
    else if (byDefault)
      facts.push_back("asked " + shown + " and took its default answer " + answerText(answer) +
                      " (no answer was played)");
    else
      facts.push_back("asked " + shown + " and answered " + answerText(answer));
  };
  for (const win::desktop::MessageBoxRecord& b : win::desktop::messageBoxes())
    told(b.text, b.answer, b.byDefault);
  for (const catdialog::NotifyRecord& n : catdialog::notifies()) told(n.message, n.answer, n.byDefault);
  return facts;
}

// The information dialog, where the run placed it.
// Where the information dialog was shown, before the user closed it.
std::vector<std::string> placedBeforeClosing;

std::vector<std::string> placedFacts() {
  std::vector<std::string> facts;
  auto* dialog = dynamic_cast<CATDialog*>(catdialog::find("IWDialog"));
  if (!dialog || !dialog->GetWindowHandle() || dialog->GetVisibility() != CATDlgShow)
    return placedBeforeClosing;
  const RECT r = win::desktop::windowRect(dialog->GetWindowHandle());
  facts.push_back("the information dialog was placed at " + std::to_string(r.left) + "," +
                  std::to_string(r.top) + " (" + std::to_string(r.right - r.left) + " x " +
                  std::to_string(r.bottom - r.top) + ")");
  return facts;
}

// The road's account ends with what it did, read back from CATIA, the files
// and what the PDM side was handed: one line.
void tellRoadOutcome(const std::string& staging, const std::string& last) {
  std::vector<std::string> facts;
  {
    std::lock_guard<std::mutex> guard(roadLock);
    for (const std::string& f : rq3host::changesOf(roadBefore, rq3host::observeCatia(staging)))
      facts.push_back(f);
    for (const std::string& f : roadFacts) facts.push_back(f);
  }
  const std::vector<catframe::HeaderStart> starts = catframe::headerStarts();
  for (size_t i = 1; i < starts.size(); ++i)
    if (starts[i].outcome == "started") facts.push_back("then " + starts[i].id + " ran");
  for (const std::string& f : placedFacts()) facts.push_back(f);
  for (const win::processes::Opened& opened : win::processes::opened())
    facts.push_back("the shell opened " + opened.arguments.front());
  for (const std::string& f : dialogFacts()) facts.push_back(f);
  if (!last.empty()) facts.push_back(last);
  std::string line;
  for (const std::string& f : facts) line += (line.empty() ? "" : "; ") + f;
  // A save's outcome opens with how its Save Manager ended, a sentence of its own.
  if (!saveManagerOutcome.empty())
    say("Outcome: " + saveManagerOutcome + "." + (line.empty() ? "" : " What it did: " + line + "."));
  else
    say("Outcome: " + (line.empty() ? std::string("nothing was done") : line) + ".");
}

bool noCommandRuns();

// The user's next act in the catalog browser, once it shows a catalog and no
// command runs: 1 when the user acted.
int actInCatalogBrowser() {
  if (catalogActs.empty() || !noCommandRuns()) return 0;
  const std::vector<std::string> shown = catframe::describeCatalogBrowser();
  if (shown.empty() || shown.front().rfind("catalog ", 0) != 0) return 0;
  const auto [act, name] = catalogActs.front();
  catalogActs.erase(catalogActs.begin());
  const bool done =
      act == "enter" ? catframe::userEntersChapter(name) : catframe::userSelectsDescription(name);
  say(!done            ? "The catalog browser shows no " + name + " to " + act + "."
      : act == "enter" ? "The user enters the chapter " + name + " in the catalog browser."
                       : "The user selects " + name + " in the catalog browser.");
  return 1;
}

// The user's next act in a dialog, once the dialog is shown: 1 when the user acted.
int actInDialog() {
  if (dialogActs.empty()) return 0;
  const auto [act, what] = dialogActs.front();
  const std::string dialogName = what.substr(0, what.find(':'));
  CATDialog* dialog = catdialog::find(dialogName);
  if (!dialog || !catdialog::reachable(dialog)) return 0;
  dialogActs.erase(dialogActs.begin());
  if (act == "ok") {
    say(catdialog::userClicksOK(dialog) ? "The user clicks OK in " + dialogName + "."
                                        : "The user cannot click OK in " + dialogName + ".");
    return 1;
  }
  if (act == "close") {
    auto* window = dynamic_cast<CATDlgWindow*>(dialog);
    if (window) {
      placedBeforeClosing = placedFacts();
      catdialog::userClosesWindow(window);
    }
    say(window ? "The user closes " + dialogName + "." : "The user cannot close " + dialogName + ".");
    return 1;
  }
  const size_t colon = what.find(':'), equal = what.find('=', colon);
  const std::string control = what.substr(colon + 1, equal - colon - 1), text = what.substr(equal + 1);
  CATDialog* target = catdialog::find(control, dialog);
  const bool done = target && (act == "type" ? catdialog::userTypes(target, text)
                                             : catdialog::userChooses(target, std::atoi(text.c_str())));
  say(!done           ? "The user cannot " + act + " " + text + " in " + control + "."
      : act == "type" ? "The user types \"" + text + "\" in " + control + "."
                      : "The user chooses line " + text + " of " + control + ".");
  return 1;
}

// Runs the loop until `done` holds, nothing is queued and nothing more is
// owed: while `owed` holds, a peer's message is still awaited, for at most
// `waitMs` after the last event. Until the deadline; whether it got there.
template <class Done, class Owed>
bool pump(Done done, Owed owed, int waitMs, Clock::time_point deadline) {
  Clock::time_point last = Clock::now();
  while (Clock::now() < deadline) {
    // What comes in 10 ms: tasks, time-outs, texts posted from elsewhere.
    const int ran = catloop::runFor(10) + actInCatalogBrowser() + actInDialog();
    tellDialogsAndScripts();
    noteFiles();
    if (ran > 0 || activity.exchange(false)) {
      last = Clock::now();
      continue;
    }
    if (done() && (!owed() || Clock::now() - last >= std::chrono::milliseconds(waitMs))) return true;
  }
  return false;
}

bool noCommandRuns() { return catcommand::activeCommands().empty() && cathost::pendingTimeOuts().empty(); }

// ---- The time limit -----------------------------------------------------------------

// How far the host has come: the limit holds for the add-ins' start and the
// run, and the account and CATIA's close after it get a few seconds more.
enum class Stage { Starting, Running, Closing, Ended };
std::atomic<Stage> stage{Stage::Starting};
const std::chrono::seconds kClosingGrace(10);

// The loop gives up at the limit by itself; when it cannot, because the
// add-in waits in a call of its own (a peer that never answers), the
// watchdog tells what did not end and stops CATIA, a second later.
void watchLimit(Clock::time_point deadline, int limitSeconds, std::string running) {
  std::this_thread::sleep_until(deadline + std::chrono::seconds(1));
  const Stage reached = stage.load();
  std::string what;
  if (reached == Stage::Starting)
    what = "The add-ins did not start within " + std::to_string(limitSeconds) + " s";
  else if (reached == Stage::Running)
    what = running + " did not end within " + std::to_string(limitSeconds) + " s";
  if (what.empty()) {
    std::this_thread::sleep_until(deadline + kClosingGrace);
    if (stage.load() == Stage::Ended) return;
    what = "CATIA did not close within " + std::to_string(kClosingGrace.count()) + " s after its limit of " +
           std::to_string(limitSeconds) + " s";
  }
  if (stage.load() == Stage::Ended) return;
  say(what + ": the add-in still waits in a call, CATIA is stopped.");
  win::desktop::closeToOtherProcesses();
  std::_Exit(1);
}

// The companion that answered the add-ins' start answers the inbound field
// they recorded with a first message of its own.
bool companionAnswerOwed() {
  if (companionPort.load() <= 0) return false;
  std::lock_guard<std::mutex> guard(heardLock);
  return inboundHeard.empty();
}

bool nothingOwed() { return false; }

// A companion that answered may set the inbound field again, until it says
// that its scenario is over and nothing came from it meanwhile (its last
// texts reach this process before it answers), or it is gone.
bool companionMayTalk() {
  const int port = companionPort.load();
  if (port <= 0) return false;
  switch (companion::askScenario(port)) {
    case companion::ScenarioState::Over:
      return activity.load();
    case companion::ScenarioState::Going:
      return true;
    case companion::ScenarioState::Unknown:
      break;
  }
  return companionListens();
}

// Reads the arguments into the options; 0, or the exit code of a bad argument.
int parseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--") {
      for (++i; i < argc; ++i) o.hostArguments.push_back(argv[i]);
    } else if (a == "--documents") {
      if (!value(o.documents)) return usage("--documents needs a folder");
    } else if (a == "--staging") {
      if (!value(o.staging)) return usage("--staging needs a folder");
    } else if (a == "--printer") {
      if (!value(v)) return usage("--printer needs a device name");
      o.printers.push_back(v);
    } else if (a == "--open") {
      if (!value(v)) return usage("--open needs a file");
      o.open.push_back(v);
    } else if (a == "--new") {
      if (!value(v)) return usage("--new needs a document type");
      o.made.push_back(v);
    } else if (a == "--run") {
      if (!value(o.run)) return usage("--run needs a header identifier");
    } else if (a == "--argument") {
      if (!value(o.argument)) return usage("--argument needs a text");
    } else if (a == "--header") {
      HeaderSpec h;
      if (!value(h.id) || !value(h.library) || !value(h.className))
        return usage("--header needs an identifier, a library and a class");
      o.headers.push_back(h);
    } else if (a == "--answer") {
      int n = 0;
      if (!value(v) || !toInt(v, n)) return usage("--answer needs a number");
      o.answers.push_back(n);
    } else if (a == "--limit") {
      if (!value(v) || !toInt(v, o.limitSeconds) || o.limitSeconds == 0)
        return usage("--limit needs seconds");
    } else if (a == "--settle") {
      if (!value(v) || !toInt(v, o.settleMs)) return usage("--settle needs milliseconds");
    } else if (a == "--dictionary") {
      if (!value(o.dictionary)) return usage("--dictionary needs a file");
    } else if (a == "--settings") {
      if (!value(o.settings)) return usage("--settings needs a folder");
    } else if (a == "--select") {
      if (!value(v) || v.find(':') == std::string::npos) return usage("--select needs DOCUMENT:PATH");
      o.selections.push_back(v);
    } else if (a == "--away") {
      o.away = true;
    } else if (a == "--catalog") {
      if (!value(o.defaultCatalog)) return usage("--catalog needs a catalog file");
    } else if (a == "--catalog-enter" || a == "--catalog-select") {
      if (!value(v)) return usage(a + " needs a name");
      o.catalogActs.emplace_back(a == "--catalog-enter" ? "enter" : "select", v);
    } else if (a == "--type" || a == "--choose" || a == "--ok" || a == "--close") {
      const bool whole = a == "--ok" || a == "--close";
      if (!value(v) || (!whole && (v.find(':') == std::string::npos || v.find('=') == std::string::npos)))
        return usage(a + (whole ? " needs a dialog" : " needs DIALOG:CONTROL=VALUE"));
      o.dialogActs.emplace_back(a.substr(2), v);
    } else if (a == "--toolbars") {
      o.toolbars = true;
    } else if (a == "--tree") {
      o.tree = true;
    } else if (a == "--no-referenced-documents") {
      o.noReferencedDocuments = true;
    } else if (a == "--mask") {
      MaskSpec m;
      std::string number;
      if (i + 2 >= argc) return usage("--mask needs a product path and a value");
      m.path = argv[++i];
      number = argv[++i];
      char* end = nullptr;
      const long v = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0' || v < -1000 || v > 1000) return usage("--mask needs a number");
      m.value = static_cast<int>(v);
      o.masks.push_back(m);
    } else {
      return usage("unknown argument " + a);
    }
  }
  if (o.documents.empty()) return usage("no --documents folder");
  return 0;
}

// The host, its observers of the add-in's peers, the user's queued answers, the
// settings, the printers and the session.
void buildHost(const Options& o) {
  rq3host::installLibraries();
  catmodel::defineStartup("MSKCatalog.CATfct", "MSK", "MSKExtensionLT", {{"mask", tk_integer}});
  if (env("CATGraphicPath").empty())
    setenv("CATGraphicPath", (env("KLIXV5_DIR") + "/resources/graphic").c_str(), 1);
  if (!win::desktop::openToOtherProcesses())
    say("The inbound field cannot be reached from other processes: another host holds this handle space.");
  win::winsock::setSendObserver(&tellSent);
  win::desktop::setIncomingTextObserver(&tellIncoming);
  win::processes::setExitObserver(&tellExit);
  for (int answer : o.answers) {
    win::desktop::queueMessageBoxAnswer(answer);
    catdialog::queueNotifyAnswer(answer);
  }
  // Past the answers given, the user confirms each box with its default button.
  win::desktop::answerMessageBoxesByDefault(true);
  catdialog::answerNotifiesByDefault(true);
  std::filesystem::create_directories(o.settings);
  catsettings::setFolder(o.settings);
  if (o.noReferencedDocuments) {
    catsettings::Builder("GeneralDocument").shortValue("LoadReferencedDocuments", 0).build();
    say("The user has turned off \"Load referenced documents\" in Tools > Options.");
  }
  cathost::HostBuilder().arguments(o.hostArguments).build();
  for (const std::string& printer : o.printers) {
    catmodel::installPrinter(printer, {"A4 ISO", "A3 ISO", "A2 ISO", "A1", "A0", "Letter", "Legal"},
                             "A4 ISO");
    say("The printer " + printer + " is installed.");
  }
  if (!o.defaultCatalog.empty()) {
    catframe::setDefaultCatalog(o.defaultCatalog);
    say("The catalog browser shows " + o.defaultCatalog + " when it opens.");
  }
  CATSession* session = nullptr;
  Create_Session("CATIA", session);
}

// The documents the user opens or makes before anything else.
void openDocuments(const Options& o) {
  for (const std::string& name : o.open) {
    const bool fullPath = !name.empty() && name.front() == '/';
    CATFrmWindow* window = catframe::openDocumentWindow(fullPath ? name : o.documents + "/" + name);
    say(window ? "Opened " + name + " in a window." : "Could not open " + name + ".");
  }
  for (const std::string& type : o.made) {
    CATDocument* made = nullptr;
    if (FAILED(CATDocumentServices::New(type.c_str(), made)) || !made) {
      say("Could not make a new " + type + ".");
      continue;
    }
    made->SetDirty(TRUE);
    say("Made a new " + type + ", " + std::string(made->StorageName().CastToCharPtr()) +
        ", changed and never saved.");
  }
}

// The window of an open document by its file name; null when none shows it.
CATFrmWindow* windowOf(const std::string& fileName) {
  for (CATFrmWindow* w : catframe::windows()) {
    CATDocument* d = w->GetEditor() ? w->GetEditor()->GetDocument() : nullptr;
    if (!d) continue;
    const std::string storage = d->StorageName().ConvertToUTF8();
    if (storage.size() >= fileName.size() &&
        storage.compare(storage.size() - fileName.size(), fileName.size(), fileName) == 0)
      return w;
  }
  return nullptr;
}

// The selection the user makes first: each "DOCUMENT:PATH" an instance path of
// that document's window (":" then a feature's name after it), the window made
// current; then, with --away, the user turns to another program's window.
void selectFirst(const Options& o) {
  std::map<CATFrmWindow*, std::vector<CATPathElement*>> chosen;
  std::vector<CATFrmWindow*> order;
  for (const std::string& selection : o.selections) {
    const size_t cut = selection.find(':');
    const std::string document = selection.substr(0, cut);
    std::string path = selection.substr(cut + 1), feature;
    if (path.find(':') != std::string::npos)
      feature = path.substr(path.find(':') + 1), path.erase(path.find(':'));
    CATFrmWindow* window = windowOf(document);
    CATPathElement* element =
        window ? catmodel::pathTo(window->GetEditor()->GetDocument(), path, feature) : nullptr;
    if (!element) {
      say("Could not select " + selection + ": no such object in an open window.");
      continue;
    }
    if (!chosen.count(window)) order.push_back(window);
    chosen[window].push_back(element);
  }
  for (CATFrmWindow* window : order) {
    catframe::userActivates(window);
    catframe::userSelects(window->GetEditor(), chosen[window]);
    std::string names;
    for (const std::string& selection : o.selections)
      if (windowOf(selection.substr(0, selection.find(':'))) == window)
        names += (names.empty() ? "" : ", ") + selection.substr(selection.find(':') + 1);
    say("The user selects " + names + " in " + window->GetBaseName().ConvertToUTF8() + ".");
    for (CATPathElement* element : chosen[window]) element->Release();
  }
  if (o.away) {
    win::desktop::WindowSpec other;
    other.className = "PDMClient";
    other.text = "The PDM client";
    other.threadId = win::desktop::otherThreadId();
    cathost::userActivatesOtherWindow(win::desktop::createWindow(other));
    say("The user works in another program's window.");
  }
}

// The add-ins started as the host starts them, until CATIA is idle.
void startAddIns(const Options& o, Clock::time_point deadline) {
  bool read = false;
  for (const std::string& library : dictionaryLibraries(o.dictionary, read))
    if (!CATLoadRegisteredLibrary(library.c_str()))
      say("The dictionary names " + library + ", which is not installed.");
  if (!read) say("No dictionary file " + o.dictionary + ": no library is loaded at start.");
  cathost::startAddIns();
  for (const std::string& addIn : cathost::addIns()) say("Started the add-in " + addIn + ".");
  pump(&noCommandRuns, &companionAnswerOwed, o.settleMs, deadline);
  say("CATIA is idle.");
  if (o.toolbars) tellToolbars();
  if (!o.masks.empty()) setMasks(o.masks);
  if (o.tree) tellTrees();
}

// The command of --run until it ends, or the companion's own commands until it
// is quiet: the run's exit code.
int runCommands(const Options& o, Clock::time_point deadline) {
  if (o.run.empty()) {
    pump(&noCommandRuns, &companionMayTalk, o.settleMs, deadline);
    return 0;
  }
  CATCommandHeader* header = nullptr;
  if (FAILED(CATAfrGetCommandHeader(o.run.c_str(), header)) || !header) {
    say("There is no command header " + o.run + ".");
    return 1;
  }
  say("Running the command " + o.run +
      (o.argument.empty() ? "" : " with the argument \"" + o.argument + "\"") + ".");
  CATString argument(o.argument.c_str());
  header->SetArgument(&argument);
  CATCommand* command = header->StartCommand();
  header->SetArgument(nullptr);
  if (!command) {
    tellDialogsAndScripts();
    say("The header " + o.run + " made no command.");
    return 1;
  }
  if (!pump(&noCommandRuns, &nothingOwed, o.settleMs, deadline)) {
    say("The command " + o.run + " did not end within " + std::to_string(o.limitSeconds) + " s.");
    return 1;
  }
  say("The command " + o.run + " has ended.");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  o.dictionary = programFolder(argv[0]) + "/RQ3CAA.dico";
  if (const int bad = parseArguments(argc, argv, o)) return bad;
  const std::string temp = env("TEMP");
  if (env("KLIXV5_DIR").empty() || temp.empty())
    return usage("KLIXV5_DIR and TEMP must name the installation");
  // The add-in would only find no valid variable file in it.
  std::error_code ec;
  if (!std::filesystem::is_directory(env("KLIXV5_DIR"), ec)) {
    std::cerr << "rq3-host: the installation folder " << env("KLIXV5_DIR") << " named by KLIXV5_DIR "
              << (std::filesystem::exists(env("KLIXV5_DIR"), ec) ? "is not a folder" : "does not exist")
              << "\n";
    return 2;
  }
  if (o.settings.empty()) o.settings = temp + "/CATSettings";
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(o.limitSeconds);
  std::thread(watchLimit, deadline, o.limitSeconds, o.run.empty() ? "The run" : "The command " + o.run)
      .detach();
  catalogActs = o.catalogActs;
  dialogActs = o.dialogActs;

  say("CATIA stand-in: installation " + env("KLIXV5_DIR") + ", documents " + o.documents + ".");
  buildHost(o);
  openDocuments(o);
  selectFirst(o);
  const std::vector<std::string> documentsBefore = catmodel::documentsInSession();
  say(std::to_string(documentsBefore.size()) + " documents are in the session.");
  watchFiles(temp);
  noteRoadStart(o.staging, temp);
  startAddIns(o, deadline);

  std::vector<CATCommandHeader*> made;
  for (const HeaderSpec& h : o.headers)
    made.push_back(new CATCommandHeader(h.id.c_str(), h.library.c_str(), h.className.c_str()));
  stage = Stage::Running;
  const int exitCode = runCommands(o, deadline);
  stage = Stage::Closing;
  tellDialogsAndScripts();
  tellFiles();
  if (!o.staging.empty()) tellStaging(o.staging, temp);
  tellOutcome();
  tellDocumentsLoaded(documentsBefore);
  tellCatiaState();
  if (o.tree && !o.run.empty()) tellTrees();
  tellRoadOutcome(o.staging, std::string());

  say("Closing CATIA.");
  for (CATCommandHeader* h : made) h->Release();
  cathost::removeHost();
  tellDialogsAndScripts();  // what the end of the frame started
  win::winsock::setSendObserver(nullptr);
  win::desktop::setIncomingTextObserver(nullptr);
  win::processes::setExitObserver(nullptr);
  win::desktop::closeToOtherProcesses();
  say(exitCode == 0 ? "Done." : "Done, but the run did not end as asked.");
  stage = Stage::Ended;
  return exitCode;
}
