// The world of the description-file benchmarks: an installation, its
// configuration and process state (a save), and a model session holding a
// model of N occurrences (a tree of fan-out 10 over N / 10 part documents).
// Made once per size for the whole program; destroyed before the services'
// singletons go (releaseWorld). The size of a file and its line count are
// reported as counters.
#pragma once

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
#include "VekDocument.h"
#include "VekFile.h"
#include "VekItem.h"
#include "VekRelativeOccurrence.h"
#include "VekUtilities.h"
#include "VekWorkSpace.h"
#include "WinCRT.h"

namespace vekbench {

constexpr int kFanOut = 10;

inline CATUnicodeString numbered(const char* prefix, int n) {
  return CATUnicodeString(prefix) + std::to_string(n).c_str();
}

// The running save in that phase (1, 2 or 3).
inline void savePhase(int phase) {
  PROCManager* process = PROCManager::getInstance();
  process->setCommand(5);
  process->setProcessSaveFactory(false, 0);
  if (phase == 1) process->setAsPhasePhase1();
  if (phase == 2) process->setAsPhasePhase2();
  if (phase == 3) process->setAsPhasePhase3();
}

// A work space that files its item itself, as the CATIA side's does.
class BenchWorkSpace : public VekWorkSpace {
 public:
  void linkItem(VekItem* item) { addChildrenComponent(item, WSP_ITEM); }
};

// A running save's world (phase 1 when made).
class World {
 public:
  explicit World(int occurrenceCount) {
    char root[] = "/tmp/rq3-desc-benchmark-XXXXXX";
    _root = mkdtemp(root);
    _install = std::make_unique<rq3test::Installation>(_root);
    _install->build();
    ENVManager::createInstance();
    PROCManager::createInstance();
    savePhase(1);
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

// The lines of a text-mode file (without line ends).
inline std::vector<std::string> linesOf(const std::string& path) {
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

inline long fileSize(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return -1;
  std::fseek(in, 0, SEEK_END);
  long size = std::ftell(in);
  std::fclose(in);
  return size;
}

inline void report(benchmark::State& state, const std::string& path, size_t lines) {
  state.counters["file_bytes"] = static_cast<double>(fileSize(path));
  state.counters["lines"] = static_cast<double>(lines);
}

// What a row does to its world: a reading updates the model (a second reading
// overwrites where the first added), so that a row's figures do not hang on
// which rows ran before it, each kind of row has a world of its own, made
// afresh when another kind or size ran in between.
enum class Use { kWriting, kReadingWhole, kReadingOptions };

inline std::unique_ptr<World> made;
inline long madeFor = -1;

inline World& world(int occurrenceCount, Use use = Use::kWriting) {
  const long key = static_cast<long>(occurrenceCount) * 4 + static_cast<long>(use);
  if (madeFor != key) {
    made.reset();
    made = std::make_unique<World>(occurrenceCount);
    madeFor = key;
  }
  return *made;
}

inline void releaseWorld() {
  made.reset();
  madeFor = -1;
}

}  // namespace vekbench
