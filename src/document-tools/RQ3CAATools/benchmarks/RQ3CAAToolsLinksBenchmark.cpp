// The link scanner on a generated part file of 256 MiB whose links lie at its
// end, against a plain memchr-and-memcmp search for the markers that the scan
// must find over the whole file, over the same bytes. The file (and the part
// it links to) is generated in TEMP before the runs and deleted after.
//
//   LinksInMemory    getLinks on the file held in memory
//   PlainMarkers     the reference: the first "CATSummaryInformation",
//                    "AppliCont" and "CATDocumentProperty" found with memchr
//                    and memcmp (the three searches the scan makes over the
//                    whole file; the rest stays inside the regions at the end)
//   SearchLinks      the whole entry: read the file, scan it
//   ReadAndPlain     the reference for it: the file read in one piece as the
//                    scanner reads it, then PlainMarkers
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "CATIADocumentBytes.h"
#include "CATListOfCATUnicodeString.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsLinks.h"
#include "RQ3CAAToolsString.h"
#include "RQ3TestSupport.h"

namespace {

const size_t kFileSize = 256u << 20;

struct Files {
  std::string folder, part, linked;
  RQ3CAAToolsString* data = nullptr;

  Files() {
    const char* temp = std::getenv("TEMP");
    std::string base = temp && *temp ? temp : "/tmp";
    const std::string name = base + "/rq3-links-bench-XXXXXX";
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    folder = pattern.data();
    part = folder + "/p1.CATPart";
    linked = folder + "/p2.CATPart";
    docbytes::Document small = document(0);
    const size_t rest = small.bytes().size();
    rq3test::writeFile(part, document(kFileSize > rest ? kFileSize - rest : 0).bytes());
    rq3test::writeFile(linked, docbytes::Document::part(19).holdsTag(docbytes::linkTag(1)).bytes());
    RQ3CAAToolsCommon tools;
    data = tools.readBinaryFile(part.c_str());
    if (!data || data->size() != kFileSize) throw std::runtime_error("the generated file cannot be read");
  }
  ~Files() {
    delete data;
    std::remove(part.c_str());
    std::remove(linked.c_str());
    rmdir(folder.c_str());
  }

  // A release-19 part pointing at p2.CATPart (found in the files folder)
  // through Pub1, with an assembly context and an external reference.
  static docbytes::Document document(size_t padding) {
    return docbytes::Document::part(19)
        .padding(padding)
        .storedAs("D:\\data\\p1.CATPart")
        .multiModelLink("p2.CATPart", "Pub1", docbytes::linkTag(1))
        .context("asm.CATProduct")
        .externalReference("..!Product1!Part1");
  }
  CATUnicodeString directory() const { return CATUnicodeString((folder + "/").c_str()); }
};

Files* files = nullptr;

long plainFind(const char* data, size_t size, const char* marker) {
  const size_t m = std::strlen(marker);
  for (const char* at = data; size >= m && at <= data + size - m;) {
    const void* first = std::memchr(at, marker[0], static_cast<size_t>(data + size - m + 1 - at));
    if (!first) return -1;
    at = static_cast<const char*>(first);
    if (std::memcmp(at, marker, m) == 0) return at - data;
    ++at;
  }
  return -1;
}

long plainMarkers(const char* bytes, size_t size) {
  return plainFind(bytes, size, "CATSummaryInformation") + plainFind(bytes, size, "AppliCont") +
         plainFind(bytes, size, "CATDocumentProperty");
}

void LinksInMemory(benchmark::State& state) {
  RQ3CAAToolsString path(files->part.c_str(), static_cast<int>(files->part.size()));
  int links = 0;
  for (auto _ : state) {
    unsigned char incomplete = 0;
    RQ3CAAToolsLinkVector found =
        RQ3CAAToolsLinks::getLinks(files->data, "MMLAssy", &path, files->directory(), incomplete);
    links = found.size();
    benchmark::DoNotOptimize(links);
  }
  state.counters["links"] = links;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void PlainMarkers(benchmark::State& state) {
  // The scan's buffer itself, read through a copy made once outside the timing.
  char* bytes = files->data->get_string();
  const size_t size = files->data->size();
  for (auto _ : state) benchmark::DoNotOptimize(plainMarkers(bytes, size));
  delete[] bytes;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void SearchLinks(benchmark::State& state) {
  const CATUnicodeString path(files->part.c_str());
  double count = 0;
  for (auto _ : state) {
    CATListValCATUnicodeString names, types, references, reserved1, reserved2;
    RQ3CAAToolsVector<unsigned char> tags;
    unsigned char incomplete = 0;
    RQ3CAAToolsLinks::searchLinks(path, "MMLAssy", files->directory(), count, names, types, references,
                                  reserved1, reserved2, tags, incomplete);
    benchmark::DoNotOptimize(count);
  }
  state.counters["links"] = count;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void ReadAndPlain(benchmark::State& state) {
  for (auto _ : state) {
    FILE* file = std::fopen(files->part.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const size_t size = static_cast<size_t>(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    char* bytes = new char[size + 1];
    bytes[size] = 0;
    const size_t read = std::fread(bytes, 1, size, file);
    std::fclose(file);
    benchmark::DoNotOptimize(plainMarkers(bytes, read));
    delete[] bytes;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

}  // namespace

BENCHMARK(LinksInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainMarkers)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndPlain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Files generated;
  files = &generated;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  files = nullptr;
  return 0;
}
