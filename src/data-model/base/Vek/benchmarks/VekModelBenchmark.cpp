// Building a work-space model of N occurrences in N / 10 documents, and
// looking every occurrence, item, document and file up by its UID. The cost
// per occurrence should not grow with N.
#include <benchmark/benchmark.h>

#include <vector>

#include "CountingAllocator.h"
#include "EnumDocumentType.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekSession.h"
#include "VekWorkSpace.h"

namespace {

const int kFanOut = 10;

CATUnicodeString numbered(const char* prefix, int n) {
  CATUnicodeString text;
  text.BuildFromNum(n, "%d");
  return CATUnicodeString(prefix) + text;
}

// The model and everything it is made of, destroyed as the teardown would.
class Model {
 public:
  // Builds from the top down: the session first, then the work space with its root item and
  // document, then the parts, and last the occurrences, which need both the work space and the
  // parts to link to.
  explicit Model(int occurrenceCount) {
    session = VekSession::getInstance();
    // One document per ten occurrences, so 10000 occurrences share 1000 documents. Below ten the
    // division gives 0 and the count is raised to 1, which keeps the modulo by documentCount
    // further down defined.
    int documentCount = occurrenceCount / 10 > 0 ? occurrenceCount / 10 : 1;
    workSpace =
        session->createWorkSpace(DOCUMENT_TYPE_CATPRODUCT, "root.CATProduct", "root.CATProduct", "I-root");
    rootItem = new VekItem("I-root");
    session->addItem(rootItem);
    VekDocument* rootDocument =
        rootItem->createDocument(_CteLINKNAME_CHILD, DOCUMENT_TYPE_CATPRODUCT, "root.CATProduct");
    rootDocument->createFile("catproduct", "root.CATProduct");
    workSpace->linkDocument(rootDocument);

    for (int d = 0; d < documentCount; ++d) {
      auto* item = new VekItem(numbered("I-", d));
      session->addItem(item);
      CATUnicodeString fileName = numbered("part", d) + ".CATPart";
      VekDocument* document = item->createDocument(_CteLINKNAME_CHILD, DOCUMENT_TYPE_CATPART, fileName);
      document->createFile("catpart", fileName);
      items.push_back(item);
      fileNames.push_back(fileName);
    }

    // A tree of fan-out 10 under the work space; occurrence i instantiates item i % documents.
    occurrences.reserve(static_cast<size_t>(occurrenceCount));
    for (int i = 0; i < occurrenceCount; ++i) {
      // Occurrences 0 to 9 hang directly under the work space. From 10 on, the parent is i / 10 -
      // 1: 10 to 19 go under occurrence 0, 20 to 29 under 1, and 123 under 11. That index is
      // always smaller than i, so the parent has already been pushed.
      VekAbsoluteOccurrence* parent =
          i < kFanOut ? nullptr : occurrences[static_cast<size_t>(i / kFanOut - 1)];
      VekComponent* parentComponent = parent ? static_cast<VekComponent*>(parent) : workSpace;
      auto* occurrence =
          new VekAbsoluteOccurrence(numbered("O", i), numbered("inst.", i % kFanOut + 1), parentComponent);
      occurrence->addIntegerProperty(_CteVekPROP_INDICE_OF_ABSOLUTE, i % kFanOut);
      if (!parent) occurrence->linkWorkSpace(workSpace);
      workSpace->linkAbsoluteOccurrence(occurrence);
      // With 1000 documents, item 0 is instantiated by occurrences 0, 1000, 2000 and so on. The
      // link is then made from both ends.
      VekItem* item = items[static_cast<size_t>(i % documentCount)];
      occurrence->linkItem(item);
      item->linkAbsOcc(occurrence);
      occurrences.push_back(occurrence);
    }
  }

  // The session goes last because the four maps are reached through it. The occurrences are
  // deleted from this class's own vector, before the documents, files, items and work spaces they
  // were linked with.
  ~Model() {
    for (VekAbsoluteOccurrence* occurrence : occurrences) delete occurrence;
    destroyAll<VekDocument>(session->getDocuments());
    destroyAll<VekFile>(session->getFiles());
    destroyAll<VekItem>(session->getItems());
    destroyAll<VekWorkSpace>(session->getWorkSpaces());
    VekSession::removeInstance();
  }

  // Every occurrence, then every item, document and file, found by UID.
  int lookUpAll() {
    int found = 0;
    for (VekAbsoluteOccurrence* occurrence : occurrences)
      if (workSpace->getAbsoluteOccurrence(occurrence->get_UID()) == occurrence) ++found;
    // Occurrences and items must come back as the very same object to count. A document and its
    // file share one name as their key and count once together, when both are found. The root item
    // is not in items and is not looked up.
    for (VekItem* item : items)
      if (session->getItem(item->get_UID()) == item) ++found;
    for (const CATUnicodeString& fileName : fileNames)
      if (session->getDocument(fileName) && session->getFile(fileName)) ++found;
    return found;
  }

  VekSession* session;
  VekWorkSpace* workSpace;
  VekItem* rootItem;
  // Part items only, without the root; entry d belongs with entry d of fileNames.
  std::vector<VekItem*> items;
  std::vector<CATUnicodeString> fileNames;
  // Kept in creation order, since the constructor finds a parent by its position here.
  std::vector<VekAbsoluteOccurrence*> occurrences;

 private:
  template <class T>
  static void destroyAll(TYPMapCATUnicodeStringPVoid* map) {
    if (!map) return;
    // The pointers are copied out first, so no object is destroyed while the iterator is still
    // walking the map.
    std::vector<T*> objects;
    for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
      objects.push_back(static_cast<T*>(it.getObject()));
    for (T* object : objects) delete object;
  }
};

void BM_BuildModel(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  int64_t allocations = 0, peak = 0;
  for (auto _ : state) {
    // The probe takes its baseline before the model exists and is read before the model is
    // deleted, so the figures cover the build alone. Each iteration overwrites them, and the last
    // one is reported.
    rq3bench::AllocationProbe probe;
    Model* model = new Model(n);
    benchmark::DoNotOptimize(model->occurrences.data());
    allocations = probe.allocations();
    peak = probe.peakBytes();
    // The model is on the heap so that its teardown can run with the clock stopped.
    state.PauseTiming();
    delete model;
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  // The rate counter multiplies n by the iterations and divides by the time; the invert flag turns
  // that into seconds per occurrence. For example, 10000 occurrences built in 0.05 s give 5
  // microseconds each.
  state.counters["s_per_occurrence"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_occurrence"] = static_cast<double>(allocations) / n;
  state.counters["bytes_per_occurrence"] = static_cast<double>(peak) / n;
}

void BM_LookUpByUID(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  Model model(n);
  // The first lookup of a work space indexes its occurrences once.
  int found = model.lookUpAll();
  for (auto _ : state) {
    found = model.lookUpAll();
    benchmark::DoNotOptimize(found);
  }
  if (found < n) state.SkipWithError("an occurrence was not found by its UID");
  state.SetComplexityN(n);
  state.counters["s_per_occurrence"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// The complexity fit uses the n given to SetComplexityN and fits the three sizes to a straight
// line; a poor fit shows a cost that is not linear.
BENCHMARK(BM_BuildModel)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LookUpByUID)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
