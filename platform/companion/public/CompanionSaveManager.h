// The stand-in companion playing a Save Manager session of a save: scripts a
// Companion (CompanionStandIn.h) so that a save command finds what it expects,
// and lets the test play the user of the Save Manager.
//
//   companion::Companion c(install.tempDir());
//   companion::SaveManager manager(c);            // the rules below
//   manager.setInbound(deliver);                  // how its messages reach the add-in
//   ... the save starts: lock, phase 1 ...
//   ASSERT_TRUE(manager.waitForSaveManager());
//   std::string desc = manager.description();     // "desc.xml" as it was sent
//   manager.navigate();                           // "Msg2DCH 1"
//   manager.close(true);                          // "Msg2SaveManagerClosed 1": cancelled
//
// The rules it gives the companion, used after any rule the test gave before:
// - "IsCorEngFreeCommand" and "TClassCheckCorEngBusy" answer "FREE";
// - "LockSocketServerCommand": the result file "results" and the preference
//   file "klix_preferences.xml" are written, then the reply "locked";
// - "SaveManagerCommand": the Save Manager opens; "desc.xml" of the directory
//   is read and kept as it was at that moment;
// - "SaveAssemblyCommand" (the save after the Save Manager; the import's
//   "ImportAllAssemblyCommand" and the background save's
//   "BackgroundRoundRobinSaveAssemblyCommand" alike): the PDM side's
//   answer is written into "desc.xml" (SaveDocumentAnswer: each element's new
//   file name, part number, item and dataset identifiers, update flag, mask
//   and list blocks), then "results", then the reply "done" (or, with
//   saveAnswer.closeWithoutReply, the connection is closed unanswered; with
//   saveAnswer.cancelInProgressWindow the user cancels the progress first);
// - "SaveManagerSaveFilesCommand" (the check-in): every file the answer named
//   for saving is looked for in the staging folder, what it found and missed
//   is recorded (checkIn), then the reply "done";
// - the import ("ImportAllAssemblyCommand", then "SaveFilesCommand") and the
//   background save ("BackgroundRoundRobinSaveAssemblyCommand", then
//   "BackgroundRoundRobinSaveFilesCommand") are answered and checked in the same way;
// - "DCHInSaveManagerAction": "highlight_v01.txt" is read and kept, and with
//   answerHighlights the Save Manager answers "Msg2DCHInSaveManagerDone";
// - "UnlockSocketServerCommand" answers "unlocked".
// The progress window's connection needs no rule: its messages are one-way;
// cancelInProgressWindow answers on it as the window does when the user cancels.
//
// A program plays the user from its script instead (play): the acts of a
// session, in order, each time the Save Manager is shown.
//
// The Save Manager's messages are texts of the add-in's inbound field; the
// test says how they reach the add-in (setInbound). Every call may come from
// any thread; the delivery runs on the calling thread (the companion's for
// the automatic answers).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace companion {

class Companion;

// What the PDM side answers for one document of a save. The document is
// found by the file name the add-in wrote for it ("File_Name" of its
// elements); every element of that name gets the same answer. An empty text
// keeps what the add-in wrote; identities the add-in did not write are made
// from the file name ("ID-<name>", revision "A", "IR-<name>", "DS-<name>").
struct SaveDocumentAnswer {
  std::string fileName;
  std::string newName;     // "File_Name" of the answer; the written name is "Old_File_Name"
  std::string partNumber;  // "Part_Number"
  std::string itemId, itemRevId, itemRevUid, datasetUid;
  int updateFlag = 1;  // "Update_Flag": 0 the PDM side keeps the document as it is
  int mask = -1;       // "Mask", written when not -1
  // List blocks of the answer ("secondaries", "Externals", "Auxiliaries",
  // ...): the lines between the block's tags, as the add-in reads them.
  std::vector<std::pair<std::string, std::vector<std::string>>> blocks;
  // The auxiliary files the PDM side asks of the document (type, file name:
  // "pdf", "Plan.pdf"), as one "Auxiliaries" block; the check-in looks for
  // them with the documents.
  std::vector<std::pair<std::string, std::string>> auxiliaries;
};

// The save after the Save Manager, as the PDM side plays it.
struct SaveAnswerOptions {
  // The answers by file name; a document not named gets the default one.
  std::vector<SaveDocumentAnswer> documents;
  int defaultUpdateFlag = 1;
  // "results" written with the answer (":cancel\r\n": the PDM side cancelled).
  std::string results = ":ok\r\n";
  // "SaveAssemblyCommand" closed without a reply (the PDM side gave up).
  bool closeWithoutReply = false;
  // The user cancels in the progress window while the PDM side prepares the
  // check-in (as cancelInProgressWindow, before the answer is written).
  bool cancelInProgressWindow = false;
  // Where the check-in looks for the files; empty: nothing is looked for.
  std::string stagingFolder;
  // How long the PDM side takes before it checks the files in.
  int checkInDelayMs = 0;
};

struct SaveManagerOptions {
  // The result file written on the lock.
  std::string results = ":ok\r\n";
  // The preference file written on the lock; the default asks for the journal.
  std::string preferences =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n"
      "<CATIA_journal_catia>YES</CATIA_journal_catia>\r\n</KLIX_PREFERENCES>\r\n";
  // Each cross-highlight is answered with "Msg2DCHInSaveManagerDone" at once.
  bool answerHighlights = false;
  // The user's choices, written into "desc.xml" as options, with each
  // element's update flag and item identifiers of the save answer, before the
  // Save Manager closes with "go on".
  std::vector<std::pair<std::string, std::string>> choices;
  SaveAnswerOptions saveAnswer;
};

// What the check-in found in the staging folder: the files the answer named
// for saving, present and missing, in the answer's order.
struct CheckIn {
  std::vector<std::string> present;
  std::vector<std::string> missing;
  // Of each file present: its bytes and its modification time (seconds) as
  // the check-in found them.
  std::map<std::string, std::string> bytes;
  std::map<std::string, long long> modified;
};

// One act of the user in the Save Manager.
struct SaveManagerStep {
  enum class Act { Navigate, Lock, HighlightDone, Close, Wait };
  Act act = Act::Wait;
  bool cancelled = true;  // Close: with cancel ("Msg2SaveManagerClosed 1")
  int milliseconds = 0;   // Wait
};

class SaveManager {
 public:
  explicit SaveManager(Companion& companion, SaveManagerOptions options = SaveManagerOptions());
  ~SaveManager();
  SaveManager(const SaveManager&) = delete;
  SaveManager& operator=(const SaveManager&) = delete;

  // How the Save Manager's texts reach the add-in's inbound field.
  void setInbound(std::function<void(const std::string&)> deliver);

  // ---- The user in the Save Manager ----
  void navigate();             // "Msg2DCH 1": CATIA may be used
  void lock();                 // "Msg2DCH 0": CATIA is locked
  void highlightDone();        // "Msg2DCHInSaveManagerDone"
  void close(bool cancelled);  // "Msg2SaveManagerClosed 1" (cancelled) or "0"
  void send(const std::string& text);
  // The user cancels in the progress window: the marker file "cancel_process"
  // is written and "cancel_process" sent on the progress connection. False
  // when no progress connection is open.
  bool cancelInProgressWindow();
  // Plays the acts in order on the calling thread, waits included.
  void play(const std::vector<SaveManagerStep>& steps);

  // ---- What it saw ----
  // Waits until "SaveManagerCommand" came; false after the time-out.
  bool waitForSaveManager(int timeoutMs = 10000) const;
  bool saveManagerShown() const;
  // How many times it opened (each "SaveManagerCommand", its "desc.xml" kept).
  size_t timesShown() const;
  // "desc.xml" as it was when "SaveManagerCommand" came (the last one); empty before.
  std::string description() const;
  // Why that "desc.xml" could not be read (a folder in its place, a read
  // error); empty when it was read or is missing.
  std::string descriptionError() const;
  // The answer to "SaveAssemblyCommand" has been written; false after the time-out.
  bool waitForSaveAnswer(int timeoutMs = 10000) const;
  // "desc.xml" as the answer left it (empty before).
  std::string saveAnswerDescription() const;
  // The new file names the answer gave the documents to save, and the auxiliary files it asked of them, in
  // order.
  std::vector<std::string> namedFiles() const;
  // The check-ins so far ("SaveManagerSaveFilesCommand"), in order.
  std::vector<CheckIn> checkIns() const;
  bool waitForCheckIn(int timeoutMs = 10000) const;
  // "highlight_v01.txt" at each "DCHInSaveManagerAction", in order.
  std::vector<std::string> highlights() const;
  bool waitForHighlights(size_t count, int timeoutMs = 10000) const;
  // The texts it sent to the inbound field, in order.
  std::vector<std::string> inboundSent() const;
  // The words of the requests (not progress messages), in order.
  std::vector<std::string> requestWords() const;
  // The texts of the progress messages, in order.
  std::vector<std::string> progress() const;
  // Waits until a progress message holds this text; false after the time-out.
  bool waitForProgress(const std::string& text, int timeoutMs = 10000) const;

  struct State;

 private:
  Companion& _companion;
  SaveManagerOptions _options;
  std::shared_ptr<State> _state;
};

}  // namespace companion
