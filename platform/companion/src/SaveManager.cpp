// The stand-in companion's Save Manager session.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include "CompanionDescription.h"
#include "CompanionSaveManager.h"
#include "CompanionStandIn.h"

namespace companion {

namespace {

// Cuts at the last dot only: "Wheel.v2.CATPart" gives "Wheel.v2". A name whose only dot leads it
// stays whole, so the stem is not empty unless the name is.
std::string stem(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// The first entry with exactly this name wins. The pointer leads into `options` and is good only
// as long as that object lives unchanged.
const SaveDocumentAnswer* answerFor(const SaveAnswerOptions& options, const std::string& fileName) {
  for (const SaveDocumentAnswer& d : options.documents)
    if (d.fileName == fileName) return &d;
  return nullptr;
}

// Picks by precedence: the configured value, then what the description already says, then the
// made-up one.
std::string orMade(const std::string& given, const std::string& written, const std::string& made) {
  return !given.empty() ? given : !written.empty() ? written : made;
}

// The description as the PDM side answers it. Without `whole` only what the
// Save Manager hands back for the phase after it: the user's choices, and of
// each element its update flag and item identifiers. `named` receives the
// new file names of the documents to save and of the auxiliary files asked
// of them, once each.
std::string answered(const std::string& written, const SaveManagerOptions& options, bool whole,
                     std::vector<std::string>* named, const std::string& shown = std::string()) {
  DescriptionAnswer answer(written);
  // The second description names its elements by handle only: what they are
  // comes from the one the Save Manager showed.
  const DescriptionAnswer known(shown);
  // Looks in the description being answered first, so values written earlier in the loop are seen,
  // and falls back to the shown one only when that gives nothing.
  const auto valueOf = [&](const std::string& handle, const std::string& tag) {
    const std::string value = answer.valueOf(handle, tag);
    return value.empty() ? known.valueOf(handle, tag) : value;
  };
  if (!whole)
    for (const auto& [name, value] : options.choices) answer.option(name, value);
  const SaveAnswerOptions& save = options.saveAnswer;
  for (const std::string& handle : answer.handles()) {
    const std::string fileName = valueOf(handle, "File_Name");
    // An element without a file name in either description cannot be matched to an answer and
    // stays untouched.
    if (fileName.empty()) continue;
    // Stands in for a document nobody configured. It is declared outside the choice below because
    // `d` refers to it for the rest of the pass.
    SaveDocumentAnswer fallback;
    fallback.updateFlag = save.defaultUpdateFlag;
    const SaveDocumentAnswer* given = answerFor(save, fileName);
    const SaveDocumentAnswer& d = given ? *given : fallback;
    const std::string base = stem(fileName);
    // With nothing configured and nothing written, "Wheel.CATPart" gets the item "ID-Wheel" and
    // the revision "A".
    answer.value(handle, "Update_Flag", std::to_string(d.updateFlag))
        .value(handle, "Item_ID", orMade(d.itemId, valueOf(handle, "Item_ID"), "ID-" + base))
        .value(handle, "ItemRev_ID", orMade(d.itemRevId, valueOf(handle, "ItemRev_ID"), "A"));
    if (!whole) continue;
    const std::string newName = d.newName.empty() ? fileName : d.newName;
    // `fileName` is a copy taken before the rename, so the old name survives the write to
    // File_Name that follows.
    answer.value(handle, "Old_File_Name", fileName)
        .value(handle, "File_Name", newName)
        .value(handle, "ItemRev_UID", orMade(d.itemRevUid, valueOf(handle, "ItemRev_UID"), "IR-" + base));
    const std::string dataset = valueOf(handle, "DST_UID");
    // A dataset of "ERROR" counts as none and is replaced: by the configured one, or else by "DS-"
    // and the stem.
    answer.value(handle, "DST_UID", orMade(d.datasetUid, dataset == "ERROR" ? "" : dataset, "DS-" + base));
    if (!d.partNumber.empty()) answer.value(handle, "Part_Number", d.partNumber);
    // A mask of -1 means none was configured; the element then keeps whatever it has.
    if (d.mask != -1) answer.value(handle, "Mask", std::to_string(d.mask));
    // Blocks come after the single values, so a configured block with one of the tags above
    // replaces what was just written. The auxiliaries below in turn replace a configured
    // Auxiliaries block.
    for (const auto& [tag, lines] : d.blocks) answer.block(handle, tag, lines);
    if (!d.auxiliaries.empty()) {
      std::vector<std::string> lines{"<NBElements>", "1", "</NBElements>", "<Attribut>"};
      // Each auxiliary takes two lines, type then name: two auxiliaries make four lines inside
      // Attribut.
      for (const auto& [type, name] : d.auxiliaries) lines.insert(lines.end(), {type, name});
      lines.push_back("</Attribut>");
      answer.block(handle, "Auxiliaries", lines);
    }
    // Documents with update flag 0 are answered but not named, so the check-in will not look for
    // them or their auxiliaries.
    if (!named || d.updateFlag == 0) continue;
    std::vector<std::string> files{newName};
    for (const auto& auxiliary : d.auxiliaries) files.push_back(auxiliary.second);
    for (const std::string& file : files)
      if (std::find(named->begin(), named->end(), file) == named->end()) named->push_back(file);
  }
  return answer.text();
}

// The progress window answers a cancel of the user: the marker file, then
// "cancel_process" on its connection. False when none is open.
bool cancelProgress(Companion& companion) {
  // Zero stands for no connection. With several open progress connections the last one listed is
  // used.
  int progress = 0;
  for (const ConnectionInfo& c : companion.connections())
    if (c.channel == Channel::ProgressBar && c.open) progress = c.id;
  if (progress == 0) return false;
  companion.writeFile("cancel_process", "cancel_process");
  return companion.send(progress, "cancel_process");
}

}  // namespace

// Shared by the SaveManager and the hooks it registers, which hold their own reference and so do
// not depend on the SaveManager object. The mutex guards the fields declared after it, except
// `options`; that one, `directory` and `answerHighlights` are set in the constructor before any
// hook is registered, and are read without the lock afterwards.
struct SaveManager::State {
  std::string directory;
  bool answerHighlights = false;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::function<void(const std::string&)> deliver;
  // Never goes back to false, so it tells of the first showing only; `timesShown` tells later ones
  // apart.
  bool shown = false;
  size_t timesShown = 0;
  // The latest description shown. The save answer also uses it to look up values its own
  // description leaves out.
  std::string description;
  std::string descriptionError;
  std::vector<std::string> highlights;
  std::vector<std::string> sent;
  SaveManagerOptions options;
  bool saveAnswered = false;
  std::string saveAnswer;
  // Replaced by each save answer and read by the check-in that follows it.
  std::vector<std::string> named;
  std::vector<CheckIn> checkIns;

  // Empty when it cannot be read; why in `error` (empty for a missing file).
  std::string read(const std::string& name, std::string* error = nullptr) const {
    std::string bytes, why;
    const std::string path = directory + "/" + name;
    // The access check tells a missing file from one that exists but cannot be read. On success
    // `error` is left as the caller set it.
    if (!readWholeFile(path, bytes, &why) && error) *error = ::access(path.c_str(), F_OK) == 0 ? why : "";
    return bytes;
  }
  // Delivered first: whoever waits for what was sent finds it delivered.
  void send(const std::string& text) {
    // The function is copied under the lock but called without it, so it may call back into the
    // getters, which take the same mutex. Without a function set, the text is still recorded as
    // sent.
    std::function<void(const std::string&)> deliver;
    {
      std::lock_guard<std::mutex> lock(mutex);
      deliver = this->deliver;
    }
    if (deliver) deliver(text);
    {
      std::lock_guard<std::mutex> lock(mutex);
      sent.push_back(text);
    }
    changed.notify_all();
  }
  // The PDM side writes its files as the add-in's own exchange files are
  // written: whole, then put in place.
  void write(const std::string& name, const std::string& bytes) const {
    // The partial file sits in the same directory, so the rename stays within one file system and
    // readers see either the old file or the full new one.
    const std::string path = directory + "/" + name, partial = path + ".companion";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) return;
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close is tested first so that it happens even after a short write, and because buffered
    // bytes can still fail there. On either failure the partial file goes and the old one stays.
    if (std::fclose(file) == 0 && whole)
      std::rename(partial.c_str(), path.c_str());
    else
      std::remove(partial.c_str());
  }
  // `done` runs with the mutex held, so it must read the fields directly: a getter would lock the
  // mutex a second time. The result is the condition's last value, so false means it did not hold
  // by the timeout.
  template <class Done>
  bool waitFor(Done done, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
  }
};

SaveManager::SaveManager(Companion& companion, SaveManagerOptions options)
    : _companion(companion), _options(std::move(options)), _state(std::make_shared<State>()) {
  _state->directory = companion.directory();
  _state->answerHighlights = _options.answerHighlights;
  _state->options = _options;
  // The hooks capture this pointer rather than `this`.
  std::shared_ptr<State> state = _state;
  companion.on("IsCorEngFreeCommand").reply("FREE");
  companion.on("TClassCheckCorEngBusy").reply("FREE");
  // The preference file first: the add-in reads it once the lock is answered.
  companion.on("LockSocketServerCommand")
      .file("klix_preferences.xml", _options.preferences)
      .file("results", _options.results)
      .reply("locked");
  companion.on("SaveManagerCommand").hook([state](const Request&) {
    std::string error;
    // Read before taking the lock, so file access holds up no getter; text, error and count are
    // then published together.
    const std::string description = state->read("desc.xml", &error);
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->shown = true;
      ++state->timesShown;
      state->description = description;
      state->descriptionError = error;
    }
    state->changed.notify_all();
  });
  companion.on("DCHInSaveManagerAction").hook([state](const Request&) {
    // Read before the answer goes out, so the recorded text is the file as it stood at the
    // request, even if the answer leads to another write.
    const std::string file = state->read("highlight_v01.txt");
    // Answered before it counts as seen: whoever waits for the highlight finds the answer sent.
    if (state->answerHighlights) state->send("Msg2DCHInSaveManagerDone");
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->highlights.push_back(file);
    }
    state->changed.notify_all();
  });
  Companion* pdm = &companion;
  const auto answer = [state, pdm](const Request&) {
    // The outcome is ignored: the description and the results are written whether or not a
    // progress window was there to cancel.
    if (state->options.saveAnswer.cancelInProgressWindow) cancelProgress(*pdm);
    std::vector<std::string> named;
    std::string shown;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      shown = state->description;
    }
    // `shown` is empty when no Save Manager request came before; the answer then rests on the file
    // alone.
    const std::string text = answered(state->read("desc.xml"), state->options, true, &named, shown);
    state->write("desc.xml", text);
    state->write("results", state->options.saveAnswer.results);
    {
      // Published after both writes, so whoever wakes from waitForSaveAnswer() does not look at
      // the files too early.
      std::lock_guard<std::mutex> lock(state->mutex);
      state->saveAnswered = true;
      state->saveAnswer = text;
      state->named = named;
    }
    state->changed.notify_all();
  };
  const auto checkIn = [state](const Request&) {
    CheckIn found;
    std::vector<std::string> named;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      named = state->named;
    }
    const std::string& staging = state->options.saveAnswer.stagingFolder;
    for (const std::string& name : named) {
      const std::string path = staging + "/" + name;
      struct stat status {};
      // Without a staging folder every named file counts as missing, rather than being looked up
      // from the root directory.
      const bool present = !staging.empty() && ::stat(path.c_str(), &status) == 0;
      (present ? found.present : found.missing).push_back(name);
      if (!present) continue;
      // Whole seconds only: two writes within the same second cannot be told apart by this time.
      found.modified[name] = static_cast<long long>(status.st_mtime);
      readWholeFile(path, found.bytes[name], nullptr);
    }
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      // Recorded even when no file was named, so waitForCheckIn() tells that the request came, not
      // that files were found.
      state->checkIns.push_back(found);
    }
    state->changed.notify_all();
  };
  // The interactive save, the import and the background save: the same
  // answer and the same check-in, each under its own words.
  const struct {
    const char* answer;
    const char* checkIn;
  } saves[] = {{"SaveAssemblyCommand", "SaveManagerSaveFilesCommand"},
               {"ImportAllAssemblyCommand", "SaveFilesCommand"},
               {"BackgroundRoundRobinSaveAssemblyCommand", "BackgroundRoundRobinSaveFilesCommand"}};
  // All three pairs share the same two hooks and one state, so a check-in uses the names of the
  // latest save answer, whichever of the words asked for it.
  for (const auto& words : saves) {
    Rule assembly = companion.on(words.answer).hook(answer);
    // The hook is set in both cases: the answer is prepared even when the connection closes in
    // place of "done".
    if (_options.saveAnswer.closeWithoutReply)
      assembly.closeConnection();
    else
      assembly.reply("done");
    companion.on(words.checkIn).delay(_options.saveAnswer.checkInDelayMs).hook(checkIn).reply("done");
  }
  companion.on("UnlockSocketServerCommand").reply("unlocked");
}

SaveManager::~SaveManager() = default;

// Takes effect with the next send; one already under way keeps the function it copied.
void SaveManager::setInbound(std::function<void(const std::string&)> deliver) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->deliver = std::move(deliver);
}

void SaveManager::navigate() { send("Msg2DCH 1"); }
void SaveManager::lock() { send("Msg2DCH 0"); }
void SaveManager::highlightDone() { send("Msg2DCHInSaveManagerDone"); }
void SaveManager::close(bool cancelled) {
  // Going on, the Save Manager hands the user's choices back in the description first.
  if (!cancelled) {
    // A missing or empty description is not written back. A cancelled close leaves the file alone.
    const std::string written = _state->read("desc.xml");
    if (!written.empty()) _state->write("desc.xml", answered(written, _options, false, nullptr));
  }
  send(cancelled ? "Msg2SaveManagerClosed 1" : "Msg2SaveManagerClosed 0");
}
void SaveManager::send(const std::string& text) { _state->send(text); }

bool SaveManager::cancelInProgressWindow() { return cancelProgress(_companion); }

// Runs the steps in order on the calling thread and returns after the last one; a Wait step blocks
// that thread.
void SaveManager::play(const std::vector<SaveManagerStep>& steps) {
  for (const SaveManagerStep& step : steps) {
    switch (step.act) {
      case SaveManagerStep::Act::Navigate:
        navigate();
        break;
      case SaveManagerStep::Act::Lock:
        lock();
        break;
      case SaveManagerStep::Act::HighlightDone:
        highlightDone();
        break;
      case SaveManagerStep::Act::Close:
        close(step.cancelled);
        break;
      case SaveManagerStep::Act::Wait:
        std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds));
        break;
    }
  }
}

// Returns at once after the first showing; to await another one, compare timesShown().
bool SaveManager::waitForSaveManager(int timeoutMs) const {
  return _state->waitFor([this] { return _state->shown; }, timeoutMs);
}

bool SaveManager::saveManagerShown() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->shown;
}

size_t SaveManager::timesShown() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->timesShown;
}

std::string SaveManager::description() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->description;
}

std::string SaveManager::descriptionError() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->descriptionError;
}

bool SaveManager::waitForSaveAnswer(int timeoutMs) const {
  return _state->waitFor([this] { return _state->saveAnswered; }, timeoutMs);
}

std::string SaveManager::saveAnswerDescription() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->saveAnswer;
}

std::vector<std::string> SaveManager::namedFiles() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->named;
}

std::vector<CheckIn> SaveManager::checkIns() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->checkIns;
}

// Satisfied by the first check-in and from then on, since the list only grows.
bool SaveManager::waitForCheckIn(int timeoutMs) const {
  return _state->waitFor([this] { return !_state->checkIns.empty(); }, timeoutMs);
}

std::vector<std::string> SaveManager::highlights() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->highlights;
}

// `count` is the total since construction, not the number still to come: after two highlights,
// waiting for the next one takes a count of 3.
bool SaveManager::waitForHighlights(size_t count, int timeoutMs) const {
  return _state->waitFor([this, count] { return _state->highlights.size() >= count; }, timeoutMs);
}

std::vector<std::string> SaveManager::inboundSent() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->sent;
}

// Filters the companion's own record by channel on each call, so it also shows requests that no
// rule here handles.
std::vector<std::string> SaveManager::requestWords() const {
  std::vector<std::string> out;
  for (const Request& r : _companion.requests())
    if (r.channel == Channel::Request) out.push_back(r.word);
  return out;
}

std::vector<std::string> SaveManager::progress() const {
  std::vector<std::string> out;
  for (const Request& r : _companion.requests())
    if (r.channel == Channel::ProgressBar) out.push_back(r.word);
  return out;
}

bool SaveManager::waitForProgress(const std::string& text, int timeoutMs) const {
  // Progress words are kept by the companion and do not signal `changed`, so this looks again in a
  // loop. The steady clock keeps the deadline free of changes to the system time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    for (const std::string& p : progress())
      if (p.find(text) != std::string::npos) return true;
    // Tested after the search, so even a timeout of 0 looks once at what has already arrived.
    if (std::chrono::steady_clock::now() >= until) return false;
    _companion.waitForRequests(_companion.requestCount() + 1, 20);
  }
}

}  // namespace companion
