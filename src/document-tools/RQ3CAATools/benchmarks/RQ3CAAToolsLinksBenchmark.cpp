// The link scanner on generated documents of 128 MiB whose links lie at their
// end (a part, a product and a drawing), against memmem finding the markers
// that the scan must find over the whole file, over the same bytes. The part
// (and the part the documents link to) is written in TEMP before the runs and
// deleted after.
//
//   BM_ScanInMemory/<kind>     the scan of the document held in memory:
//                              getLinks for the part (0) and the product (1),
//                              getMMLDrawingLinks for the drawing (2)
//   BM_MemmemInMemory/<kind>   the reference: memmem of the searches the scan
//                              makes over the whole file (the part and the
//                              product: the first "CATSummaryInformation",
//                              "AppliCont" and "CATDocumentProperty"; the
//                              drawing: "CATDocumentProperty", then "FINJPL"
//                              after it); the rest stays inside the regions
//                              at the end
//   BM_SearchLinks             the whole entry on the part: read the file, scan it
//   BM_ReadAndMemmem           the reference for it: the file read in one piece
//                              as the scanner reads it, then the part's memmem
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

const size_t kFileSize = 128u << 20;

enum Kind { kPart, kProduct, kDrawing, kKinds };

// A release-19 document stored as D:\data\p1.<type>, padded to the size:
// the part points at p2.CATPart through Pub1 with an assembly context and an
// external reference; the product holds a context and a reference too; the
// drawing shows p2.CATPart and a product.
docbytes::Document document(Kind kind, size_t padding) {
  switch (kind) {
    case kPart:
      return docbytes::Document::part(19)
          .padding(padding)
          .storedAs("D:\\data\\p1.CATPart")
          .multiModelLink("p2.CATPart", "Pub1", docbytes::linkTag(1))
          .context("asm.CATProduct")
          .externalReference("..!Product1!Part1");
    case kProduct:
      return docbytes::Document::product(19)
          .padding(padding)
          .storedAs("D:\\data\\p1.CATProduct")
          .context("asm.CATProduct")
          .externalReference("..!Product1!Part1");
    default:
      return docbytes::Document::drawing(19)
          .padding(padding)
          .storedAs("D:\\data\\p1.CATDrawing")
          .catiaPart("p2.CATPart", docbytes::partTag(1))
          .catiaProduct("asm.CATProduct");
  }
}

// The documents of every kind in memory, the part on disk too.
struct Files {
  std::string folder, part, linked;
  std::unique_ptr<RQ3CAAToolsString> data[kKinds];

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
    rq3test::writeFile(linked, docbytes::Document::part(19).holdsTag(docbytes::linkTag(1)).bytes());
    for (int k = 0; k < kKinds; ++k) {
      const size_t rest = document(static_cast<Kind>(k), 0).bytes().size();
      const std::string bytes =
          document(static_cast<Kind>(k), kFileSize > rest ? kFileSize - rest : 0).bytes();
      if (k == kPart) rq3test::writeFile(part, bytes);
      data[k] = std::make_unique<RQ3CAAToolsString>(bytes.data(), static_cast<int>(bytes.size()));
      if (data[k]->size() != kFileSize) throw std::runtime_error("the generated document has another size");
    }
  }
  ~Files() {
    std::remove(part.c_str());
    std::remove(linked.c_str());
    rmdir(folder.c_str());
  }
  CATUnicodeString directory() const { return CATUnicodeString((folder + "/").c_str()); }
};

Files* files = nullptr;

long find(const char* data, size_t size, long from, const char* marker) {
  if (from < 0) return -1;
  const void* at = memmem(data + from, size - static_cast<size_t>(from), marker, std::strlen(marker));
  return at ? static_cast<const char*>(at) - data : -1;
}

long memmemMarkers(Kind kind, const char* bytes, size_t size) {
  if (kind == kDrawing) {
    const long property = find(bytes, size, 0, "CATDocumentProperty");
    return property + find(bytes, size, property, "FINJPL");
  }
  return find(bytes, size, 0, "CATSummaryInformation") + find(bytes, size, 0, "AppliCont") +
         find(bytes, size, 0, "CATDocumentProperty");
}

void counters(benchmark::State& state, int links) {
  state.counters["links"] = links;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_ScanInMemory(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  RQ3CAAToolsString* data = files->data[kind].get();
  RQ3CAAToolsString path(files->part.c_str(), static_cast<int>(files->part.size()));
  int links = 0;
  for (auto _ : state) {
    unsigned char incomplete = 0;
    RQ3CAAToolsLinkVector found =
        kind == kDrawing ? RQ3CAAToolsLinks::getMMLDrawingLinks(data, &path, files->directory())
                         : RQ3CAAToolsLinks::getLinks(data, "MMLAssy", &path, files->directory(), incomplete);
    links = found.size();
    benchmark::DoNotOptimize(links);
  }
  counters(state, links);
}

void BM_MemmemInMemory(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  // The scan's buffer itself, read through a copy made once outside the timing.
  char* bytes = files->data[kind]->get_string();
  const size_t size = files->data[kind]->size();
  for (auto _ : state) benchmark::DoNotOptimize(memmemMarkers(kind, bytes, size));
  delete[] bytes;
  counters(state, 0);
}

void BM_SearchLinks(benchmark::State& state) {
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
  counters(state, static_cast<int>(count));
}

void BM_ReadAndMemmem(benchmark::State& state) {
  for (auto _ : state) {
    FILE* file = std::fopen(files->part.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    const size_t size = static_cast<size_t>(std::ftell(file));
    std::fseek(file, 0, SEEK_SET);
    char* bytes = new char[size + 1];
    bytes[size] = 0;
    const size_t read = std::fread(bytes, 1, size, file);
    std::fclose(file);
    benchmark::DoNotOptimize(memmemMarkers(kPart, bytes, read));
    delete[] bytes;
  }
  counters(state, 0);
}

}  // namespace

BENCHMARK(BM_ScanInMemory)->DenseRange(kPart, kDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemmemInMemory)->DenseRange(kPart, kDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndMemmem)->Unit(benchmark::kMillisecond);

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
