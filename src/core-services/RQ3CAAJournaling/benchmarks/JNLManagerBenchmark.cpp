// One function's begin and end records at each journal level, against
// fprintf writing the same bytes to a file of the same folder after the same
// reads (the working set, the clocks) and flushing where the journal flushes:
// BM_Journal_<level> is to be read as a ratio of BM_Reference_<level>. The
// journal's own cost takes a context text built once; BM_JournalIdiom_<level>
// builds it at each call, as the callers long did.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The reads the journal makes: the working set (the process's statm file, read
// again each time) and the clocks.
class Reads {
 public:
  Reads() : _statm(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC)) {}
  ~Reads() {
    if (_statm >= 0) ::close(_statm);
  }
  // The resident pages in kilobytes.
  int workingSetKb() const {
    char text[256];
    const ssize_t n = ::pread(_statm, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = '\0';
    char* at = nullptr;
    std::strtoull(text, &at, 10);
    return static_cast<int>(std::strtoull(at, nullptr, 10) * 4);
  }
  double seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  unsigned long long counter() const {
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<unsigned long long>(now.tv_sec) * 10000000ULL + now.tv_nsec / 100;
  }

 private:
  int _statm;
};

// What the journal writes for one begin and end at that level, the same bytes
// (its files have CR LF line ends), after the same reads, with the same
// flushes: what no journal can save.
void BM_Reference(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const std::string path = folder() + "/reference.txt";
  FILE* file = std::fopen(path.c_str(), "wb");
  const Reads reads;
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
      case 3: {
        std::fprintf(file, "<function id=\"%s\">\r\n", kName);
        double start = 0;
        int memory = 0;
        if (level == 3) {
          start = reads.seconds();
          memory = reads.workingSetKb();
          const double duration = reads.seconds() - start;
          memory = reads.workingSetKb() - memory;
          std::fprintf(file, "<memory> %d </memory>\r\n<time> %f </time>\r\n", memory, duration);
        }
        // No flush: a function's records ride on the next message's.
        std::fprintf(file, "<info> exit function id=\"%s\" </info>\r\n</function>\r\n", kName);
        break;
      }
      case 2: {
        const unsigned long long enter = reads.counter();
        std::fprintf(file, "%llu|EN|%s\r\n%llu|IS|memory|%d\r\n", enter, kName, enter, reads.workingSetKb());
        std::fprintf(file, "%llu|EX\r\n", reads.counter());
        break;
      }
    }
  }
  std::fclose(file);
}

}  // namespace

BENCHMARK(BM_Journal)->DenseRange(0, 3);
BENCHMARK(BM_JournalIdiom)->DenseRange(0, 3);
BENCHMARK(BM_Reference)->DenseRange(0, 3);

BENCHMARK_MAIN();
