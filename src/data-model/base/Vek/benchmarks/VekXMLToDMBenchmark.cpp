// Reading the companion's answer to the save's description file of a model of
// N occurrences back into the model, whole (phase 3) and for its options,
// identities and flags (phase 2), against reading the same file line by line
// with fgets in the same kind of stream (text mode). Compare the 10,000 and
// 100,000 occurrence runs for the growth of ten times the size. The answer is
// the phase-1 file with, in each element, the identities, the occurrence UID
// and the update flag the companion adds. The file size and the line count
// are reported as counters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "VekDMToXML.h"
#include "VekDescBenchmarkWorld.h"
#include "VekXMLToDM.h"
#include "WinCRT.h"

namespace {

using vekbench::world;
using vekbench::World;

// The answer's path, written once per world.
std::string answered(World& w) {
  const std::string written = w.path("desc.xml");
  const std::string path = w.path("answer.xml");
  if (FILE* made = win_fopen(path.c_str(), "r")) {
    std::fclose(made);
    return path;
  }
  vekbench::savePhase(1);
  {
    VekDMToXML writer(written.c_str());
    writer.execute(w.session);
  }
  const std::vector<std::string> lines = vekbench::linesOf(written);
  FILE* out = win_fopen(path.c_str(), "w");
  int element = 0;
  for (const std::string& line : lines) {
    if (line == "</Item_Info>") {
      const std::string n = std::to_string(element++);
      const std::string added[] = {"<Item_ID>\nITM-" + n + "\n</Item_ID>", "<ItemRev_ID>\nA\n</ItemRev_ID>",
                                   "<Occ_UID>\nOCC-UID-" + n + "\n</Occ_UID>",
                                   "<Update_Flag>\n2\n</Update_Flag>"};
      for (const std::string& tagged : added) std::fputs((tagged + "\n").c_str(), out);
    }
    std::fputs((line + "\n").c_str(), out);
  }
  std::fclose(out);
  return path;
}

void BM_ReadAnswer(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)), vekbench::Use::kReadingWhole);
  const std::string path = answered(w);
  vekbench::savePhase(3);
  for (auto _ : state) {
    VekXMLToDM reader(path.c_str());
    reader.execute(w.session);
  }
  vekbench::report(state, path, vekbench::linesOf(path).size());
}

void BM_ReadAnswerOptions(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)), vekbench::Use::kReadingOptions);
  const std::string path = answered(w);
  vekbench::savePhase(2);
  for (auto _ : state) {
    VekXMLToDM reader(path.c_str());
    reader.readOptions(w.session);
  }
  vekbench::report(state, path, vekbench::linesOf(path).size());
}

void BM_FgetsSameFile(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)), vekbench::Use::kReadingOptions);
  const std::string path = answered(w);
  size_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    char buffer[512];
    FILE* in = win_fopen(path.c_str(), "r");
    while (std::fgets(buffer, sizeof buffer, in)) ++lines;
    std::fclose(in);
    benchmark::DoNotOptimize(lines);
  }
  vekbench::report(state, path, lines);
}

}  // namespace

BENCHMARK(BM_ReadAnswer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReadAnswerOptions)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FgetsSameFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
