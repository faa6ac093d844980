// Adding N documents with tagged side files to a model session's cache and
// answering each one's identity (item revision, dataset, named reference,
// modified status), against reading the same side files line by line without
// a cache. The cost per document should not grow with N.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3Installation.h"

namespace {

// Two benchmarks share one lazily built set of files on disk, which documents() makes on its first
// call and removes at process exit. One fills a new cache with n names and then queries each; the
// other reads the same n side files into temporary lists. Both fetch the names before their timed
// loop, so writing the files is not measured. Each run takes the first n names, so no benchmark
// argument may exceed this constant.
const int kMostDocuments = 10000;

// A running command's world (an installation, its configuration and process
// state) and a folder of documents, each with its tagged side file, made once.
class Documents {
 public:
  Documents() {
    char root[] = "/tmp/rq3-cache-benchmark-XXXXXX";
    _root = mkdtemp(root);
    _install = std::make_unique<rq3test::Installation>(_root);
    _install->build();
    ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(5);
    _folder = _root + "/cad";
    mkdir(_folder.c_str(), 0755);
    for (int i = 0; i < kMostDocuments; ++i) {
      const std::string file = _folder + "/part" + std::to_string(i) + ".CATPart";
      write(file, "CATModelDocument\t1\n");
      // A tag line is followed by its value line. For i = 7 the file part7.CATPart.dat holds IR7,
      // DS7 and NR7 under the three identity tags, so every document has distinct, non-empty
      // values.
      write(file + ".dat",
            "<DatFileVersion>\n1\n</DatFileVersion>\n<CatiaUUID>\n" + std::to_string(i) +
                "\n<ItemRevUID>\nIR" + std::to_string(i) + "\n<DatasetUID>\nDS" + std::to_string(i) +
                "\n<NamedRefUID>\nNR" + std::to_string(i) +
                "\n<LoadType>\nconsult\n<LocalLastModDate>\n1709635327\n<LinkedDocs>\nMML:bolt.CATPart\n"
                "</LinkedDocs>\n<Configuration>\nas designed\n</Configuration>\n");
      _names.push_back(CATUnicodeString(file.c_str()));
    }
  }
  // Takes down in reverse order of the constructor. The documents and side files go first because
  // rmdir only removes an empty folder.
  ~Documents() {
    for (const CATUnicodeString& name : _names) {
      std::remove(name.CastToCharPtr());
      std::remove((std::string(name.CastToCharPtr()) + ".dat").c_str());
    }
    rmdir(_folder.c_str());
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    _install.reset();
    std::system(("rm -rf '" + _root + "'").c_str());
  }
  const std::vector<CATUnicodeString>& names() const { return _names; }

 private:
  static void write(const std::string& path, const std::string& text) {
    if (FILE* f = std::fopen(path.c_str(), "w")) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
  }
  std::string _root, _folder;
  std::unique_ptr<rq3test::Installation> _install;
  std::vector<CATUnicodeString> _names;
};

const Documents& documents() {
  // Built once for the process, so both benchmarks work on identical files.
  static const Documents d;
  return d;
}

void BM_CacheIdentity(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& names = documents().names();
  int found = 0;
  for (auto _ : state) {
    // A new cache per iteration makes every pass read the side files again; a kept one would skip
    // names it already has. Its destruction is timed too.
    RQ3CAACache cache;
    found = 0;
    // All names are added before the first query, so the lookups below run against a cache holding
    // n entries.
    for (int i = 0; i < n; ++i) cache.addDocument(names[static_cast<size_t>(i)], nullptr);
    for (int i = 0; i < n; ++i) {
      const CATUnicodeString& name = names[static_cast<size_t>(i)];
      CATUnicodeString itemRev, dataset, namedRef;
      EnumModifiedFlag status;
      cache.getItemRevUID(name, itemRev);
      cache.getDatasetUID(name, dataset);
      cache.getDataAtLine(name, "<NamedRefUID>", namedRef);
      cache.getModifiedStatus(name, status);
      if (!itemRev.IsNull() && !dataset.IsNull() && !namedRef.IsNull()) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  // The count restarts in each iteration, so this checks the last pass.
  if (found != n) state.SkipWithError("a document lost its identity");
  state.SetComplexityN(n);
  // Inverting the rate gives elapsed time divided by n times the iterations: 1000 documents in 20
  // ms per iteration show as 0.00002 s.
  state.counters["s_per_document"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The reference: the same side files read into their line lists, nothing kept.
void BM_ReadSideFilesOnly(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& names = documents().names();
  RQ3CAAToolsCommon tools;
  for (auto _ : state) {
    int lines = 0;
    for (int i = 0; i < n; ++i) {
      // A new list for each file, so Size() counts that file's lines alone.
      CATListValCATUnicodeString read;
      tools.readDatTools(names[static_cast<size_t>(i)], CATUnicodeString(), read);
      lines += read.Size();
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetComplexityN(n);
  state.counters["s_per_document"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// Time linear in n means a constant cost per document, which the fit to oN over both sizes tests.
BENCHMARK(BM_CacheIdentity)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ReadSideFilesOnly)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
