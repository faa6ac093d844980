// Writing the save's phase-1 description file of a model of N occurrences
// (a tree of fan-out 10 over N / 10 part documents), against writing the same
// number of lines with plain fputs to the same kind of file (text mode), and
// with fputs and a flush after each line (what a flushed line costs). The file
// size and the line count are reported as counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ENVManager.h"
#include "EnumLinkType.h"
#include "PROCManager.h"
#include "RQ3CAAVekSession.h"
#include "RQ3Installation.h"
#include "VekAbsoluteOccurrence.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekRelativeOccurrence.h"
#include "VekUtilities.h"
#include "VekWorkSpace.h"
#include "WinCRT.h"

namespace {

const int kFanOut = 10;

CATUnicodeString numbered(const char* prefix, int n) {
  return CATUnicodeString(prefix) + std::to_string(n).c_str();
}

// A work space that files its item itself, as the CATIA side's does.
class BenchWorkSpace : public VekWorkSpace {
 public:
  void linkItem(VekItem* item) { addChildrenComponent(item, WSP_ITEM); }
};

// A running save's world: an installation, its configuration and process
// state in phase 1, and a model session holding the model.
class World {
 public:
  explicit World(int occurrenceCount) {
    char root[] = "/tmp/rq3-desc-benchmark-XXXXXX";
    _root = mkdtemp(root);
    _install = std::make_unique<rq3test::Installation>(_root);
    _install->build();
    ENVManager::createInstance();
    PROCManager* process = PROCManager::createInstance();
    process->setCommand(5);
    process->setProcessSaveFactory(false, 0);
    process->setAsPhasePhase1();
    RQ3CAAVekSession::getCATIASessionInstance(session);
    session->setIsDesignTablesManagedOnImport(1);
    build(occurrenceCount);
  }
  ~World() {
    // The session's release walks the occurrences: they go after it.
    VekSession::removeInstance();
    for (VekAbsoluteOccurrence* occurrence : _occurrences) delete occurrence;
    for (VekRelativeOccurrence* relative : _relatives) delete relative;
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    _install.reset();
    std::system(("rm -rf '" + _root + "'").c_str());
  }
  std::string path(const char* name) const { return _root + "/" + name; }

  RQ3CAAVekSession* session = nullptr;

 private:
  VekDocument* document(VekItem* item, const CATUnicodeString& path, EnumDocumentType type) {
    auto* document = new VekDocument(path, type);
    document->addStringProperty("DST_UID", "DST-" + item->get_UID());
    document->addStringProperty("NamedRef_UID", "NR-" + item->get_UID());
    document->addStringProperty("Dat_File_Version", "1");
    document->addStringProperty("catia_uuid", "UUID-" + item->get_UID());
    document->addDynamicProperty("Mapping_Attribut", "PartNumber", item->get_UID(), 0);
    document->addDynamicProperty("Mapping_Attribut", "Nomenclature", "Standard part", 0);
    session->addDocument(document);
    VekFile* file = document->createFile(VekUtilities::getDocFilRefNameFromDocumentType(type), path);
    file->addStringProperty("File_Name", path);
    file->addStringProperty("File_Version", type == DOCUMENT_TYPE_CATPART ? "CATPart" : "CATProduct");
    item->linkDocument(_CteLINKNAME_CHILD, document);
    document->linkItem(_CteLINKNAME_PARENT, item);
    return document;
  }
  VekItem* item(const CATUnicodeString& uid) {
    auto* item = new VekItem(uid);
    item->addStringProperty("Part_Number", uid);
    item->addStringProperty("ItemRev_UID", "REV-" + uid);
    session->addItem(item);
    return item;
  }

  void build(int occurrenceCount) {
    VekItem* rootItem = item("ROOT");
    auto* workSpace = new BenchWorkSpace;
    workSpace->set_UID("C:\\cad\\root.CATProduct");
    workSpace->linkItem(rootItem);
    workSpace->linkDocument(document(rootItem, "C:\\cad\\root.CATProduct", DOCUMENT_TYPE_CATPRODUCT));
    workSpace->addStringProperty("InstanceName", "ROOT");
    workSpace->addBooleanProperty("IsVisible", 1);
    workSpace->addIntegerProperty("WorkspaceIndex", 1);
    workSpace->setCurrentWorkspace(1);
    session->addWorkSpace(workSpace);

    const int documentCount = occurrenceCount / 10 > 0 ? occurrenceCount / 10 : 1;
    std::vector<VekItem*> items;
    for (int d = 0; d < documentCount; ++d) {
      VekItem* part = item(numbered("PART-", d));
      document(part, numbered("C:\\cad\\part", d) + ".CATPart", DOCUMENT_TYPE_CATPART);
      items.push_back(part);
    }
    const double matrix[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10.5, -2.25, 0.125, 0, 0, 0, 1};
    _occurrences.reserve(static_cast<size_t>(occurrenceCount));
    for (int i = 0; i < occurrenceCount; ++i) {
      VekAbsoluteOccurrence* parent =
          i < kFanOut ? nullptr : _occurrences[static_cast<size_t>(i / kFanOut - 1)];
      VekComponent* parentComponent = parent ? static_cast<VekComponent*>(parent) : workSpace;
      auto* occurrence =
          new VekAbsoluteOccurrence(numbered("OCC-", i), numbered("inst.", i % kFanOut + 1), parentComponent);
      occurrence->addIntegerProperty(_CteVekPROP_INDICE_OF_ABSOLUTE, i % kFanOut);
      occurrence->addIntegerProperty("Modified_Flag", i % 3 == 0 ? 1 : 0);
      occurrence->addIntegerProperty("MAJ", i % 3 == 0 ? 2 : 0);
      occurrence->addIntegerProperty("Matrix_Action", 1);
      occurrence->addIntegerProperty("Check_Action", 0);
      if (!parent) occurrence->linkWorkSpace(workSpace);
      workSpace->linkAbsoluteOccurrence(occurrence);
      VekItem* part = items[static_cast<size_t>(i % documentCount)];
      occurrence->linkItem(part);
      part->linkAbsOcc(occurrence);
      auto* relative = new VekRelativeOccurrence("", occurrence->getInstanceName());
      relative->addMatrixProperty("RelativeMatrix", matrix);
      occurrence->linkRelativeOccurrence(relative);
      _occurrences.push_back(occurrence);
      _relatives.push_back(relative);
    }
  }

  std::string _root;
  std::unique_ptr<rq3test::Installation> _install;
  std::vector<VekAbsoluteOccurrence*> _occurrences;
  std::vector<VekRelativeOccurrence*> _relatives;
};

// Made once per size; destroyed before the services' singletons go.
std::unique_ptr<World> made;
int madeFor = -1;

World& world(int occurrenceCount) {
  if (madeFor != occurrenceCount) {
    made.reset();
    made = std::make_unique<World>(occurrenceCount);
    madeFor = occurrenceCount;
  }
  return *made;
}

// The lines of the file the writer writes for the model (without line ends).
std::vector<std::string> linesOf(const std::string& path) {
  std::vector<std::string> lines;
  FILE* in = win_fopen(path.c_str(), "r");
  if (!in) return lines;
  std::string line;
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  std::fclose(in);
  return lines;
}

long fileSize(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return -1;
  std::fseek(in, 0, SEEK_END);
  long size = std::ftell(in);
  std::fclose(in);
  return size;
}

void report(benchmark::State& state, const std::string& path, size_t lines) {
  state.counters["file_bytes"] = static_cast<double>(fileSize(path));
  state.counters["lines"] = static_cast<double>(lines);
}

void BM_WritePhase1Description(benchmark::State& state) {
  World& w = world(static_cast<int>(state.range(0)));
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

BENCHMARK(BM_WritePhase1Description)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FputsSameLines)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_FputsAndFlushSameLines)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  made.reset();
  benchmark::Shutdown();
  return 0;
}
