// One function's begin and end records at each journal level, against
// fprintf writing the same bytes to a file of the same folder (and flushing
// where the journal flushes): BM_Journal_<level> is to be read as a ratio of
// BM_Reference_<level>. The journal's own cost takes a context text built once;
// BM_JournalIdiom_<level> builds it at each call, as the callers long did.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CATUnicodeString.h"
#include "JNLManager.h"

namespace {

const char* const kLevels[] = {"NO", "YES", "PERF", "PERF_CSV"};
const char kName[] = "VekSession::getOrderedPassiveWorkSpaces";
const CATUnicodeString kClassName("VekSession::");

// A temporary folder as TEMP for the run, removed at the end.
const std::string& folder() {
  static const std::string path = [] {
    char pattern[] = "/tmp/rq3-jnl-bench-XXXXXX";
    std::string made = ::mkdtemp(pattern) ? pattern : "/tmp";
    ::setenv("TEMP", made.c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder(), ignored);
    });
    return made;
  }();
  return path;
}

JNLManager* openAt(int level) {
  folder();
  JNLManager::removeInstance();
  JNLManager* journal = JNLManager::getInstance();
  journal->open(5, kLevels[level], "win_b64", "1.0", "V5R28", false);
  return journal;
}

void BM_Journal(benchmark::State& state) {
  JNLManager* journal = openAt(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    journal->writeFunctionBegin(kName, "");
    journal->writeFunctionEnd(kName, -1);
  }
  journal->close();
}

void BM_JournalIdiom(benchmark::State& state) {
  JNLManager* journal = openAt(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CATUnicodeString context = kClassName + "getOrderedPassiveWorkSpaces";
    JNLManager::getInstance()->writeFunctionBegin(context.CastToCharPtr(), "");
    JNLManager::getInstance()->writeFunctionEnd(context.CastToCharPtr(), -1);
  }
  journal->close();
}

// What the journal writes for one begin and end at that level.
void BM_Reference(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const std::string path = folder() + "/reference.txt";
  FILE* file = std::fopen(path.c_str(), "w");
  const unsigned long long counter = 123456789012ULL;
  // Level 0 writes nothing: two calls that write no byte stand for it.
  const char* nothing = "";
  benchmark::DoNotOptimize(nothing);
  for (auto _ : state) {
    switch (level) {
      case 0:
        std::fprintf(file, "%s", nothing);
        std::fprintf(file, "%s", nothing);
        break;
      case 1:
      case 3:
        std::fprintf(file, "<function id=\"%s\">", kName);
        std::fputs("\n", file);
        if (level == 3) {
          std::fprintf(file, "%s %d %s\n", "<memory>", 0, "</memory>");
          std::fprintf(file, "%s %f %s\n", "<time>", 0.0, "</time>");
        }
        std::fprintf(file, "%s %s %s\n", "<info>",
                     "exit function id=\"VekSession::getOrderedPassiveWorkSpaces\"", "</info>");
        std::fprintf(file, "%s\n", "</function>");
        std::fflush(file);
        break;
      case 2:
        std::fprintf(file, "%llu|%s|%s\n", counter, "EN", kName);
        std::fprintf(file, "%llu|%s|%s|%d\n", counter, "IS", "memory", 123456);
        std::fprintf(file, "%llu|%s\n", counter, "EX");
        break;
    }
  }
  std::fclose(file);
}

}  // namespace

BENCHMARK(BM_Journal)->DenseRange(0, 3);
BENCHMARK(BM_JournalIdiom)->DenseRange(0, 3);
BENCHMARK(BM_Reference)->DenseRange(0, 3);

BENCHMARK_MAIN();
