// Writing the save's phase-1 description file of a model of N occurrences
// (a tree of fan-out 10 over N / 10 part documents), against writing the same
// number of lines with plain fputs to the same kind of file (text mode), and
// with fputs and a flush after each line (what a flushed line costs). The file
// size and the line count are reported as counters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "VekDMToXML.h"
#include "VekDescBenchmarkWorld.h"
#include "WinCRT.h"

namespace {

using vekbench::linesOf;
using vekbench::report;
using vekbench::world;
using vekbench::World;

void BM_WritePhase1Description(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  vekbench::savePhase(1);
  const std::string path = w.path("desc.xml");
  for (auto _ : state) {
    VekDMToXML writer(path.c_str());
    writer.execute(w.session);
  }
  report(state, path, linesOf(path).size());
}

// The same lines with plain fputs, optionally flushed after each one.
void writeLines(benchmark::State& state, bool flushEachLine) {
  World& w = world(static_cast<int>(state.range(0)));
  vekbench::savePhase(1);
  const std::string source = w.path("desc.xml");
  {
    VekDMToXML writer(source.c_str());
    writer.execute(w.session);
  }
  std::vector<std::string> lines = linesOf(source);
  for (std::string& line : lines) line += '\n';
  const std::string path = w.path("plain.xml");
  for (auto _ : state) {
    FILE* out = win_fopen(path.c_str(), "w");
    for (const std::string& line : lines) {
      std::fputs(line.c_str(), out);
      if (flushEachLine) std::fflush(out);
    }
    std::fclose(out);
  }
  report(state, path, lines.size());
}

void BM_FputsSameLines(benchmark::State& state) { writeLines(state, false); }
void BM_FputsAndFlushSameLines(benchmark::State& state) { writeLines(state, true); }

}  // namespace

BENCHMARK(BM_WritePhase1Description)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);
BENCHMARK(BM_FputsSameLines)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FputsAndFlushSameLines)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  vekbench::releaseWorld();
  benchmark::Shutdown();
  return 0;
}
