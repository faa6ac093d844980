// "multilink_desc" and "cache_desc" of a generated save of N part instances,
// against writing the same bytes with fprintf (the layer's text mode, the
// records' fields taken from prepared strings) in the same program.
//
// The save: one visible work space of N parts (each an item and its document,
// filed as the work-space builder files a component), every part using the
// next one's geometry (an MML link) and one drawing per ten parts showing
// them (DWGLink records): some 2N link records of 24 lines. Every part has
// the cache file and date that manageCacheFiles leaves: N records of 3 lines.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "RQ3Installation.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "VekSession.h"
#include "WinCRT.h"

namespace {

// Times the writing of two description files from a generated model, beside fprintf loops that
// write prepared strings and loops that only read the values from the model. World builds the
// session and world() keeps it for the benchmarks of one size, so building is left out of the
// timed loops. The strings in Part feed both the model and the fprintf loops, which keeps their
// contents comparable. The writing benchmarks report the file size as a counter, so that a
// difference in output shows beside the times.
struct Part {
  std::string name, itemRevUid, datasetUid, cacheFile;
  RQ3CAAVekDocument* document = nullptr;  // its model document
};

// Owns a temporary directory, the installation in it and the process-wide managers and session
// that use it. Two worlds must not live at once, because destroying one removes the utility and
// the session that the other would be using.
class World {
 public:
  explicit World(int parts) {
    // mkdtemp replaces the six X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char root[] = "/tmp/rq3-links-benchmark-XXXXXX";
    _root = mkdtemp(root);
    _install = std::make_unique<rq3test::Installation>(_root);
    _install->build();
    // The journal as a save without debugging keeps it.
    JNLManager::getInstance()->open(0, "NO", "win_b64", "bench", "V5R28SP2", false);
    EMHManager::getInstance();
    ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(5);
    // Without a loaded configuration the exchange folder is the working one: the world's.
    if (chdir(_root.c_str()) != 0) std::abort();
    _temp = std::string(ENVManager::getInstance()->getTempDirectory().CastToCharPtr());
    RQ3CAAVekSession::getCATIASessionInstance(_session);
    _utility = RQ3CAACmdSaveUtility::getInstance();

    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID("Top");
    ws->setWorkSpaceIndice(1);
    ws->setWorkSpaceType(1);
    ws->setVisibility(1);
    _session->addWorkSpace(ws);
    std::vector<RQ3CAAVekDocument*> documents;
    for (int p = 0; p < parts; ++p) {
      Part part{"Part" + std::to_string(p) + ".CATPart", "IR-" + std::to_string(p), "DS-" + std::to_string(p),
                "C:\\cache\\cgr\\#2\\cad\\Part" + std::to_string(p) + ".CATPart.2024-03-05-10.42.07.cgr"};
      RQ3CAAVekDocument* d = document(ws, part, "CATPart");
      d->addStringProperty("CacheFileName", part.cacheFile.c_str());
      // BM_CacheDesc_fprintf writes this date as its own literal; change both together or the two
      // files no longer match.
      d->addStringProperty("ModifiedDate", "2024-03-05-10.42.07");
      documents.push_back(d);
      // Set before push_back copies the part, as the copy in _parts is what the benchmarks read.
      part.document = d;
      _parts.push_back(part);
    }
    // The last part has no next one, so 10000 parts give 9999 links.
    for (int p = 0; p + 1 < parts; ++p) {
      RQ3CAAVekItem* next = nullptr;
      documents[p + 1]->getDefaultItem(next);
      documents[p]->addMMLItem(next);
      documents[p]->addMMLDocument(documents[p + 1]);
    }
    // The count of drawings rounds up: 25 parts give three drawings, showing 10, 10 and 5 parts.
    // Each part is shown once, so 10000 parts give 1000 drawings and 10000 drawing links.
    for (int g = 0; g * 10 < parts; ++g) {
      Part plan{"Plan" + std::to_string(g) + ".CATDrawing", "IR-D" + std::to_string(g),
                "DS-D" + std::to_string(g), ""};
      RQ3CAAVekDocument* drawing = document(ws, plan, "CATDrawing");
      plan.document = drawing;
      for (int p = g * 10; p < parts && p < g * 10 + 10; ++p) {
        RQ3CAAVekItem* item = nullptr;
        documents[p]->getDefaultItem(item);
        drawing->addDrawingItem(item);
      }
      _plans.push_back(plan);
    }
  }
  // The utility and the session go first, while their installation still exists. The installation
  // is reset by hand because members are destroyed only after this body, when the directory would
  // already be gone.
  ~World() {
    RQ3CAACmdSaveUtility::kill();
    VekSession::removeInstance();
    _install.reset();
    std::system(("rm -rf '" + _root + "'").c_str());
  }
  RQ3CAACmdSaveUtility* utility() const { return _utility; }
  RQ3CAAVekSession* session() const { return _session; }
  const std::string& temp() const { return _temp; }
  const std::vector<Part>& parts() const { return _parts; }
  const std::vector<Part>& plans() const { return _plans; }

 private:
  // Makes an item and its document, points each at the other and adds both to the session. The
  // first document made becomes the default of the work space; later ones are reached through an
  // absolute occurrence linked to their item.
  RQ3CAAVekDocument* document(RQ3CAAVekWorkSpace* ws, const Part& part, const char* extension) {
    auto* item = new RQ3CAAVekItem;
    item->set_UID(("item:" + part.name).c_str());
    item->setItemRevUID(part.itemRevUid.c_str());
    _session->addSessionItem(item);
    auto* d = new RQ3CAAVekDocument;
    d->set_UID(("cad/" + part.name).c_str());
    d->setFileName(part.name.c_str());
    d->setFileExtension(extension);
    // Any extension other than "CATPart" is filed as a drawing.
    d->setType(std::string(extension) == "CATPart" ? DOCUMENT_TYPE_CATPART : DOCUMENT_TYPE_CATDRAWING);
    d->setDocumentUID(part.datasetUid.c_str());
    d->addStringProperty("Dat_File_Version", "1");
    d->setUpdateStatus(1);
    d->setDefaultItem(item);
    item->setItemDefaultDocument(d);
    _session->addSessionDocument(d);
    RQ3CAAVekDocument* first = nullptr;
    // A failed call and a null document both mean that the work space has no default yet, which is
    // the case for Part0.
    if (ws->getWorkSpaceDefaultDocument(first) < 0 || !first) {
      ws->setWorkSpaceDefaultDocument(d);
      ws->setWorkSpaceDocumentID(d->get_UID());
    } else {
      auto* occurrence = new RQ3CAAVekAbsoluteOccurrence;
      occurrence->set_UID(("Top!" + part.name).c_str());
      occurrence->linkItem(item);
      ws->addWorkSpaceAbsolute(occurrence);
    }
    return d;
  }
  std::string _root, _temp;
  std::unique_ptr<rq3test::Installation> _install;
  RQ3CAAVekSession* _session = nullptr;
  RQ3CAACmdSaveUtility* _utility = nullptr;
  std::vector<Part> _parts, _plans;
};

// Keeps one world and rebuilds it when the size changes, so a reference returned earlier is
// invalid after a call with another size. The old world is destroyed before the new one is made;
// otherwise its destructor would remove the singletons the new one had just set up.
World& world(int parts) {
  static std::unique_ptr<World> made;
  static int size = -1;
  if (size != parts) {
    made.reset();
    made = std::make_unique<World>(parts);
    size = parts;
  }
  return *made;
}

// One link record as writeSingleMultiLink writes it (UID form, no publication).
void printLink(FILE* f, const Part& pointing, const Part& pointed, const char* kind) {
  // Six strings fill the format by position. For parts 0 and 1 with kind "MML" they are DS-0,
  // IR-0, IR-1, Part1.CATPart, DS-1 and MML.
  std::fprintf(
      f,
      "<Multilink>\n%s\n%s\n<MlkSolidName>\n</MlkSolidName>\n<MlkRefUuid>\n</MlkRefUuid>\n\n%s\n%s\n%s\n"
      "\n\n0\n%s\n<Publications>\n</Publications>\n<Pub_Timestamps>\n</Pub_Timestamps>\n</Multilink>\n",
      pointing.datasetUid.c_str(), pointing.itemRevUid.c_str(), pointed.itemRevUid.c_str(),
      pointed.name.c_str(), pointed.datasetUid.c_str(), kind);
}

void BM_MultiLinkDesc(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (FAILED(w.utility()->createMultiLinkDesc())) state.SkipWithError("createMultiLinkDesc failed");
  // The size is read once, after the timed loop. The structure starts zeroed so that a missing
  // file does not put uninitialised memory into the counter.
  struct stat s {};
  stat((w.temp() + "multilink_desc").c_str(), &s);
  state.counters["bytes"] = static_cast<double>(s.st_size);
}

void BM_MultiLinkDesc_fprintf(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  // A name of its own keeps this run from overwriting the file made by createMultiLinkDesc in the
  // same directory.
  const std::string path = w.temp() + "multilink_desc_reference";
  const std::vector<Part>& parts = w.parts();
  for (auto _ : state) {
    FILE* f = win_fopen(path.c_str(), "w");
    // The doubled signs print as single ones, so the file starts with the lines "%T" and "%N".
    std::fprintf(f, "%%T\n%%N\n");
    // Drawing links come first, then the links between parts: 10000 and 9999 records at the
    // registered size.
    for (size_t g = 0; g < w.plans().size(); ++g)
      for (size_t p = g * 10; p < parts.size() && p < g * 10 + 10; ++p)
        printLink(f, w.plans()[g], parts[p], "DWGLink");
    // Written as p + 1 < size because size() - 1 would wrap to a huge unsigned value for an empty
    // list.
    for (size_t p = 0; p + 1 < parts.size(); ++p) printLink(f, parts[p], parts[p + 1], "MML");
    // Closing inside the loop puts the flush of the buffered text into the measured time.
    std::fclose(f);
  }
  struct stat s {};
  stat(path.c_str(), &s);
  state.counters["bytes"] = static_cast<double>(s.st_size);
}

void BM_CacheDesc(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  for (auto _ : state)
    if (FAILED(w.utility()->createCacheDesc())) state.SkipWithError("createCacheDesc failed");
  struct stat s {};
  stat((w.temp() + "cache_desc").c_str(), &s);
  state.counters["bytes"] = static_cast<double>(s.st_size);
}

void BM_CacheDesc_fprintf(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  const std::string path = w.temp() + "cache_desc_reference";
  for (auto _ : state) {
    FILE* f = win_fopen(path.c_str(), "w");
    // Only the parts are written, since the drawings were given no cache file.
    for (const Part& p : w.parts())
      std::fprintf(f, "%s\n%s\n%s\n", p.name.c_str(), p.cacheFile.c_str(), "2024-03-05-10.42.07");
    std::fclose(f);
  }
  struct stat s {};
  stat(path.c_str(), &s);
  state.counters["bytes"] = static_cast<double>(s.st_size);
}

// What no writer of these files can do without: reading from the model the
// values the records hold (and, for "cache_desc", walking the session's
// documents), with nothing written. The share of a writer's time that this
// takes is the model's, not the writer's.
size_t readValues(VekComponent* component, std::initializer_list<const char*> names) {
  // Adding up the lengths makes use of every value read, which gives the callers one number to
  // keep alive.
  size_t bytes = 0;
  for (const char* name : names) bytes += component->getStringProperty(name).GetLengthInChar();
  return bytes;
}

void BM_MultiLinkDesc_modelValuesOnly(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  const std::vector<Part>& parts = w.parts();
  // Reads from the document and the default item at both ends of a link. The loops below visit the
  // same pairs as the fprintf version, so the two times cover the same records.
  auto record = [](const Part& pointing, const Part& pointed) {
    RQ3CAAVekItem *from = nullptr, *to = nullptr;
    pointing.document->getDefaultItem(from);
    pointed.document->getDefaultItem(to);
    return readValues(pointing.document, {"DST_UID"}) + readValues(from, {"ItemRev_UID"}) +
           readValues(to, {"ItemRev_UID"}) +
           readValues(pointed.document, {"Dat_File_Version", "ShortFileName", "DST_UID"});
  };
  for (auto _ : state) {
    size_t bytes = 0;
    for (size_t g = 0; g < w.plans().size(); ++g)
      for (size_t p = g * 10; p < parts.size() && p < g * 10 + 10; ++p)
        bytes += record(w.plans()[g], parts[p]);
    for (size_t p = 0; p + 1 < parts.size(); ++p) bytes += record(parts[p], parts[p + 1]);
    // Without this the sum would be unused and the compiler could drop work from the loop.
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_CacheDesc_modelValuesOnly(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    size_t bytes = 0;
    // This walks all documents of the session, so at 10000 parts it also visits the 1000 drawings.
    // The calls pass no position, so the map keeps it and a second walk must not start inside this
    // one.
    TYPMapCATUnicodeStringPVoid* documents = w.session()->getDocuments();
    for (void* object = documents ? documents->beginObject() : nullptr; object;
         object = documents->nextObject())
      bytes +=
          readValues(static_cast<VekComponent*>(object), {"ShortFileName", "ModifiedDate", "CacheFileName"});
    benchmark::DoNotOptimize(bytes);
  }
}

}  // namespace

// All six use the same size, so the first one builds the world and the others reuse it. A
// different size placed between them would force a rebuild each time it changes.
BENCHMARK(BM_MultiLinkDesc)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiLinkDesc_fprintf)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultiLinkDesc_modelValuesOnly)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheDesc)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheDesc_fprintf)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CacheDesc_modelValuesOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
