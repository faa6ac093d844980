// The whole save of a generated assembly (SaveBenchmarkWorld.h) against the
// stand-in companion on loopback: the resources, phase 1 with the Save
// Manager, phase 2 with the PDM side's answer, phase 3 with the documents
// written into staging, the side files and the check-in, and the release.
// Compare the 1,000 and 10,000 instance runs for the growth of ten times the
// size.
//
// Then phase 3's writing of the documents into staging (saveCATIAFiles, after
// the answer was read into the model) at the journal levels "YES" and "NO",
// against the work no such phase can save, in the same program:
//   BM_CopyTheSameDocuments  the same files copied as cp does, each read whole
//                            and written whole into a new folder;
//   BM_JournalReplay         the journal bytes of one such phase at "YES", one
//                            write per message (JournalBytes);
//   BM_PhaseThreeReference   both, one after the other.
// Read BM_PhaseThreeDocumentsIntoStaging/YES against BM_PhaseThreeReference,
// and against BM_PhaseThreeDocumentsIntoStaging/NO plus BM_JournalReplay
// (the journal's own cost).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAVekSession.h"
#include "SaveBenchmarkWorld.h"
#include "VekXMLToDM.h"

namespace {

using savebench::World;

size_t filesIn(const std::string& folder) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    n += entry.is_regular_file() ? 1 : 0;
  return n;
}

// Each iteration saves a fresh assembly: a save moves its documents into
// staging and closes them, so none can be saved twice alike.
void BM_WholeSave(benchmark::State& state) {
  const int instances = static_cast<int>(state.range(0));
  int failed = 0;
  size_t staged = 0, missing = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<World>(instances);
    state.ResumeTiming();
    PROCManager::getInstance()->setCommand(6);
    auto* worker = new RQ3CAACmdSaveFactory;
    if (FAILED(worker->initSaveProcessResources()) || FAILED(worker->saveProcessPhase1()) ||
        FAILED(worker->saveProcessPhase2()) || FAILED(worker->saveProcessPhase3()))
      ++failed;
    worker->releaseSaveProcessResources();
    delete worker;
    state.PauseTiming();
    staged = filesIn(world->staging());
    const std::vector<companion::CheckIn> checkIns = world->manager().checkIns();
    missing = checkIns.empty() ? 1 : checkIns.back().missing.size();
    world.reset();
    state.ResumeTiming();
  }
  if (failed) state.SkipWithError("the save failed");
  state.counters["instances"] = static_cast<double>(instances);
  state.counters["staged"] = static_cast<double>(staged);
  state.counters["missing"] = static_cast<double>(missing);
}

const char* const kLevels[] = {"NO", "YES"};

// A save brought to phase 3 with the PDM side's answer read into the model:
// what saveCATIAFiles then writes.
class PhaseThree {
 public:
  PhaseThree(int instances, int level)
      : _world(std::make_unique<World>(instances, savebench::journalLevel(kLevels[level]))) {
    PROCManager::getInstance()->setCommand(6);
    _worker = new RQ3CAACmdSaveFactory;
    _ready = SUCCEEDED(_worker->initSaveProcessResources()) && SUCCEEDED(_worker->saveProcessPhase1()) &&
             SUCCEEDED(_worker->saveProcessPhase2());
    if (!_ready) return;
    PROCManager::getInstance()->setAsPhasePhase3();
    RQ3CAAVekSession* session = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(session);
    const CATUnicodeString desc = ENVManager::getInstance()->getTempDirectory() + "desc.xml";
    VekXMLToDM reader(desc.CastToCharPtr());
    reader.execute(session);
  }
  ~PhaseThree() {
    _worker->releaseSaveProcessResources();
    delete _worker;
  }
  bool ready() const { return _ready; }
  const World& world() const { return *_world; }
  bool writeDocuments() const {
    return _ready && SUCCEEDED(RQ3CAACmdSaveUtility::getInstance()->saveCATIAFiles());
  }

 private:
  std::unique_ptr<World> _world;
  RQ3CAACmdSaveFactory* _worker = nullptr;
  bool _ready = false;
};

// The journal bytes of phase 3's documents at "YES", taken once per size.
const savebench::JournalBytes& phaseThreeJournal(int instances) {
  static std::map<int, savebench::JournalBytes> taken;
  auto found = taken.find(instances);
  if (found != taken.end()) return found->second;
  PhaseThree save(instances, 1);
  savebench::JournalBytes bytes = savebench::JournalBytes::of([&] { save.writeDocuments(); });
  return taken.emplace(instances, std::move(bytes)).first->second;
}

void BM_PhaseThreeDocumentsIntoStaging(benchmark::State& state) {
  const int instances = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  int failed = 0;
  size_t staged = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto save = std::make_unique<PhaseThree>(instances, level);
    state.ResumeTiming();
    if (!save->writeDocuments()) ++failed;
    state.PauseTiming();
    staged = filesIn(save->world().staging());
    save.reset();
    state.ResumeTiming();
  }
  if (failed) state.SkipWithError("phase 3 could not be reached or failed");
  state.counters["instances"] = static_cast<double>(instances);
  state.counters["staged"] = static_cast<double>(staged);
}

// cp: each file read whole and written whole under the same name elsewhere.
bool copyFile(const std::string& from, const std::string& to, std::vector<char>& buffer) {
  const int in = ::open(from.c_str(), O_RDONLY);
  if (in < 0) return false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  bool whole = out >= 0;
  for (ssize_t n; whole && (n = ::read(in, buffer.data(), buffer.size())) > 0;)
    whole = ::write(out, buffer.data(), static_cast<size_t>(n)) == n;
  ::close(in);
  if (out >= 0 && ::close(out) != 0) whole = false;
  return whole;
}

// The documents phase 3 writes, from the engineer's folder, copied into a new
// folder at each run (phase 3 writes files that were not there), and what the
// run replays of the journal besides; the folders of the earlier runs are
// removed untimed.
void copyRuns(benchmark::State& state, bool copy, bool replay) {
  const int instances = static_cast<int>(state.range(0));
  const savebench::JournalBytes* journal = replay ? &phaseThreeJournal(instances) : nullptr;
  World world(instances);
  std::vector<std::string> documents;
  for (const auto& entry : std::filesystem::directory_iterator(world.cad())) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".CATPart" || extension == ".CATProduct") documents.push_back(entry.path().filename());
  }
  std::vector<char> buffer(128 * 1024);
  const savebench::ReplayFiles files(world.root() + "/replay");
  int failed = 0, run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string target = world.root() + "/copies" + std::to_string(run++);
    std::filesystem::create_directories(target);
    state.ResumeTiming();
    if (copy)
      for (const std::string& name : documents)
        if (!copyFile(world.cad() + "/" + name, target + "/" + name, buffer)) ++failed;
    if (journal) files.replay(*journal);
    state.PauseTiming();
    std::filesystem::remove_all(target);
    state.ResumeTiming();
  }
  if (failed) state.SkipWithError("a copy failed");
  state.counters["instances"] = static_cast<double>(instances);
  state.counters["copied"] = static_cast<double>(copy ? documents.size() : 0);
  if (journal) {
    state.counters["journal_writes"] = static_cast<double>(journal->writes());
    state.counters["journal_bytes"] = static_cast<double>(journal->size());
  }
}

void BM_CopyTheSameDocuments(benchmark::State& state) { copyRuns(state, true, false); }
void BM_JournalReplay(benchmark::State& state) { copyRuns(state, false, true); }
void BM_PhaseThreeReference(benchmark::State& state) { copyRuns(state, true, true); }

// One host session at a time: each world is made and removed within its run.
BENCHMARK(BM_WholeSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhaseThreeDocumentsIntoStaging)
    ->ArgsProduct({{1000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CopyTheSameDocuments)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JournalReplay)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PhaseThreeReference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
