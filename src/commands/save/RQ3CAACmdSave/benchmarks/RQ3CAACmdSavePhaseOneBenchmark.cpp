// Phase 1 of a save of a generated assembly of N instances over N / 10
// documents, against the stand-in companion on loopback (the resources, the
// build of the model, "desc.xml", "catia_options.txt" and "SaveManagerCommand"),
// against writing the same model's "desc.xml" alone. The ratio is the price of
// everything phase 1 does besides writing its description.
//
// The assembly: Top holds N / 100 group products, each holding 99 part
// instances taken in turn from the part documents; every document has a side
// file that says it was delivered and not changed since. The save is a Save
// As, so the Save Manager is shown whatever changed.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "PROCManager.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAAVekSession.h"
#include "SaveBenchmarkWorld.h"
#include "VekDMToXML.h"

namespace {

using savebench::World;

World& world(int instances) {
  static std::map<int, std::unique_ptr<World>> made;
  std::unique_ptr<World>& w = made[instances];
  if (!w) {
    made.clear();  // one host session at a time
    made[instances] = std::make_unique<World>(instances);
    return *made[instances];
  }
  return *w;
}

// Resources and phase 1, timed; the release is not.
void BM_SavePhaseOne(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  const size_t before = w.saveManagersShown();
  int failed = 0;
  for (auto _ : state) {
    PROCManager::getInstance()->setCommand(6);
    auto* worker = new RQ3CAACmdSaveFactory;
    if (FAILED(worker->initSaveProcessResources()) || FAILED(worker->saveProcessPhase1())) ++failed;
    state.PauseTiming();
    worker->releaseSaveProcessResources();
    delete worker;
    state.ResumeTiming();
  }
  if (failed) state.SkipWithError("phase 1 failed");
  state.counters["shown"] = static_cast<double>(w.saveManagersShown() - before);
  state.counters["instances"] = static_cast<double>(state.range(0));
}

// The same model, built once by phase 1; only its "desc.xml" written, timed.
void BM_WriteDescriptionAlone(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  PROCManager::getInstance()->setCommand(6);
  auto* worker = new RQ3CAACmdSaveFactory;
  if (FAILED(worker->initSaveProcessResources()) || FAILED(worker->saveProcessPhase1())) {
    state.SkipWithError("phase 1 failed");
  } else {
    RQ3CAAVekSession* session = nullptr;
    RQ3CAAVekSession::getCATIASessionInstance(session);
    for (auto _ : state) {
      VekDMToXML writer(w.descPath().c_str());
      writer.execute(session);
    }
  }
  worker->releaseSaveProcessResources();
  delete worker;
  state.counters["instances"] = static_cast<double>(state.range(0));
}

// One size after the other, so that each assembly is made once.
BENCHMARK(BM_SavePhaseOne)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteDescriptionAlone)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePhaseOne)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteDescriptionAlone)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
