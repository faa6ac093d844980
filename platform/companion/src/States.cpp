// The stand-in companion's answers about PDM states.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "CompanionDescription.h"
#include "CompanionStandIn.h"
#include "CompanionStates.h"

namespace companion {

const char* const PdmStates::kStateDetails = "StateDetailsCommand";
const char* const PdmStates::kCheck = "CheckCommand";
const char* const PdmStates::kSpreadsheets = "CreateAllSprdSheetCommand";

// The values go to each handle first and edit runs last, so edit can change or add to what the
// values set. An empty edit is skipped. False comes back only when desc.xml cannot be read, and
// nothing is written then.
bool answerDescriptionFile(const Companion& companion,
                           const std::vector<std::pair<std::string, std::string>>& values,
                           const std::function<void(DescriptionAnswer&)>& edit) {
  std::string written;
  if (!readWholeFile(companion.directory() + "/desc.xml", written)) return false;
  DescriptionAnswer answer(written);
  for (const std::string& handle : answer.handles())
    for (const auto& [tag, value] : values) answer.value(handle, tag, value);
  if (edit) edit(answer);
  companion.writeFile("desc.xml", answer.text());
  return true;
}

// The request hooks share this by shared_ptr, so the records outlive a PdmStates that is destroyed
// first. The companion is a plain pointer and is not kept alive by it.
struct PdmStates::State {
  Companion* companion = nullptr;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, StatesAnswer> answers;
  std::map<std::string, std::vector<std::string>> descriptions, processIds;

  void serve(const Request& request) {
    std::string sent;
    readWholeFile(companion->directory() + "/desc.xml", sent);
    StatesAnswer answer;
    {
      // The answer is copied out under the lock, so the edit function and the file writes below
      // run without it. A word with no answer set gets a default StatesAnswer from operator[].
      std::lock_guard<std::mutex> lock(mutex);
      answer = answers[request.word];
      descriptions[request.word].push_back(sent);
      processIds[request.word].push_back(request.param("process_id"));
    }
    // When nothing was read, desc.xml is left alone, though the empty text has been recorded above
    // and counts for waitFor.
    if (!sent.empty()) answerDescriptionFile(*companion, answer.values, answer.edit);
    if (!answer.results.empty()) companion->writeFile("results", answer.results);
    changed.notify_all();
  }
};

PdmStates::PdmStates(Companion& companion) : _state(std::make_shared<State>()) {
  _state->companion = &companion;
  std::shared_ptr<State> state = _state;
  for (const char* word : {kStateDetails, kCheck, kSpreadsheets})
    companion.on(word).hook([state](const Request& r) { state->serve(r); }).reply(":ok");
}

PdmStates::~PdmStates() = default;

void PdmStates::answer(const std::string& word, StatesAnswer answer) {
  std::lock_guard<std::mutex> lock(_state->mutex);
  // Replaces the word's earlier answer as a whole; requests already being served keep their copy.
  _state->answers[word] = std::move(answer);
}

std::vector<std::string> PdmStates::descriptions(const std::string& word) const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  // An unknown word gives an empty list, since operator[] makes the entry.
  return _state->descriptions[word];
}

std::vector<std::string> PdmStates::processIds(const std::string& word) const {
  std::lock_guard<std::mutex> lock(_state->mutex);
  return _state->processIds[word];
}

bool PdmStates::waitFor(const std::string& word, size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(_state->mutex);
  // Returns at once when count descriptions are already recorded, and false when the time runs out
  // first.
  return _state->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return _state->descriptions[word].size() >= count; });
}

}  // namespace companion
