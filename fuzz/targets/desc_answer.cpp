// The companion's answer to a description file, read back into a model session
// by the description reader. Each input gets a new session holding a small
// model: the product Top with its document, the part Bolt placed twice, a
// secondary part, a shape representation, two design tables, an external file,
// a composites tree, and Spare.1, an occurrence whose handle is never issued.
//
// Input: one byte choosing the request, then the file. In the file "@<UID>@"
// stands for the handle issued for the model's component of that UID (the
// golden answers of the reader's tests are written so): work spaces and
// occurrences, or documents for the status update, whose elements name them.
//   0  save, phase 3: every element updates the model, lists included
//   1  save, phase 2: the options and the identities and flags
//   2  final load on an empty session: drawings become work spaces
//   3  status update of the product: the masks only
//
// Whatever the file holds: the read ends; an occurrence whose handle was not
// issued is never reached; a work space is made only for an element that has
// no handle (a root element of the save, a drawing of the final load), at most
// one per element of the file.
#include <memory>
#include <string>
#include <vector>

#include "FuzzCoreWorld.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekPliesGroup.h"
#include "RQ3CAAVekPly.h"
#include "RQ3CAAVekSequence.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekStacking.h"
#include "RQ3CAAVekWorkSpace.h"
#include "VekConstants.h"
#include "VekRelativeOccurrence.h"
#include "VekXMLToDM.h"
#include "WinFormat.h"

namespace {

struct Model {
  RQ3CAAVekSession* session = nullptr;
  std::vector<VekComponent*> named;      // by handle in the save and the load
  std::vector<VekComponent*> documents;  // by handle in the status update
  RQ3CAAVekAbsoluteOccurrence* spare = nullptr;
  VekItem* spareItem = nullptr;
  // The relative occurrences, the model's own: destroyed after the session.
  std::vector<std::unique_ptr<VekRelativeOccurrence>> relatives;
};

RQ3CAAVekDocument* document(Model& m, VekItem* item, const char* path, EnumDocumentType type) {
  auto* made = new RQ3CAAVekDocument;
  made->set_UID(path);
  made->setType(type);
  made->setFullPathName(path);
  m.session->addSessionDocument(made);
  RQ3CAAVekFile* file = nullptr;
  made->createDefaultFile(path, file, 0);
  m.session->addSessionFile(file);
  if (item) {
    item->linkDocument(_CteLINKNAME_CHILD, made);
    made->linkItem(_CteLINKNAME_PARENT, item);
  }
  return made;
}

RQ3CAAVekItem* item(Model& m, const char* uid, const char* partNumber) {
  auto* made = new RQ3CAAVekItem;
  made->set_UID(uid);
  made->addStringProperty("Part_Number", partNumber);
  m.session->addSessionItem(made);
  return made;
}

// An instance under the work space, which owns it.
RQ3CAAVekAbsoluteOccurrence* occurrence(Model& m, RQ3CAAVekWorkSpace* ws, const char* instance, VekItem* of,
                                        int index) {
  auto* made = new RQ3CAAVekAbsoluteOccurrence;
  made->set_UID(instance);
  made->addStringProperty("InstanceName", instance);
  made->addIntegerProperty("IndiceOfAbsolute", index);
  made->addIntegerProperty("Modified_Flag", 1);
  made->linkItem(of);
  of->linkAbsOcc(made);
  m.relatives.emplace_back(new VekRelativeOccurrence("", instance));
  made->linkRelativeOccurrence(m.relatives.back().get());
  made->linkWorkSpace(ws);
  ws->linkAbsoluteOccurrence(made);
  return made;
}

void build(Model& m) {
  VekSession::removeInstance();
  RQ3CAAVekSession::getCATIASessionInstance(m.session);
  RQ3CAAVekWorkSpace* ws = nullptr;
  m.session->createEmptyWorkSpace(DOCUMENT_TYPE_CATPRODUCT, "C:\\cad\\Top.CATProduct",
                                  "C:\\cad\\Top.CATProduct", "C:\\cad\\Top.CATProduct", ws);
  ws->setCurrentWorkspace(1);
  ws->addIntegerProperty("WorkspaceIndex", 1);
  ws->addIntegerProperty("Modified_Flag", 1);
  RQ3CAAVekDocument* top = nullptr;
  ws->getWorkSpaceDefaultDocument(top);
  top->setFileName("Top.CATProduct");
  ws->addDynamicProperty("AnalysisResult", "C:\\r\\a.CATAnalysisResults", "1", 0);

  RQ3CAAVekDocument* secondary = nullptr;
  top->addSecondaryPart(secondary);
  secondary->set_UID("C:\\cad\\Sec.CATPart");
  secondary->addStringProperty("ShortFileName", "Sec.CATPart");
  secondary->addBooleanProperty("IsSecondary", 1);
  m.session->addSessionDocument(secondary);
  top->addAlternateShapeRepresentation("Light", "C:\\cad\\Top_light.cgr")
      ->addStringProperty("ShortFileName", "Top_light.cgr");
  top->addDesignTable("DT1", "C:\\cad\\dt1.xls");
  top->addDesignTable("DT2", "C:\\cad\\dt2.xls");
  auto* external = new RQ3CAAVekDocument;
  external->set_UID("C:\\cad\\n1.pdf");
  external->addStringProperty("Doc_Old_File_Name", "n1.pdf");
  top->addExternalFileDocument(external);
  m.session->addSessionDocument(external);

  RQ3CAAVekItem* boltItem = item(m, "BOLT", "P-1");
  RQ3CAAVekDocument* bolt = document(m, boltItem, "C:\\cad\\Bolt.CATPart", DOCUMENT_TYPE_CATPART);
  RQ3CAAVekStacking* stacking = nullptr;
  bolt->createStacking("Stacking.1", stacking);
  RQ3CAAVekPliesGroup* group = nullptr;
  stacking->createPliesGroup("PliesGroup.1", group);
  RQ3CAAVekSequence* sequence = nullptr;
  group->createSequence("Sequence.1", sequence);
  RQ3CAAVekPly* ply = nullptr;
  sequence->createPly("Ply.1", ply);

  m.named = {ws, occurrence(m, ws, "Bolt.1", boltItem, 1), occurrence(m, ws, "Bolt.2", boltItem, 2)};
  m.documents = {top, secondary, bolt};
  m.spareItem = item(m, "SPARE", "SPARE");
  document(m, m.spareItem, "C:\\cad\\Spare.CATPart", DOCUMENT_TYPE_CATPART);
  m.spare = occurrence(m, ws, "Spare.1", m.spareItem, 3);
  m.spare->addStringProperty("Occ_UID", "KEEP");
}

// "@<UID>@" of a component of the list becomes its handle, issued.
std::string withHandles(std::string text, RQ3CAAVekSession* session,
                        const std::vector<VekComponent*>& named) {
  for (VekComponent* component : named) {
    const std::string handle = win::pointerText(component);
    session->addIssuedHandle(handle.c_str(), component);
    const std::string marker = "@" + component->get_UID().ConvertToUTF8() + "@";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + handle.size()))
      text.replace(at, marker.size(), handle);
  }
  return text;
}

std::string removeAll(std::string text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

// The lines the reader can take for that name of a tag: without "</", "<"
// and ">", the name (up to a zero byte, so as to count too many rather than
// too few).
int namedLines(const std::string& text, const std::string& name) {
  int n = 0;
  for (size_t from = 0; from <= text.size();) {
    size_t to = text.find('\n', from);
    if (to == std::string::npos) to = text.size();
    std::string line = text.substr(from, to - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = removeAll(removeAll(removeAll(line, "</"), "<"), ">");
    n += line.substr(0, line.find('\0')) == name;
    from = to + 1;
  }
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::coreServices();
  ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_MANAGE_COMPOSITE.CastToCharPtr(), "TRUE");
  rq3fuzz::Input in(data, size);
  const int request = in.pick(4);
  const std::string text = in.rest();
  PROCManager* process = PROCManager::getInstance();
  Model m;
  if (request == 2) {
    VekSession::removeInstance();
    RQ3CAAVekSession::getCATIASessionInstance(m.session);
    process->setCommand(79);
    process->setProcessFinalLoadFactory();
  } else {
    build(m);
    if (request == 3) {
      process->setCommand(34);
      process->setProcessFromCommand(34);
    } else {
      process->setCommand(5);
      process->setProcessSaveFactory(false, 0);
      if (request == 1)
        process->setAsPhasePhase2();
      else
        process->setAsPhasePhase3();
    }
  }
  const std::string file = rq3fuzz::path("desc.xml");
  rq3fuzz::writeFile(file, withHandles(text, m.session, request == 3 ? m.documents : m.named));
  const int workSpaces = m.session->getWorkSpaceCount();
  {
    VekXMLToDM reader(file.c_str());
    if (request == 1)
      reader.readOptions(m.session);
    else
      reader.execute(m.session);
  }
  if (request == 2) {
    RQ3_FUZZ_CHECK(m.session->getWorkSpaceCount() <= namedLines(text, "CATDrawing"),
                   "a work space per drawing at most");
  } else {
    RQ3_FUZZ_CHECK(m.session->getWorkSpaceCount() <= workSpaces + namedLines(text, "Item_Info"),
                   "a work space per element at most");
    RQ3_FUZZ_CHECK(m.spare->getStringProperty("Occ_UID") == "KEEP",
                   "an occurrence never issued is not reached");
    RQ3_FUZZ_CHECK(m.spareItem->getStringProperty("Part_Number") == "SPARE", "nor its item");
  }
  VekSession::removeInstance();
  m.relatives.clear();
  process->setCommand(0);
  process->setProcessFromCommand(0);
  rq3fuzz::forgetHostRecords();
  return 0;
}
