// The stand-in companion's answers about the PDM states of documents: scripts
// a Companion (CompanionStandIn.h) so that the state-details, check-in and
// check-out and create-all-spreadsheets requests find what they expect.
//
//   companion::Companion c(install.tempDir());
//   companion::PdmStates states(c);
//   states.answer("CheckCommand", {":ok\r\n", {{"Mask", "2"}}});
//   ... the add-in writes "desc.xml" and sends "CheckCommand" ...
//   ASSERT_TRUE(states.waitFor("CheckCommand", 1));
//   std::string sent = states.descriptions("CheckCommand")[0];   // "desc.xml" as sent
//
// The rules it gives the companion, used after any rule the test gave before,
// one for each of "StateDetailsCommand", "CheckCommand" and
// "CreateAllSprdSheetCommand": "desc.xml" of the directory is kept as it was
// sent, then answered (each element gets the answer's tag values, then the
// answer's own edit runs) and written back, the result file "results"
// written, and the reply ":ok" sent. A missing "desc.xml" is answered with
// the result file alone. Every call may come from any thread; the rules' work
// runs on the companion's.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace companion {

class Companion;
class DescriptionAnswer;

struct StatesAnswer {
  // The result file written before the reply; empty: the file is left as it is.
  std::string results = ":ok\r\n";
  // Tags given to every element of "desc.xml" (replaced, or added).
  std::vector<std::pair<std::string, std::string>> values;
  // Answers of single elements, after the values (by handle: DescriptionAnswer::handles).
  std::function<void(DescriptionAnswer&)> edit;
};

class PdmStates {
 public:
  // The three words the service answers.
  static const char* const kStateDetails;  // "StateDetailsCommand"
  static const char* const kCheck;         // "CheckCommand"
  static const char* const kSpreadsheets;  // "CreateAllSprdSheetCommand"

  explicit PdmStates(Companion& companion);
  ~PdmStates();
  PdmStates(const PdmStates&) = delete;
  PdmStates& operator=(const PdmStates&) = delete;

  // What the companion answers from now on to requests of the word (by
  // default the result ":ok" and "desc.xml" unchanged).
  void answer(const std::string& word, StatesAnswer answer);

  // ---- What it saw, per word, in order
  // "desc.xml" as it was at each request (empty when there was none).
  std::vector<std::string> descriptions(const std::string& word) const;
  // The "process_id" of each request (empty when it had none).
  std::vector<std::string> processIds(const std::string& word) const;
  bool waitFor(const std::string& word, size_t count, int timeoutMs = 10000) const;

  struct State;

 private:
  std::shared_ptr<State> _state;
};

// "desc.xml" of the companion's directory answered with the tag values on every element;
// false when there is no such file (nothing written).
bool answerDescriptionFile(const Companion& companion,
                           const std::vector<std::pair<std::string, std::string>>& values,
                           const std::function<void(DescriptionAnswer&)>& edit = nullptr);

}  // namespace companion
