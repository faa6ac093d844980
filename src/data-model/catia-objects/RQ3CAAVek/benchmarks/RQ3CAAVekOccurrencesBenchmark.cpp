// Filling the occurrences of a generated assembly of N instances over N / 10
// documents with side files, as the structure walk fills them in a save
// (item, document and file once per document, a relative occurrence under the
// parent's item, statuses from the side files), against building the same tree
// in the data model base alone, without the host. The cost per instance should
// not grow with N; the ratio is the price of the host calls and the side files.
//
// The assembly: Top holds N / 100 group products, each holding 99 part
// instances taken in turn from the part documents; every document has a side
// file that says it was delivered and not changed since.
//
// BM_BuildAssemblyWorkSpace builds the whole work space of the same assembly
// through the session's door as a save does (the top and the groups changed,
// the parts not): the pre-analysis, the walk, and an occurrence per instance.
//
// Each reports its allocations per instance (the counting allocator of the
// data model base's benchmarks).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../../base/Vek/benchmarks/CountingAllocator.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATModelStandIn.h"
#include "ENVManager.h"
#include "EnumDocumentType.h"
#include "EnumLinkType.h"
#include "MSKEMaskManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekGeneratedAssembly.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3Installation.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekRelativeOccurrence.h"
#include "VekSession.h"
#include "VekWorkSpace.h"

namespace {

using vekbench::groupsOf;
using vekbench::kDelivered;
using vekbench::kPerGroup;
using vekbench::partsOf;
using vekbench::sideFile;

CATUnicodeString numbered(const char* prefix, int n) {
  CATUnicodeString text;
  text.BuildFromNum(n, "%d");
  return CATUnicodeString(prefix) + text;
}

// One generated assembly on disk and loaded in the host, with the running
// save's configuration and process state, made once per size.
class Assembly : public vekbench::SaveWorld {
 public:
  // productsModified: the top and the groups were changed since delivered (the
  // parts were not), so that a save walks every group.
  Assembly(int instances, bool productsModified) : SaveWorld("/tmp/rq3-vek-benchmark-XXXXXX") {
    installation().build();
    startSave();

    const int parts = partsOf(instances);
    catmodel::SessionBuilder b(root() + "/cad");
    std::vector<catmodel::DocumentSpec*> partSpecs;
    for (int p = 0; p < parts; ++p)
      partSpecs.push_back(
          &b.part("Part" + std::to_string(p) + ".CATPart").lastWritten(kDelivered).sideFile(sideFile()));
    auto& top = vekbench::groupedAssembly(b, instances, partSpecs, productsModified);
    b.build();
    _top = b.document(top);
  }
  CATDocument* top() const { return _top; }

 private:
  CATDocument* _top = nullptr;
};

Assembly& assembly(int instances, bool productsModified = false) {
  return vekbench::onlyWorld<Assembly>(instances * 2 + (productsModified ? 1 : 0), instances,
                                       productsModified);
}

// The time, the allocations and the peak of the bytes it added (of the last run) per instance.
void perInstance(benchmark::State& state, int n, int64_t allocations, int64_t peakBytes) {
  state.SetComplexityN(n);
  state.counters["bytes_per_instance"] = static_cast<double>(peakBytes) / n;
  state.counters["s_per_instance"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_instance"] = static_cast<double>(allocations) / n;
}

// ---------------------------------------------------------------- the CATIA-side fill

void walk(RQ3CAAVekWorkSpace* ws, CATIProduct* product, VekComponent* parent, int level, int& made) {
  CATListValCATBaseUnknown_var* children = product->GetChildren();
  for (int i = 1; children && i <= children->Size(); ++i) {
    CATIProduct_var child = (*children)[i];
    CATUnicodeString path;
    RQ3CAAVekAbsoluteOccurrence* occurrence = nullptr;
    unsigned char secondary = 0;
    if (ws->createAssemblyInstance(product, child, parent, path, level, occurrence, secondary) < 0 ||
        !occurrence)
      continue;
    ++made;
    walk(ws, child, occurrence, level + 1, made);
  }
  delete children;
}

void BM_FillOccurrencesFromCATIA(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Assembly& a = assembly(n);
  int made = 0;
  int64_t allocations = 0, peak = 0;
  for (auto _ : state) {
    rq3bench::AllocationProbe probe;
    RQ3CAAVekSession* session = vekbench::modelSession();
    CATIProduct* root = vekbench::rootProductOf(a.top());
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_ActiveProduct(root);
    session->addWorkSpace(ws);
    CATUnicodeString path = a.top()->StorageName(), directory;
    auto* item = new RQ3CAAVekItem;
    item->setFrameWorkParameters(path, root->GetPartNumber(), CATListValCATUnicodeString(), 0,
                                 CATListValCATUnicodeString());
    session->addSessionItem(item);
    ws->setWorkSpaceItem(item);
    RQ3CAAVekDocument* document = nullptr;
    item->createDefaultDocument(0, path, a.top(), CATListValCATUnicodeString(), CATListValCATUnicodeString(),
                                document, 0, directory);
    session->addSessionDocument(document);
    ws->setWorkSpaceDefaultDocument(document);
    made = 0;
    walk(ws, root, ws, 1, made);
    root->Release();
    benchmark::DoNotOptimize(made);
    allocations = probe.allocations();
    peak = probe.peakBytes();
    VekSession::removeInstance();
  }
  if (made != n) state.SkipWithError("an instance got no occurrence");
  perInstance(state, n, allocations, peak);
}

// ---------------------------------------------------------------- the whole assembly build

// The save's build of the assembly's work space through the session's door:
// pre-analysis of every instance, the walk into each changed group, and one
// occurrence per instance, against the same tree in the base alone.
void BM_BuildAssemblyWorkSpace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Assembly& a = assembly(n, true);
  int made = 0;
  int64_t allocations = 0, peak = 0;
  for (auto _ : state) {
    rq3bench::AllocationProbe probe;
    RQ3CAAVekSession* session = vekbench::modelSession();
    CATIProduct* root = vekbench::rootProductOf(a.top());
    RQ3CAAVekWorkSpace* ws = nullptr;
    if (session->createAssemblyWorkSpace(root, ws, 0, 0) < 0 || !ws) state.SkipWithError("the build failed");
    root->Release();
    TYPMapCATUnicodeStringPVoid* occurrences = ws ? ws->getLinkedAbsoluteOccurrences() : nullptr;
    made = occurrences ? occurrences->size() : 0;
    benchmark::DoNotOptimize(made);
    allocations = probe.allocations();
    peak = probe.peakBytes();
    VekSession::removeInstance();
  }
  if (made != n) state.SkipWithError("an instance got no occurrence");
  perInstance(state, n, allocations, peak);
}

// ---------------------------------------------------------------- the reference: the base alone

template <class T>
void destroyAll(TYPMapCATUnicodeStringPVoid* components) {
  if (!components) return;
  for (TYPMapCATUnicodeStringPVoidIterator it = components->beginIterator(); !it.end(); it.next())
    delete static_cast<T*>(it.getObject());
}

// The same tree: per document one item, document and file; per instance an
// occurrence under its parent, linked to its item, with a relative occurrence
// under the parent's item holding its position.
void BM_BuildSameTreeInTheBase(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int groups = groupsOf(n), parts = partsOf(n);
  int made = 0;
  int64_t allocations = 0, peak = 0;
  for (auto _ : state) {
    rq3bench::AllocationProbe probe;
    VekSession* session = VekSession::getInstance();
    VekWorkSpace* ws =
        session->createWorkSpace(DOCUMENT_TYPE_CATPRODUCT, "Top.CATProduct", "Top.CATProduct", "Top");
    std::vector<VekItem*> items;
    std::vector<VekAbsoluteOccurrence*> occurrences;
    std::vector<VekRelativeOccurrence*> relatives;
    auto makeItem = [&](const CATUnicodeString& name, EnumDocumentType type, const char* reference) {
      auto* item = new VekItem(name);
      session->addItem(item);
      VekDocument* document = item->createDocument(_CteLINKNAME_CHILD, type, name);
      document->createFile(reference, name);
      items.push_back(item);
      return item;
    };
    VekItem* topItem = makeItem("Top.CATProduct", DOCUMENT_TYPE_CATPRODUCT, "catproduct");
    std::vector<VekItem*> partItems;
    for (int p = 0; p < parts; ++p)
      partItems.push_back(makeItem(numbered("Part", p) + ".CATPart", DOCUMENT_TYPE_CATPART, "catpart"));
    double matrix[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    auto instance = [&](VekComponent* parent, VekItem* parentItem, VekItem* of,
                        const CATUnicodeString& name) {
      auto* occurrence = new VekAbsoluteOccurrence(CATUnicodeString(), name, parent);
      if (parent == ws) occurrence->linkWorkSpace(ws);
      ws->linkAbsoluteOccurrence(occurrence);
      occurrence->linkItem(of);
      of->linkAbsOcc(occurrence);
      auto* relative = new VekRelativeOccurrence(CATUnicodeString(), name);
      relative->linkItem(of);
      relative->addMatrixProperty("RelativeMatrix", matrix);
      parentItem->linkRelativeOccurrence(relative);
      occurrence->linkRelativeOccurrence(relative);
      occurrences.push_back(occurrence);
      relatives.push_back(relative);
      return occurrence;
    };
    int next = 0;
    for (int g = 0; g < groups; ++g) {
      VekItem* groupItem =
          makeItem(numbered("Group", g) + ".CATProduct", DOCUMENT_TYPE_CATPRODUCT, "catproduct");
      VekAbsoluteOccurrence* group = instance(ws, topItem, groupItem, numbered("Group.", g + 1));
      for (int i = 0; i < kPerGroup; ++i)
        instance(group, groupItem, partItems[static_cast<size_t>(next++ % parts)], numbered("Inst.", i + 1));
    }
    made = static_cast<int>(occurrences.size());
    benchmark::DoNotOptimize(made);
    allocations = probe.allocations();
    peak = probe.peakBytes();
    for (VekAbsoluteOccurrence* o : occurrences) delete o;
    for (VekRelativeOccurrence* r : relatives) delete r;
    destroyAll<VekDocument>(session->getDocuments());
    destroyAll<VekFile>(session->getFiles());
    destroyAll<VekItem>(session->getItems());
    destroyAll<VekWorkSpace>(session->getWorkSpaces());
    VekSession::removeInstance();
  }
  if (made != n) state.SkipWithError("the tree is not the assembly's");
  perInstance(state, n, allocations, peak);
}

}  // namespace

// Each size's assembly is generated once, before its first run.
BENCHMARK(BM_FillOccurrencesFromCATIA)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildAssemblyWorkSpace)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildAssemblyWorkSpace)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildSameTreeInTheBase)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
