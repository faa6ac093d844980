// Building the work spaces of a save whose documents point at other
// documents: a generated assembly of N instances over N / 10 documents with
// side files, where every tenth part takes geometry from the next part through
// a multi-model link (found by reading the part's file), and every hundredth
// document is a drawing whose sheet shows two of the parts. The assembly's
// work space is built through the session's door with the linked documents
// to be saved, then the work space of every drawing, as a save of all the
// drawings of the session does. The cost per instance should not grow with N.
//
// The assembly: Top holds N / 100 group products, each holding 99 part
// instances taken in turn from the part documents; the top and the groups
// changed since delivered, and so did the parts that point at another one.
// The reference is the same assembly with the same parts changed but no
// links and no drawings: what the searches add is the difference.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATIADocumentBytes.h"
#include "CATIProduct.h"
#include "CATISpecAttrAccess.h"
#include "CATModelStandIn.h"
#include "ENVManager.h"
#include "MSKEMaskManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekGeneratedAssembly.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3Installation.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekConstants.h"
#include "VekSession.h"

namespace {

using vekbench::kDelivered;
using vekbench::partsOf;
using vekbench::sideFile;

// One drawing for every hundred documents.
int drawingsOf(int n) { return n / 1000 > 0 ? n / 1000 : 1; }

// One generated world on disk and loaded in the host, with the running save's
// configuration and process state, made once per size.
class World : public vekbench::SaveWorld {
 public:
  // links: the parts' multi-model links and the drawings; without them the
  // same assembly, the same parts changed, is the reference.
  World(int instances, bool links) : SaveWorld("/tmp/rq3-vek-links-benchmark-XXXXXX") {
    installation().var("CATIA_search_external_ref_links_on_save", "TRUE").build();
    startSave()->setToSaveAllDrawingsInSession(true);

    const std::string cad = root() + "/cad";
    const int parts = partsOf(instances);
    catmodel::SessionBuilder b(cad);
    std::vector<catmodel::DocumentSpec*> partSpecs;
    // Every tenth part changed since delivered and points at the next one
    // through its publication P1; the others are as delivered.
    for (int p = 0; p < parts; ++p)
      partSpecs.push_back(&b.part("Part" + std::to_string(p) + ".CATPart")
                               .lastWritten(kDelivered)
                               .sideFile(sideFile(p % 10 == 0)));
    for (int p = 0; links && p + 1 < parts; p += 10) {
      const int tag = (p / 10) % 676;
      const std::string self = docbytes::windowsPath(partSpecs[p]->filePath());
      const std::string next = docbytes::windowsPath(partSpecs[p + 1]->filePath());
      partSpecs[p]->hostBytes(docbytes::Document::part(19)
                                  .storedAs(self)
                                  .multiModelLink(next, "P1", docbytes::linkTag(tag))
                                  .bytes());
      partSpecs[p + 1]->hostBytes(docbytes::Document::part(19).holdsTag(docbytes::linkTag(tag)).bytes());
      ++_linking;
    }
    auto& top = vekbench::groupedAssembly(b, instances, partSpecs, true);
    std::vector<catmodel::DocumentSpec*> drawingSpecs;
    for (int d = 0; links && d < drawingsOf(instances); ++d) {
      auto& drawing = b.document("Plan" + std::to_string(d) + ".CATDrawing")
                          .lastWritten(kDelivered)
                          .sideFile(sideFile(true));
      auto& sheet = drawing.sheet("Sheet.1");
      sheet.view("Front").shows(*partSpecs[static_cast<size_t>((2 * d) % parts)]);
      sheet.view("Side").shows(*partSpecs[static_cast<size_t>((2 * d + 1) % parts)]);
      drawingSpecs.push_back(&drawing);
      b.open(drawing);
    }
    b.open(top).build();
    _top = b.document(top);
    for (catmodel::DocumentSpec* d : drawingSpecs) _drawings.push_back(b.document(*d));
  }
  CATDocument* top() const { return _top; }
  const std::vector<CATDocument*>& drawings() const { return _drawings; }
  // The parts that point at another one.
  int linking() const { return _linking; }

 private:
  CATDocument* _top = nullptr;
  std::vector<CATDocument*> _drawings;
  int _linking = 0;
};

World& world(int instances, bool links) {
  return vekbench::onlyWorld<World>(instances * 2 + (links ? 1 : 0), instances, links);
}

// The relations of a kind that a document's links make.
int linksOf(RQ3CAAVekDocument* document, HRESULT (RQ3CAAVekDocument::*get)(TYPVectorPVekLink*&)) {
  TYPVectorPVekLink* links = nullptr;
  if (!document) return 0;
  (document->*get)(links);
  const int n = links ? links->size() : 0;
  delete links;
  return n;
}

void BM_BuildLinkedWorkSpaces(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  World& w = world(n, state.range(1) != 0);
  if (!ENVManager::getInstance()->searchRefRefLinks()) {
    state.SkipWithError("the configuration does not ask for the links of the parts' files");
    return;
  }
  int made = 0, mml = 0, drawn = 0;
  for (auto _ : state) {
    RQ3CAAVekSession* session = vekbench::modelSession();
    // The user said at the start that linked documents are saved.
    session->setSaveLinkQuestion(1);
    session->setSaveLinkAnswer(1);
    CATIProduct* root = vekbench::rootProductOf(w.top());
    RQ3CAAVekWorkSpace* ws = nullptr;
    if (session->createAssemblyWorkSpace(root, ws, 0, 0) < 0 || !ws) state.SkipWithError("the build failed");
    root->Release();
    TYPMapCATUnicodeStringPVoid* occurrences = ws ? ws->getLinkedAbsoluteOccurrences() : nullptr;
    made = occurrences ? occurrences->size() : 0;
    drawn = 0;
    for (CATDocument* drawing : w.drawings()) {
      RQ3CAAVekWorkSpace* sheets = nullptr;
      if (session->createNonAssemblyWorkSpace(drawing, sheets, 0, 0, CATListValCATUnicodeString()) < 0 ||
          !sheets) {
        state.SkipWithError("a drawing's build failed");
        break;
      }
      RQ3CAAVekDocument* document = nullptr;
      sheets->getWorkSpaceDefaultDocument(document);
      TYPVectorPVekLink* links = document ? document->getGRMItemLinks("COR_CATIAV5_DWGLINK") : nullptr;
      drawn += links ? links->size() : 0;
      delete links;
    }
    // The parts' multi-model relations, one per linking part.
    mml = 0;
    TYPVectorPVekDocument* all = nullptr;
    session->getAllDocuments(all);
    for (int i = 0; all && i < all->size(); ++i)
      if ((*all)[i] && (*all)[i]->instanceOf(_CteRQ3CAAVekDOCUMENT_CLASSNAME))
        mml += linksOf(static_cast<RQ3CAAVekDocument*>((*all)[i]), &RQ3CAAVekDocument::getMMLItems);
    delete all;
    benchmark::DoNotOptimize(made);
    VekSession::removeInstance();
  }
  if (made != n) state.SkipWithError("an instance got no occurrence");
  if (mml != w.linking())
    state.SkipWithError(
        ("multi-model links: " + std::to_string(mml) + " of " + std::to_string(w.linking())).c_str());
  if (drawn != 2 * static_cast<int>(w.drawings().size()))
    state.SkipWithError(
        ("drawing links: " + std::to_string(drawn) + " of " + std::to_string(2 * w.drawings().size()))
            .c_str());
  state.SetComplexityN(n);
  state.counters["mml_links"] = mml;
  state.counters["drawing_links"] = drawn;
  state.counters["s_per_instance"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

// Each world is generated once, before its first run: with the links
// (second argument 1), then the reference without them. On a shared machine
// the least time of the repetitions is the figure to compare.
BENCHMARK(BM_BuildLinkedWorkSpaces)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK_MAIN();
