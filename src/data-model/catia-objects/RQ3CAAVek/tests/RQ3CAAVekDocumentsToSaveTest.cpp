// What the save asks of the session once the model exists: the documents of a
// work space to write and their order, the released ones whose shape
// representations are still to save, the order of the work spaces, the names
// that collide once upper-cased, and the selected objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "CATFrameStandIn.h"
#include "CATIProduct.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekTestPeers.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "VekDocument.h"

namespace {

struct Doc {
  const char* name;
  int level = 0;
  int type = DOCUMENT_TYPE_CATPART;
  int update = 1;  // "Update_Flag": 0 no modification
  bool foreign = false;
  bool dummy = false;
  const char* directory = "";
};

class RQ3CAAVekDocumentsToSaveTest : public RQ3CAAVekTestWorld {
 protected:
  // A registered document of the session.
  static RQ3CAAVekDocument* document(const Doc& d) {
    auto* document = new RQ3CAAVekDocument;
    document->set_UID(d.name);
    document->setType(static_cast<EnumDocumentType>(d.type));
    document->setDocumentStructureLevel(d.level);
    document->setUpdateStatus(d.update);
    if (d.foreign) document->addStringProperty("IsAForeignFile", "FF");
    if (d.dummy) document->setAsDummyPart();
    document->setPathName(d.directory);
    session()->addSessionDocument(document);
    return document;
  }
  // A registered work space whose documents are these: the first is its own,
  // the others its design tables.
  static RQ3CAAVekWorkSpace* workSpace(const std::vector<Doc>& docs, const char* uid = "ws") {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(uid);
    session()->addWorkSpace(ws);
    RQ3CAAVekDocument* own = nullptr;
    for (const Doc& d : docs) {
      RQ3CAAVekDocument* made = document(d);
      if (!own) {
        own = made;
        ws->setWorkSpaceDefaultDocument(own);
      } else {
        own->addGRMDocumentLink("catdesigntable", made);
      }
    }
    return ws;
  }
  static std::vector<std::string> uids(const TYPVectorPRQ3CAAVekDocument* v) {
    std::vector<std::string> out;
    for (int i = 0; v && i < v->size(); ++i) out.push_back(text((*v)[i]->get_UID()));
    return out;
  }
  static std::vector<std::string> toSave(RQ3CAAVekWorkSpace* ws) {
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    EXPECT_EQ(session()->getModifiedCATIADocuments(ws, documents), 0);
    std::vector<std::string> out = uids(documents);
    delete documents;
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(RQ3CAAVekDocumentsToSaveTest, TheDeepestLevelComesFirstEqualLevelsKeepTheirOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, int>> in;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      {"two roots and a child", {{"A", 0}, {"B", 0}, {"C", 1}}, {"C", "A", "B"}},
      {"levels 2, 0, 1, 2", {{"P", 2}, {"Q", 0}, {"R", 1}, {"S", 2}}, {"P", "S", "R", "Q"}},
      // A document without level goes last, in the order met, and the walk ends.
      {"without level", {{"X", -1}, {"Y", 1}, {"Z", 0}, {"W", -1}}, {"Y", "Z", "X", "W"}},
      {"none has a level", {{"U", -1}, {"V", -1}}, {"U", "V"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    TYPVectorPRQ3CAAVekDocument in;
    for (const auto& d : c.in) {
      Doc spec{d.first};
      spec.level = d.second;
      in.push_back(document(spec));
    }
    TYPVectorPRQ3CAAVekDocument* out = nullptr;
    EXPECT_EQ(RQ3CAAVekSessionTestPeer::orderList(session(), &in, out), 0) << c.what;
    EXPECT_EQ(uids(out), c.out) << c.what;
    EXPECT_EQ(in.size(), 0) << c.what;
    delete out;
    VekSession::removeInstance();
  }
}

TEST_F(RQ3CAAVekDocumentsToSaveTest, TheWorkSpaceDocumentsToSaveByTypeStatusAndCommand) {
  Doc modified{"Modified.CATPart"};
  Doc unmodified{"Unmodified.CATPart"};
  unmodified.update = 0;
  Doc unknown{"Unknown.model"};
  unknown.type = DOCUMENT_TYPE_NONE;
  Doc foreign{"Foreign.stp"};
  foreign.type = DOCUMENT_TYPE_NONE;
  foreign.foreign = true;
  Doc dummy{"Dummy.CATPart"};
  dummy.dummy = true;
  const std::vector<Doc> docs = {modified, unmodified, unknown, foreign, dummy};

  struct Case {
    const char* what;
    int command;
    bool foreignFiles;
    std::vector<std::string> saved;
  };
  const Case cases[] = {
      {"save", 5, false, {"Modified.CATPart"}},
      {"save, foreign files managed", 5, true, {"Foreign.stp", "Modified.CATPart"}},
      // The import writes every known document, modified or not; never a dummy part.
      {"import", 9, false, {"Modified.CATPart", "Unmodified.CATPart"}},
  };
  for (const Case& c : cases) {
    ENVManagerTestPeer::text("CATIA_manage_foreignfiles_on_save", c.foreignFiles ? "TRUE" : "FALSE");
    saveCommand(c.command);
    EXPECT_EQ(toSave(workSpace(docs)), c.saved) << c.what;
    VekSession::removeInstance();
  }
}

TEST_F(RQ3CAAVekDocumentsToSaveTest, ReleasedDocumentsWhoseShapeRepresentationsAreStillToSave) {
  // Unchanged by the companion unless said otherwise; each with a shape
  // representation to save (modified and known to the PDM) unless said otherwise.
  struct Released {
    Doc doc;
    int checkAction;
    const char* representation;  // "own", "component", "unknown to the PDM", "unmodified"
  };
  Doc own{"Own.CATPart", 1, DOCUMENT_TYPE_CATPART, 0};
  Doc component{"Component.CATProduct", 0, DOCUMENT_TYPE_CATPRODUCT, 0};
  Doc deep{"Deep.CATPart", 2, DOCUMENT_TYPE_CATPART, 0};
  Doc newRepresentation{"NewRep.CATPart", 1, DOCUMENT_TYPE_CATPART, 0};
  Doc unmodifiedRepresentation{"Unchanged.CATPart", 1, DOCUMENT_TYPE_CATPART, 0};
  Doc updated{"Updated.CATPart", 1, DOCUMENT_TYPE_CATPART, 1};
  Doc drawing{"Plan.CATDrawing", 1, DOCUMENT_TYPE_CATDRAWING, 0};
  Doc unknown{"Shape.model", 1, DOCUMENT_TYPE_NONE, 0};
  const Released released[] = {
      {component, -3, "component"},
      {own, -3, "own"},
      {deep, -3, "own"},
      {newRepresentation, -3, "unknown to the PDM"},
      {unmodifiedRepresentation, -3, "unmodified"},
      {Doc{"Kept.CATPart", 1, DOCUMENT_TYPE_CATPART, 0}, 0, "own"},  // not released
      {updated, -3, "own"},
      {drawing, -3, "own"},
      {unknown, -3, "own"},
  };
  std::vector<Doc> docs;
  for (const Released& r : released) docs.push_back(r.doc);
  RQ3CAAVekWorkSpace* ws = workSpace(docs);
  for (const Released& r : released) {
    RQ3CAAVekDocument* document = nullptr;
    session()->getSessionDocument(r.doc.name, document);
    ASSERT_NE(document, nullptr);
    document->addIntegerProperty("Check_Action", r.checkAction);
    const std::string kind = r.representation;
    VekDocument* representation = nullptr;
    if (kind == "component") {
      auto* occurrence = new RQ3CAAVekAbsoluteOccurrence;
      occurrence->set_UID((std::string(r.doc.name) + "/Housing").c_str());
      document->addCATIAComponent(occurrence);
      occurrence->addComponentShape("Light", (std::string(r.doc.name) + ".light").c_str(), representation);
    } else {
      document->addAlternateShape("Light", (std::string(r.doc.name) + ".light").c_str(), representation);
    }
    ASSERT_NE(representation, nullptr);
    representation->addBooleanProperty("Modified_Flag", kind != "unmodified");
    if (kind != "unknown to the PDM") representation->addStringProperty("DST_UID", "DS");
  }
  TYPVectorPRQ3CAAVekDocument* documents = nullptr;
  EXPECT_EQ(session()->getDocumentsWithModifiedShapeRepresentation(ws, documents), 0);
  // Deepest level first.
  EXPECT_EQ(uids(documents),
            (std::vector<std::string>{"Deep.CATPart", "Own.CATPart", "Component.CATProduct"}));
  delete documents;
  EXPECT_EQ(count(xmlJournal(), "Add document to the list"), 3);
  EXPECT_EQ(count(xmlJournal(), "Document type is UNKNOWN. Skip op_document..."), 1);

  // From the work space's documents as a caller read them once: the same answer.
  TYPVectorPRQ3CAAVekDocument* all = nullptr;
  ws->getAllWorkSpaceDocuments(all);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(session()->getDocumentsWithModifiedShapeRepresentation(ws, *all, documents), 0);
  EXPECT_EQ(uids(documents),
            (std::vector<std::string>{"Deep.CATPart", "Own.CATPart", "Component.CATProduct"}));
  delete documents;
  delete all;
}

TEST_F(RQ3CAAVekDocumentsToSaveTest, OnACatalogUnmodifiedComponentsOutsideTheStagingDirectoryAreSaved) {
  host();
  catmodel::SessionBuilder b(cad());
  auto& catalog = b.document("Screws.catalog");
  b.build();
  CATFrmWindow* window = catframe::openDocumentWindow(catalog.filePath());
  saveCommand(6);
  std::string stagingUpper = staging().substr(0, staging().size() - 1);
  for (char& c : stagingUpper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  Doc own{"Screws.catalog"};
  own.type = DOCUMENT_TYPE_CATALOG;
  own.update = 0;
  own.directory = "C:\\library";
  Doc staged{"Staged.CATPart"};
  staged.update = 0;
  const std::string stagedDirectory = staging().substr(0, staging().size() - 1);
  staged.directory = stagedDirectory.c_str();
  // The comparison ignores the letter case.
  Doc stagedOtherCase{"StagedUpper.CATPart"};
  stagedOtherCase.update = 0;
  stagedOtherCase.directory = stagingUpper.c_str();
  RQ3CAAVekWorkSpace* ws = workSpace({own, staged, stagedOtherCase});
  EXPECT_EQ(toSave(ws), std::vector<std::string>{"Screws.catalog"});

  // Without a catalog in the editor nothing unmodified is saved.
  catframe::userCloses(window);
  EXPECT_EQ(toSave(ws), std::vector<std::string>{});
}

TEST_F(RQ3CAAVekDocumentsToSaveTest, WorkSpacesComeOuterFirstOnePerIndex) {
  struct Made {
    const char* uid;
    int index;
    bool visible;
  };
  const Made made[] = {{"inner", 0, true}, {"outer", 2, true}, {"hidden", 1, false}, {"twin", 2, true}};
  for (const Made& m : made) {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(m.uid);
    ws->setWorkSpaceIndice(m.index);
    ws->setVisibility(m.visible);
    session()->addWorkSpace(ws);
  }
  auto ordered = [](bool visibleOnly) {
    TYPVectorPRQ3CAAVekWorkSpace* list = nullptr;
    EXPECT_EQ(session()->getOrderedWorkSpaces(list, visibleOnly), 0);
    std::vector<std::string> out;
    for (int i = 0; list && i < list->size(); ++i) out.push_back(text((*list)[i]->get_UID()));
    delete list;
    return out;
  };
  // Two work spaces of index 2: one of them only.
  const std::vector<std::string> all = ordered(false);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[0] == "outer" || all[0] == "twin");
  EXPECT_EQ(all[1], "hidden");
  EXPECT_EQ(all[2], "inner");
  EXPECT_EQ(ordered(true), (std::vector<std::string>{all[0], "inner"}));
}

TEST_F(RQ3CAAVekDocumentsToSaveTest, NamesThatCollideOnceUpperCased) {
  RQ3CAAVekSession* s = session();
  s->setCATIAUpperCaseValue(1);
  const std::vector<const char*> paths = {"C:\\a\\Part1.CATPart", "C:\\b\\PART1.CATPart",
                                          "C:\\a\\Other.CATPart", "C:\\c\\Part1.CATPart",
                                          "C:\\a\\Plate",         "C:\\a\\PLATE"};
  auto conflicts = [&] {
    CATListValCATUnicodeString names;
    names.Append("left from before");
    EXPECT_EQ(s->getCATIAListOfConflictFileName(names), 0);
    std::vector<std::string> got;
    for (int i = 1; i <= names.Size(); ++i) got.push_back(text(names[i]));
    return got;
  };
  // The later name of each pair first; a name registered twice is no conflict.
  const std::vector<std::string> expected = {"PART1.CATPart", "Part1.CATPart", "PLATE", "Plate"};
  for (const char* path : paths) s->setCATIAFileName(path);
  EXPECT_EQ(conflicts(), expected);
  // The registered names are forgotten: registered anew, each path at every
  // instance (again at once, and after the others), they give the same list.
  EXPECT_EQ(conflicts(), std::vector<std::string>{});
  for (int round = 0; round < 2; ++round)
    for (const char* path : paths) {
      s->setCATIAFileName(path);
      s->setCATIAFileName(path);
    }
  EXPECT_EQ(conflicts(), expected);
  // The same with each path held as one text, as the walks pass a document's
  // name: registered again after the names were forgotten, it counts again.
  const std::vector<CATUnicodeString> held(paths.begin(), paths.end());
  for (int round = 0; round < 2; ++round) {
    for (const CATUnicodeString& path : held) s->setCATIAFileName(path);
    EXPECT_EQ(conflicts(), expected) << round;
  }
  CATListValCATUnicodeString names;

  // Without the host's upper case the list is left alone, and still emptied.
  s->setCATIAUpperCaseValue(0);
  s->setCATIAFileName("C:\\a\\Part1.CATPart");
  s->setCATIAFileName("C:\\a\\PART1.CATPart");
  names.Append("kept");
  EXPECT_EQ(s->getCATIAListOfConflictFileName(names), 0);
  ASSERT_EQ(names.Size(), 1);
  EXPECT_EQ(text(names[1]), "kept");
  s->setCATIAUpperCaseValue(1);
  s->getCATIAListOfConflictFileName(names);
  EXPECT_EQ(names.Size(), 0);
}

TEST_F(RQ3CAAVekDocumentsToSaveTest, SelectedObjectsAreTheSaveAsSelectionsOwn) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"));
  top.instance(b.part("Nut.CATPart"));
  b.build();
  CATIProduct* bolt = catmodel::findProduct(b.document(top), "Bolt.1");
  CATIProduct* nut = catmodel::findProduct(b.document(top), "Nut.1");
  ASSERT_TRUE(bolt && nut);
  auto references = [](CATIProduct* p) {
    p->AddRef();
    return p->Release();
  };
  const ULONG boltBefore = references(bolt), nutBefore = references(nut);

  // The list takes over one reference per entry.
  CATListPtrCATBaseUnknown selection;
  bolt->AddRef();
  selection.Append(bolt);
  session()->setListOfCSO(selection);
  CATListPtrCATBaseUnknown copy;
  session()->getListOfCSO(copy);
  EXPECT_EQ(copy.Size(), 1);
  EXPECT_EQ(references(bolt), boltBefore + 1);

  unsigned char selected = 2;
  saveCommand(6, true);
  EXPECT_EQ(session()->isCSO(bolt, selected), 0);
  EXPECT_EQ(selected, 1);
  session()->isCSO(nut, selected);
  EXPECT_EQ(selected, 0);
  // Only the save-as of a selection has selected objects.
  saveCommand(6, false);
  session()->isCSO(bolt, selected);
  EXPECT_EQ(selected, 0);

  // A new list gives the references of the one it replaces back.
  CATListPtrCATBaseUnknown other;
  nut->AddRef();
  other.Append(nut);
  session()->setListOfCSO(other);
  EXPECT_EQ(references(bolt), boltBefore);
  EXPECT_EQ(references(nut), nutBefore + 1);
  session()->release();
  EXPECT_EQ(references(nut), nutBefore);
}

TEST_F(RQ3CAAVekDocumentsToSaveTest, TheSelectionAnswerIsJournalledUnderTheOperationsContext) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  top.instance(b.part("Bolt.CATPart"));
  b.build();
  CATIProduct* bolt = catmodel::findProduct(b.document(top), "Bolt.1");
  ASSERT_TRUE(bolt);
  CATListPtrCATBaseUnknown selection;
  bolt->AddRef();
  selection.Append(bolt);
  session()->setListOfCSO(selection);
  saveCommand(6, true);
  unsigned char selected = 2;
  session()->isCSO(bolt, selected);
  session()->isCSO(nullptr, selected);
  const std::string written = xmlJournal();
  EXPECT_EQ(count(written, "RQ3CAAVekSession::isCSO returned o_is_CSO = 1"), 1);
  EXPECT_EQ(count(written, "RQ3CAAVekSession::isCSO returned o_is_CSO = 0"), 1);
  session()->release();
}

}  // namespace
