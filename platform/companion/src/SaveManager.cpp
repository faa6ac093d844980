// The stand-in companion's Save Manager session.
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "CompanionSaveManager.h"
#include "CompanionStandIn.h"

namespace companion {

struct SaveManager::State {
  std::string directory;
  bool answerHighlights = false;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::function<void(const std::string&)> deliver;
  bool shown = false;
  size_t timesShown = 0;
  std::string description;
  std::string descriptionError;
  std::vector<std::string> highlights;
  std::vector<std::string> sent;

  // Empty when it cannot be read; why in `error` (empty for a missing file).
  std::string read(const std::string& name, std::string* error = nullptr) const {
    std::string bytes, why;
    const std::string path = directory + "/" + name;
    if (!readWholeFile(path, bytes, &why) && error) *error = ::access(path.c_str(), F_OK) == 0 ? why : "";
    return bytes;
  }
  // Delivered first: whoever waits for what was sent finds it delivered.
  void send(const std::string& text) {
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
    const std::string file = state->read("highlight_v01.txt");
    // Answered before it counts as seen: whoever waits for the highlight finds the answer sent.
    if (state->answerHighlights) state->send("Msg2DCHInSaveManagerDone");
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->highlights.push_back(file);
    }
    state->changed.notify_all();
  });
  companion.on("UnlockSocketServerCommand").reply("unlocked");
}

SaveManager::~SaveManager() = default;

void SaveManager::setInbound(std::function<void(const std::string&)> deliver) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  _state->deliver = std::move(deliver);
}

void SaveManager::navigate() { send("Msg2DCH 1"); }
void SaveManager::lock() { send("Msg2DCH 0"); }
void SaveManager::highlightDone() { send("Msg2DCHInSaveManagerDone"); }
void SaveManager::close(bool cancelled) {
  send(cancelled ? "Msg2SaveManagerClosed 1" : "Msg2SaveManagerClosed 0");
}
void SaveManager::send(const std::string& text) { _state->send(text); }

bool SaveManager::cancelInProgressWindow() {
  int progress = 0;
  for (const ConnectionInfo& c : _companion.connections())
    if (c.channel == Channel::ProgressBar && c.open) progress = c.id;
  if (progress == 0) return false;
  _companion.writeFile("cancel_process", "cancel_process");
  return _companion.send(progress, "cancel_process");
}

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

std::vector<std::string> SaveManager::highlights() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->highlights;
}

bool SaveManager::waitForHighlights(size_t count, int timeoutMs) const {
  return _state->waitFor([this, count] { return _state->highlights.size() >= count; }, timeoutMs);
}

std::vector<std::string> SaveManager::inboundSent() const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->sent;
}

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
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    for (const std::string& p : progress())
      if (p.find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    _companion.waitForRequests(_companion.requestCount() + 1, 20);
  }
}

}  // namespace companion
