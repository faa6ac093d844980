// Phase 1 of a save of a generated assembly of N instances over N / 10
// documents, against the stand-in companion on loopback (the resources, the
// build of the model, "desc.xml", "catia_options.txt" and "SaveManagerCommand"),
// at the installation's journal levels "YES" and "NO", against the work no
// phase 1 can save in the same program:
//   BM_WriteDescriptionAlone  the same model's "desc.xml" alone (level "NO");
//   BM_JournalReplay          the journal bytes of one phase 1 at "YES", one
//                             write per message (JournalBytes);
//   BM_PhaseOneReference      both, one after the other.
// Read BM_SavePhaseOne/YES against BM_PhaseOneReference, BM_SavePhaseOne/NO
// against BM_WriteDescriptionAlone, and BM_SavePhaseOne/YES against
// BM_SavePhaseOne/NO plus BM_JournalReplay (the journal's own cost).
//
// The assembly: Top holds N / 100 group products, each holding 99 part
// instances taken in turn from the part documents; every document has a side
// file that says it was delivered and not changed since. The save is a Save
// As, so the Save Manager is shown whatever changed.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "PROCManager.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAAVekSession.h"
#include "SaveBenchmarkWorld.h"
#include "VekDMToXML.h"

namespace {

using savebench::JournalBytes;
using savebench::World;

const char* const kLevels[] = {"NO", "YES"};

// One host session at a time, of one size and journal level.
World& world(int instances, int level) {
  static std::map<int, std::unique_ptr<World>> made;
  const int key = instances * 2 + level;
  std::unique_ptr<World>& w = made[key];
  if (!w) {
    made.clear();
    made[key] = std::make_unique<World>(instances, savebench::journalLevel(kLevels[level]));
    return *made[key];
  }
  return *w;
}

// The resources and phase 1; false when either failed. The release is apart.
bool phaseOne(RQ3CAACmdSaveFactory& worker) {
  PROCManager::getInstance()->setCommand(6);
  return SUCCEEDED(worker.initSaveProcessResources()) && SUCCEEDED(worker.saveProcessPhase1());
}

// The journal bytes of one phase 1 at "YES", taken once per size.
const JournalBytes& phaseOneJournal(int instances) {
  static std::map<int, JournalBytes> taken;
  auto found = taken.find(instances);
  if (found != taken.end()) return found->second;
  world(instances, 1);
  auto* worker = new RQ3CAACmdSaveFactory;
  JournalBytes bytes = JournalBytes::of([&] { phaseOne(*worker); });
  worker->releaseSaveProcessResources();
  delete worker;
  return taken.emplace(instances, std::move(bytes)).first->second;
}

void counters(benchmark::State& state) { state.counters["instances"] = static_cast<double>(state.range(0)); }

// Resources and phase 1, timed; the release is not.
void BM_SavePhaseOne(benchmark::State& state) {
  const int level = static_cast<int>(state.range(1));
  if (level == 1) phaseOneJournal(static_cast<int>(state.range(0)));
  World& w = world(static_cast<int>(state.range(0)), level);
  const size_t before = w.saveManagersShown();
  int failed = 0;
  for (auto _ : state) {
    auto* worker = new RQ3CAACmdSaveFactory;
    if (!phaseOne(*worker)) ++failed;
    state.PauseTiming();
    worker->releaseSaveProcessResources();
    delete worker;
    state.ResumeTiming();
  }
  if (failed) state.SkipWithError("phase 1 failed");
  state.counters["shown"] = static_cast<double>(w.saveManagersShown() - before);
  counters(state);
}

// The model, built once by phase 1 at "NO", given to `run` with its world.
template <class Run>
void onTheModel(benchmark::State& state, Run run) {
  const int instances = static_cast<int>(state.range(0));
  const JournalBytes& journal = phaseOneJournal(instances);
  World& w = world(instances, 0);
  auto* worker = new RQ3CAACmdSaveFactory;
  if (!phaseOne(*worker)) {
    state.SkipWithError("phase 1 failed");
  } else {
    RQ3CAAVekSession* session = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(session);
    run(w, session, journal);
  }
  worker->releaseSaveProcessResources();
  delete worker;
  state.counters["journal_writes"] = static_cast<double>(journal.writes());
  state.counters["journal_bytes"] = static_cast<double>(journal.size());
  counters(state);
}

void BM_WriteDescriptionAlone(benchmark::State& state) {
  onTheModel(state, [&](World& w, RQ3CAAVekSession* session, const JournalBytes&) {
    for (auto _ : state) {
      VekDMToXML writer(w.descPath().c_str());
      writer.execute(session);
    }
  });
}

void BM_JournalReplay(benchmark::State& state) {
  onTheModel(state, [&](World& w, RQ3CAAVekSession*, const JournalBytes& journal) {
    const savebench::ReplayFiles files(w.root() + "/replay");
    for (auto _ : state) files.replay(journal);
  });
}

void BM_PhaseOneReference(benchmark::State& state) {
  onTheModel(state, [&](World& w, RQ3CAAVekSession* session, const JournalBytes& journal) {
    const savebench::ReplayFiles files(w.root() + "/replay");
    for (auto _ : state) {
      VekDMToXML writer(w.descPath().c_str());
      writer.execute(session);
      files.replay(journal);
    }
  });
}

// One size after the other, the level "YES" first, so that each assembly is
// made once per level.
#define RQ3_PHASE_ONE_BENCHMARKS(n)                                                          \
  BENCHMARK(BM_SavePhaseOne)->Args({n, 1})->Unit(benchmark::kMillisecond)->Iterations(3);    \
  BENCHMARK(BM_SavePhaseOne)->Args({n, 0})->Unit(benchmark::kMillisecond)->Iterations(3);    \
  BENCHMARK(BM_WriteDescriptionAlone)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3); \
  BENCHMARK(BM_JournalReplay)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3);         \
  BENCHMARK(BM_PhaseOneReference)->Arg(n)->Unit(benchmark::kMillisecond)->Iterations(3)

RQ3_PHASE_ONE_BENCHMARKS(1000);
RQ3_PHASE_ONE_BENCHMARKS(10000);

}  // namespace

BENCHMARK_MAIN();
