// The assembly build on a delivered assembly with side files: the work space
// with its occurrences, items, documents and files, what the pre-analysis
// refuses and records, the walk's messages and stops, the progress messages,
// the scenes question and the user's cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CATIProduct.h"
#include "CompanionStandIn.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAssemblyWorld.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPVekLink.h"
#include "VekLink.h"
#include "WinError.h"
#include "workspace-builder/RQ3CAAVekAssemblyBuild.h"

namespace {

class RQ3CAAVekAssemblyWorkSpaceTest : public RQ3CAAVekAssemblyWorld {
 protected:
  static RQ3CAAVekItem* itemOf(RQ3CAAVekAbsoluteOccurrence* o) {
    RQ3CAAVekItem* item = nullptr;
    if (o) o->getAbsoluteItem(item);
    return item;
  }
  static RQ3CAAVekDocument* documentOf(RQ3CAAVekAbsoluteOccurrence* o) {
    RQ3CAAVekDocument* document = nullptr;
    if (o) o->getAbsoluteDocument(document);
    return document;
  }
  static bool flag(RQ3CAAVekAbsoluteOccurrence* o,
                   HRESULT (RQ3CAAVekAbsoluteOccurrence::*get)(unsigned char&)) {
    unsigned char value = 0;
    (o->*get)(value);
    return value != 0;
  }
  static bool noneModifiedBelow(RQ3CAAVekWorkSpace* ws, const char* file) {
    unsigned char none = 0;
    ws->hasNoChildrenModified(file, none);
    return none != 0;
  }
};

TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, TheSaveOfADeliveredAssemblyBuildsWhatChangedAndOneItemPerDocument) {
  catmodel::SessionBuilder b(cad());
  CATDocument* top = buildAssembly(b);
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(top, ws), 0);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(session()->getWorkSpace(at("Top.CATProduct").c_str()), ws);
  EXPECT_EQ(numberOf(ws, "WorkspaceIndex"), 0);
  EXPECT_EQ(numberOf(ws, "StructureCreated"), 1);
  EXPECT_EQ(numberOf(ws, "Modified_Flag"), 1);

  // Drive is as delivered and nothing below it changed: it is not walked into.
  EXPECT_EQ(uids(ws),
            (std::vector<std::string>{"Cover.1", "Drive.1", "Dummy.1", "Housing!Housing", "Nut.1", "Sub.1",
                                      "Sub.1!Bolt.1", "Sub.1!Bolt.2", "Sub.1!Frame!Pin.1"}));
  EXPECT_FALSE(noneModifiedBelow(ws, "Sub.CATProduct"));
  EXPECT_FALSE(noneModifiedBelow(ws, "Pin.CATPart"));
  EXPECT_TRUE(noneModifiedBelow(ws, "Drive.CATProduct"));
  EXPECT_TRUE(noneModifiedBelow(ws, "Bolt.CATPart"));
  auto o = occurrences(ws);

  // The root's own item, document and file.
  RQ3CAAVekItem* rootItem = nullptr;
  ws->getWorkSpaceItem(rootItem);
  RQ3CAAVekDocument* rootDocument = nullptr;
  ws->getWorkSpaceDefaultDocument(rootDocument);
  RQ3CAAVekFile* rootFile = nullptr;
  ws->getWorkSpaceFile(rootFile);
  ASSERT_TRUE(rootItem && rootDocument && rootFile);
  EXPECT_EQ(text(rootItem->get_UID()), "Top");
  EXPECT_EQ(text(rootDocument->get_UID()), at("Top.CATProduct"));
  EXPECT_EQ(textOf(rootDocument, "ShortFileName"), "Top.CATProduct");
  RQ3CAAVekDocument* registered = nullptr;
  session()->getSessionDocument(at("Top.CATProduct").c_str(), registered);
  EXPECT_EQ(registered, rootDocument);

  // Bolt is used twice: two occurrences, one item, document and file.
  RQ3CAAVekItem* bolt = itemOf(o["Sub.1!Bolt.1"]);
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(itemOf(o["Sub.1!Bolt.2"]), bolt);
  EXPECT_EQ(documentOf(o["Sub.1!Bolt.2"]), documentOf(o["Sub.1!Bolt.1"]));
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* ofBolt = nullptr;
  bolt->getAbsoluteOccurrences(ofBolt);
  EXPECT_EQ(ofBolt->size(), 2);
  delete ofBolt;
  RQ3CAAVekFile* boltFile = nullptr;
  documentOf(o["Sub.1!Bolt.1"])->getDefaultFile(boltFile);
  ASSERT_NE(boltFile, nullptr);
  EXPECT_EQ(textOf(documentOf(o["Sub.1!Bolt.1"]), "ShortFileName"), "Bolt.CATPart");
  // Top, Sub, Bolt, Pin, Drive, Housing, Cover, Dummy and Nut.
  EXPECT_EQ(session()->getItemCount(), 9);
  EXPECT_EQ(session()->getDocumentCount(), 9);
  EXPECT_EQ(session()->getFileCount(), 9);

  // Statuses from the side files: as delivered, modified, new.
  struct Status {
    const char* uid;
    int modified;
  };
  for (const Status& s : {Status{"Sub.1", 1}, Status{"Sub.1!Bolt.1", 0}, Status{"Sub.1!Frame!Pin.1", 3},
                          Status{"Drive.1", 0}, Status{"Nut.1", 3}}) {
    SCOPED_TRACE(s.uid);
    ASSERT_TRUE(o.count(s.uid));
    EXPECT_EQ(numberOf(o[s.uid], "Modified_Flag"), s.modified);
  }
  // The pin below the component Frame; the foreign file, the dummy part.
  EXPECT_EQ(textOf(o["Sub.1!Frame!Pin.1"], "Parent_Comp"), "Frame");
  EXPECT_TRUE(flag(o["Housing!Housing"], &RQ3CAAVekAbsoluteOccurrence::isAForeignFile));
  EXPECT_EQ(textOf(documentOf(o["Housing!Housing"]), "IsAForeignFile"), "FF");
  EXPECT_TRUE(o["Dummy.1"]->isADummyPartInstance());
  EXPECT_FALSE(flag(o["Cover.1"], &RQ3CAAVekAbsoluteOccurrence::isABrokenIcon));
}

// Documents loaded from the PDM only to be looked at cannot be saved: the
// pre-analysis refuses them before any occurrence is built.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, DocumentsLoadedForConsultationLifeCycleOrAsCgrAreRefused) {
  struct Case {
    const char* what;
    const char* topLoad;    // the root's load type
    const char* boltLoad;   // the part's
    const char* shellLoad;  // the cgr the component Shell shows
    std::vector<std::string> list;
  };
  const Case cases[] = {
      {"root for consultation",
       "consult",
       "",
       "",
       {"@Top.CATProduct was loaded for consultation.", "It cannot be saved."}},
      {"part for a life cycle",
       "",
       "LFC",
       "",
       {"@Bolt.CATPart was loaded for a life cycle.", "It cannot be saved."}},
      {"part for consultation as cgr",
       "",
       "consultCgr",
       "",
       {"@Bolt.CATPart was loaded for consultation.", "It cannot be saved."}},
      {"foreign cgr", "", "", "Cgr", {"Shell (Shell.1) was loaded as a cgr.", "It cannot be saved."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto withLoad = [&](const char* type) {
      return *type ? "<LoadType>\n" + std::string(type) + "\n</LoadType>\n" : std::string();
    };
    catmodel::SessionBuilder b(cad());
    auto& bolt =
        b.part("Bolt.CATPart").lastWritten(kDelivered).sideFile(sideFile(false, withLoad(c.boltLoad)));
    auto& shell =
        b.cgr("Shell.cgr")
            .sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-S\n</ItemRevUID>\n" +
                      withLoad(c.shellLoad));
    auto& top =
        b.product("Top.CATProduct").lastWritten(kDelivered).sideFile(sideFile(true, withLoad(c.topLoad)));
    top.instance(bolt, "Bolt.1");
    auto& component = top.root().newComponent("Shell");
    component.shapeRep("Default", shell).defaultRep("Default");
    top.instance(component, "Shell.1");
    b.open(top).build();
    saveCommand(5);
    RQ3CAAVekWorkSpace* ws = nullptr;
    EXPECT_EQ(build(b.document(top), ws), E_FAIL);
    EXPECT_EQ(ws, nullptr);
    std::vector<std::string> expected;
    for (std::string line : c.list) expected.push_back(line[0] == '@' ? at(line.substr(1)) : line);
    EXPECT_EQ(dynamicList(11206), expected);
    // Nothing was built below the root.
    EXPECT_EQ(session()->getItemCount(), 1);
    VekSession::removeInstance();
    RQ3CAAIHMMessageDialog::clean();
  }
}

// The names of the instances below one product: a duplicate ends the walk of
// its parent (the save then shows list 11205); a blank at either end stops the
// whole build; a missing name is listed (11235) and ends the walk.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, InstanceNamesThatTheSaveCannotTakeAreReported) {
  struct Case {
    const char* what;
    std::vector<std::string> names;  // of Top's children: Nut, Bolt, Washer
    long result;
    std::vector<std::string> built;
    int list;
    std::vector<std::string> lines;
    int blankBoxes;
  };
  const Case cases[] = {
      {"duplicate",
       {"Nut.1", "Nut.1", "Washer.1"},
       0,
       {"Nut.1"},
       11205,
       {"In Top.CATProduct two instances are named Nut.1.", "Rename one of them."},
       0},
      {"blank at the end", {"Nut.1", "Bolt.1 ", "Washer.1"}, E_FAIL, {}, 0, {}, 1},
      {"blank at the start", {" Nut.1", "Bolt.1", "Washer.1"}, E_FAIL, {}, 0, {}, 1},
      {"no name",
       {"Nut.1", "", "Washer.1"},
       E_FAIL,
       {},
       11235,
       {"An instance has no name:", "Bolt.CATPart in Top."},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    catmodel::SessionBuilder b(cad());
    auto& top = b.product("Top.CATProduct");
    top.instance(b.part("Nut.CATPart")).name(c.names[0]);
    top.instance(b.part("Bolt.CATPart")).name(c.names[1]);
    top.instance(b.part("Washer.CATPart")).name(c.names[2]);
    b.open(top).build();
    saveCommand(5);
    catdialog::reset();
    RQ3CAAVekWorkSpace* ws = nullptr;
    EXPECT_EQ(build(b.document(top), ws), c.result);
    if (c.result == 0) {
      ASSERT_NE(ws, nullptr);
      // The second Nut.1 (the bolt) has its occurrence; the washer after it is not built.
      EXPECT_EQ(uids(ws), c.built);
      EXPECT_EQ(session()->getItemCount(), 3);
      RQ3CAAVekItem* washer = nullptr;
      session()->getSessionItem("Washer", washer);
      EXPECT_EQ(washer, nullptr);
    } else {
      EXPECT_EQ(ws, nullptr);
    }
    if (c.list) {
      EXPECT_EQ(dynamicList(c.list), c.lines);
    }
    EXPECT_EQ(shown("begins or ends with a blank"), c.blankBoxes);
    // In the save the user is told that it stopped.
    EXPECT_EQ(shown("The save is cancelled."), c.blankBoxes);
    EXPECT_EQ(PROCManager::getInstance()->get_stop_process(), c.blankBoxes == 1);
    PROCManager::getInstance()->set_stop_process(false);
    VekSession::removeInstance();
    RQ3CAAIHMMessageDialog::clean();
  }
}

// Among many children the names are told apart and a repeated one is found
// however far down it comes; the walk of the parent ends at it.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, ARepeatedNameAmongManyChildrenEndsTheWalkOfTheParent) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  auto& nut = b.part("Nut.CATPart");
  for (int i = 1; i <= 40; ++i) top.instance(nut).name("Nut." + std::to_string(i));
  top.instance(nut).name("Nut.17");
  top.instance(nut).name("Nut.41");
  b.open(top).build();
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(b.document(top), ws), 0);
  ASSERT_NE(ws, nullptr);
  // The forty (the repeated one's occurrence has the UID of the first); the one after it is not built.
  const std::vector<std::string> built = uids(ws);
  EXPECT_EQ(built.size(), 40u);
  EXPECT_EQ(std::count(built.begin(), built.end(), "Nut.41"), 0);
  EXPECT_EQ(dynamicList(11205), (std::vector<std::string>{"In Top.CATProduct two instances are named Nut.17.",
                                                          "Rename one of them."}));
  VekSession::removeInstance();
  RQ3CAAIHMMessageDialog::clean();
}

// Children the walk leaves out: arrangement features (nothing below them is
// walked) and the configured reference product, recorded under its parent.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, ArrangementsAndTheReferenceProductGetNoOccurrence) {
  ENVManagerTestPeer::text("CATIA_reference_product_partnumber", "REF");
  catmodel::SessionBuilder b(cad());
  auto& run = b.product("Run.CATProduct");
  run.root().featureType("ArrPathway", "ArrSegment");
  run.instance(b.part("Tube.CATPart"), "Tube.1");
  auto& stand = b.product("Stand.CATProduct").partNumber("ABC-REF-01");
  auto& top = b.product("Top.CATProduct");
  top.instance(run, "Run.1");
  top.instance(stand, "Stand.1");
  top.instance(b.part("Nut.CATPart"), "Nut.1");
  b.open(top).build();
  command(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(b.document(top), ws), 0);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(uids(ws), (std::vector<std::string>{"Nut.1"}));
  EXPECT_EQ(count(xmlJournal(),
                  "Item with instance name \"Run.1\" has a not supported Feature type : "
                  "ArrPathway from SuperType : ArrSegment"),
            1);
  EXPECT_EQ(count(xmlJournal(), "Found a product reference matching product reference name REF"), 1);
  unsigned char found = 0;
  CATUnicodeString file;
  ws->hasReferenceProduct("Top.CATProduct", found, file);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(text(file), at("Stand.CATProduct"));
  CATIProduct* product = nullptr;
  ws->hasReferenceCATIProduct("Top.CATProduct", found, product);
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(text(product->GetPartNumber()), "ABC-REF-01");
  RQ3CAAVekItem* tube = nullptr;
  session()->getSessionItem("Tube", tube);
  EXPECT_EQ(tube, nullptr);
}

// Only the arrangement types themselves are left out: a type that merely
// begins like one, or differs in letter case, is walked as any product.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, OnlyArrangementTypesAreLeftOut) {
  const struct {
    const char* type;
    bool leftOut;
  } cases[] = {
      {"ArrRun", true},     {"ArrLogicalSet", true}, {"ArrPathwaySystem", true}, {"Arr", false},
      {"ArrRunway", false}, {"arrRun", false},       {"ArRun", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    catmodel::SessionBuilder b(cad());
    auto& run = b.product("Run.CATProduct");
    run.root().featureType(c.type, "ArrSegment");
    run.instance(b.part("Tube.CATPart"), "Tube.1");
    auto& top = b.product("Top.CATProduct");
    top.instance(run, "Run.1");
    top.instance(b.part("Nut.CATPart"), "Nut.1");
    b.open(top).build();
    command(5);
    const char* const refusal = "has a not supported Feature type";
    const int refusedBefore = count(xmlJournal(), refusal);
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_EQ(build(b.document(top), ws), 0);
    ASSERT_NE(ws, nullptr);
    const std::vector<std::string> built = uids(ws);
    EXPECT_EQ(std::count(built.begin(), built.end(), "Run.1"), c.leftOut ? 0 : 1);
    EXPECT_EQ(std::count(built.begin(), built.end(), "Nut.1"), 1);
    EXPECT_EQ(count(xmlJournal(), refusal) - refusedBefore, c.leftOut ? 1 : 0);
    VekSession::removeInstance();
  }
}

// The progress window hears when the structure build begins (303) and when
// the walk is done (304), unless the work space is built for a search of
// linked documents (here: the drawing links').
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, TheProgressWindowHearsTheStructureBuild) {
  for (const bool drawingLinks : {false, true}) {
    SCOPED_TRACE(drawingLinks);
    companion::Companion window(installation().tempDir());
    ENVManagerTestPeer::text("Klix_socket_port", std::to_string(window.port()));
    catmodel::SessionBuilder b(cad());
    CATDocument* top = buildAssembly(b);
    saveCommand(5);
    session()->setDrawLinksSequence(drawingLinks);
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_EQ(build(top, ws), 0);
    EXPECT_EQ(uids(ws).size(), 9u);
    SOCKManagerForProgressBar::getInstance()->closeProgressBar("CLOSE_CHECK_ERROR");
    ASSERT_TRUE(window.waitForRequests(drawingLinks ? 2 : 4));
    std::vector<std::string> words;
    for (const companion::Request& r : window.requests())
      if (r.channel == companion::Channel::ProgressBar) words.push_back(r.word);
    const std::vector<std::string> told{"SET,initCATIAService", "0,303,0,1", "0,304,0,1",
                                        "CLOSE_CHECK_ERROR"};
    const std::vector<std::string> silent{"SET,initCATIAService", "CLOSE_CHECK_ERROR"};
    EXPECT_EQ(words, drawingLinks ? silent : told);
    unsigned char sequence = 0;
    session()->getMMLLinksSequenceForPB(sequence);
    EXPECT_EQ(sequence, drawingLinks ? 0 : 1);
    SOCKManagerForProgressBar::removeInstance();
    VekSession::removeInstance();
  }
}

// A cancel in the progress window ends the build: the user is told, the
// companion's result file says so, and no work space is registered.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, TheUsersCancelEndsTheBuild) {
  companion::Companion window(installation().tempDir());
  window.on("SET,initCATIAService").reply("cancel_process");
  ENVManagerTestPeer::text("Klix_socket_port", std::to_string(window.port()));
  catmodel::SessionBuilder b(cad());
  CATDocument* top = buildAssembly(b);
  saveCommand(5);
  rq3test::writeFile(installation().tempDir() + "/cancel_process", "");
  RQ3CAAVekWorkSpace* ws = nullptr;
  EXPECT_EQ(build(top, ws), E_FAIL);
  EXPECT_EQ(ws, nullptr);
  EXPECT_EQ(shown("The save is cancelled."), 1);
  EXPECT_EQ(rq3test::readFile(installation().tempDir() + "/results").substr(0, 12), ":user_cancel");
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());
  EXPECT_EQ(session()->getWorkSpaceCount(), 0);
}

// In a save the user is asked once per session whether the scenes of the
// assemblies are saved; the answer stands for every later work space.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, TheScenesQuestionIsAskedOncePerSession) {
  ENVManagerTestPeer::text(ENVManager::_ENVCteCATIA_MANAGE_SCENES_ON_SAVE.CastToCharPtr(), "TRUE");
  struct Case {
    int answer;
    std::vector<std::string> scenes;
  };
  for (const Case& c : {Case{3, {"Exploded"}}, Case{4, {}}}) {
    SCOPED_TRACE(c.answer);
    catmodel::SessionBuilder b(cad());
    auto& nut = b.part("Nut.CATPart");
    auto& first = b.product("First.CATProduct");
    first.instance(nut, "Nut.1");
    first.scene("Exploded");
    auto& second = b.product("Second.CATProduct");
    second.instance(nut, "Nut.1");
    second.scene("Exploded");
    b.open(first).open(second).build();
    saveCommand(5);
    catdialog::reset();
    catdialog::queueNotifyAnswer(c.answer);
    RQ3CAAVekWorkSpace* ws = nullptr;
    for (CATDocument* document : {b.document(first), b.document(second)}) {
      ASSERT_EQ(build(document, ws), 0);
      RQ3CAAVekDocument* rootDocument = nullptr;
      ws->getWorkSpaceDefaultDocument(rootDocument);
      ASSERT_NE(rootDocument, nullptr);
      EXPECT_EQ(texts(rootDocument->getStringArrayProperty("LisOfScenes")), c.scenes);
    }
    EXPECT_EQ(shown("Save the scenes of the assembly?"), 1);
    EXPECT_EQ(session()->getBooleanProperty("IsScenesManagedAsked"), 1);
    EXPECT_EQ(session()->getBooleanProperty("IsScenesManaged"), c.answer == 3 ? 1 : 0);
    VekSession::removeInstance();
  }
}

// A light build gives the work space its item, document and file only; its
// structure is built when asked for. The same root built again (the door
// finds work spaces by file name, and this one is registered by its path)
// takes the document and item of the first.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, ALightBuildDefersTheStructure) {
  catmodel::SessionBuilder b(cad());
  CATDocument* top = buildAssembly(b);
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(top, ws, 1), 0);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(numberOf(ws, "StructureCreated"), 0);
  EXPECT_TRUE(uids(ws).empty());
  EXPECT_EQ(session()->getItemCount(), 1);
  EXPECT_EQ(ws->createAssemblyWorkspaceStructure(), 0);
  EXPECT_EQ(numberOf(ws, "StructureCreated"), 1);
  EXPECT_EQ(uids(ws).size(), 9u);

  const int items = session()->getItemCount();
  RQ3CAAVekWorkSpace* again = nullptr;
  ASSERT_EQ(build(top, again), 0);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, ws);
  RQ3CAAVekDocument *first = nullptr, *second = nullptr;
  ws->getWorkSpaceDefaultDocument(first);
  again->getWorkSpaceDefaultDocument(second);
  EXPECT_EQ(second, first);
  RQ3CAAVekItem *firstItem = nullptr, *secondItem = nullptr;
  ws->getWorkSpaceItem(firstItem);
  again->getWorkSpaceItem(secondItem);
  EXPECT_EQ(secondItem, firstItem);
  EXPECT_EQ(numberOf(again, "Modified_Flag"), -1);
  EXPECT_EQ(session()->getItemCount(), items);
}

// A sub-assembly built as a work space of its own after its parent takes the
// document and item the parent's walk made.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, ARootDocumentMetBeforeIsTakenAsItIs) {
  catmodel::SessionBuilder b(cad());
  CATDocument* top = buildAssembly(b);
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(top, ws), 0);
  RQ3CAAVekDocument* fromWalk = documentOf(occurrences(ws)["Sub.1"]);
  ASSERT_NE(fromWalk, nullptr);
  const int items = session()->getItemCount();
  RQ3CAAVekWorkSpace* sub = nullptr;
  ASSERT_EQ(build(catmodel::findDocument(at("Sub.CATProduct")), sub), 0);
  ASSERT_NE(sub, nullptr);
  EXPECT_NE(sub, ws);
  RQ3CAAVekDocument* document = nullptr;
  sub->getWorkSpaceDefaultDocument(document);
  EXPECT_EQ(document, fromWalk);
  RQ3CAAVekItem* item = nullptr;
  sub->getWorkSpaceItem(item);
  EXPECT_EQ(item, itemOf(occurrences(ws)["Sub.1"]));
  EXPECT_EQ(numberOf(sub, "Modified_Flag"), -1);
  EXPECT_EQ(numberOf(sub, "WorkspaceIndex"), 1);
  // Its own structure is walked: Bolt.1, Bolt.2 and Pin.1 once more, nothing new.
  EXPECT_EQ(uids(sub), (std::vector<std::string>{"Bolt.1", "Bolt.2", "Frame!Pin.1"}));
  EXPECT_EQ(session()->getItemCount(), items);
}

// Components nested three deep extend the component path while their parts
// are walked; the next sibling starts with the path its parent had.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, NestedComponentsGiveTheComponentPath) {
  catmodel::SessionBuilder b(cad());
  auto& pin = b.part("Pin.CATPart");
  auto& top = b.product("Top.CATProduct");
  auto& a = top.component("A", "A");
  a.component("B", "B").component("C", "C").instance(pin, "Pin.1");
  a.instance(pin, "Pin.2");
  top.instance(pin, "Pin.3");
  b.open(top).build();
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(b.document(top), ws), 0);
  auto o = occurrences(ws);
  struct Expected {
    const char* uid;
    const char* parentComp;
  };
  for (const Expected& e :
       {Expected{"A/B/C!Pin.1", "A/B/C"}, Expected{"A!Pin.2", "A"}, Expected{"Pin.3", ""}}) {
    SCOPED_TRACE(e.uid);
    ASSERT_TRUE(o.count(e.uid));
    EXPECT_EQ(textOf(o[e.uid], "Parent_Comp"), e.parentComp);
  }
  EXPECT_EQ(o.size(), 3u);
}

// A shape representation file that two parts show gives one model document,
// linked to both parts' documents.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, AShapeFileOfTwoPartsIsOneDocument) {
  catmodel::SessionBuilder b(cad());
  auto& shared = b.cgr("Shared.cgr");
  auto& left = b.part("Left.CATPart");
  left.shapeRep("Light", shared);
  auto& right = b.part("Right.CATPart");
  right.shapeRep("Light", shared);
  auto& top = b.product("Top.CATProduct");
  top.instance(left, "Left.1");
  top.instance(right, "Right.1");
  b.open(top).build();
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(b.document(top), ws), 0);
  const std::string uid = "SR " + at("Shared.cgr");
  VekDocument* shape = session()->getDocument(uid.c_str());
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(textOf(shape, "ShortFileName"), at("Shared.cgr"));
  // Without a side file the representation is new.
  EXPECT_EQ(shape->getBooleanProperty("Modified_Flag"), 1);
  auto o = occurrences(ws);
  for (const char* part : {"Left.1", "Right.1"}) {
    SCOPED_TRACE(part);
    TYPVectorPVekLink* links = documentOf(o[part])->getLinkedAlternateShapeRepresentations();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->size(), 1);
    EXPECT_EQ((*links)[0]->get_Secondary(), shape);
    delete links;
  }
}

TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, CuttingTheLastSegmentOfAComponentPath) {
  struct Case {
    const char* path;
    const char* left;
  };
  for (const Case& c : {Case{"A", ""}, Case{"A/B", "A"}, Case{"A/B/C", "A/B"}, Case{"A//B", "A"},
                        Case{"A/B//", "A/B"}, Case{"", ""}}) {
    SCOPED_TRACE(c.path);
    CATUnicodeString path(c.path);
    EXPECT_EQ(rq3vek::cutComponentSegment(path, "ctx"), 0);
    EXPECT_EQ(text(path), c.left);
  }
  // A run of separators longer than the limit is an error.
  CATUnicodeString path(("A" + std::string(1001, '/')).c_str());
  EXPECT_EQ(rq3vek::cutComponentSegment(path, "ctx"), E_FAIL);
}

// A sub-assembly whose instance still shows children its document lost stops
// the build: the save lists it (11204).
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, AGhostLinkBelowTheRootEndsTheBuild) {
  catmodel::SessionBuilder b(cad());
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Nut.CATPart"), "Nut.1");
  auto& top = b.product("Top.CATProduct");
  top.instance(sub, "Sub.1").ghostChildren(1);
  top.instance(b.part("Bolt.CATPart"), "Bolt.1");
  b.open(top).build();
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  EXPECT_EQ(build(b.document(top), ws), E_FAIL);
  EXPECT_EQ(ws, nullptr);
  EXPECT_EQ(dynamicList(11204), (std::vector<std::string>{"Ghost links found below:", "Sub.1"}));
  RQ3CAAVekItem* bolt = nullptr;
  session()->getSessionItem("Bolt", bolt);
  EXPECT_EQ(bolt, nullptr);
}

// A part whose instance description says it is a secondary part becomes a
// document of its parent's document during the walk, with no occurrence.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, TheWalkAttachesSecondaryPartsToTheirParentsDocument) {
  catmodel::SessionBuilder b(cad());
  auto& sub = b.product("Sub.CATProduct");
  sub.instance(b.part("Insert.CATPart"), "Insert.1").description("SecondaryPart");
  sub.instance(b.part("Nut.CATPart"), "Nut.1");
  auto& top = b.product("Top.CATProduct");
  top.instance(sub, "Sub.1");
  b.open(top).build();
  saveCommand(5);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(b.document(top), ws), 0);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(uids(ws), (std::vector<std::string>{"Sub.1", "Sub.1!Nut.1"}));
  RQ3CAAVekDocument* insert = nullptr;
  session()->getSessionDocument(at("Insert.CATPart").c_str(), insert);
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->getBooleanProperty("IsSecondary"), 1);
  EXPECT_EQ(insert->getOneGRMPrimaryDocument(), documentOf(occurrences(ws)["Sub.1"]));
  EXPECT_EQ(count(xmlJournal(), "Current product is a secondary part, stop recurse!"), 1);
}

// A product below the root is searched for its flattening links as the root
// is: what its side file links to and is missing is recorded and reported.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, TheFlatteningLinksOfAProductBelowTheRootAreSearched) {
  catmodel::SessionBuilder b(cad());
  auto& harness = delivered(b.product("Harness.CATProduct"));
  harness.sideFile(sideFile(false, "<LinkedDocs>\nFlat.CATPart\nGone.CATPart\n</LinkedDocs>\n"));
  harness.instance(b.part("Wire.CATPart"), "Wire.1");
  b.part("Flat.CATPart");
  auto& top = b.product("Top.CATProduct");
  top.instance(harness, "Harness.1");
  b.open(top).build();
  saveCommand(5);
  ENVManagerTestPeer::text("CATIA_search_flattening_links_on_save", "FALSE");
  // The user agreed to save linked documents (the root is not the document worked on).
  session()->setSaveLinkAnswer(1);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_EQ(build(b.document(top), ws), 0);
  ASSERT_NE(ws, nullptr);
  RQ3CAAVekDocument* document = documentOf(occurrences(ws)["Harness.1"]);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(texts(document->getDynamicProperty("ListOfMissingLinkedDoc")),
            (std::vector<std::string>{"Flat.CATPart", "EHFLink", "Gone.CATPart", "EHFLink"}));
  EXPECT_EQ(dynamicList(11201),
            std::vector<std::string>{"Linked documents of " + at("Harness.CATProduct") + " are missing."});
}

// The BOM order setting holds for a whole build: a build after the setting
// changed follows it, however it stood for the build before.
TEST_F(RQ3CAAVekAssemblyWorkSpaceTest, EachBuildFollowsTheBomOrderSettingOfItsTime) {
  int orderedWhenManaged = -1;
  for (const bool managed : {true, false, true}) {
    SCOPED_TRACE(managed);
    ENVManagerTestPeer::text("CATIA_manage_bom_order", managed ? "TRUE" : "FALSE");
    catmodel::SessionBuilder b(cad());
    CATDocument* top = buildAssembly(b);
    saveCommand(5);
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_EQ(build(top, ws), 0);
    ASSERT_NE(ws, nullptr);
    // Each occurrence below the root that is given an order takes the root's
    // next number; without one the root has no counter (-1).
    int ordered = 0;
    ws->getCATIAOrderChildIndex(ordered);
    if (!managed) {
      EXPECT_EQ(ordered, -1);
    } else if (orderedWhenManaged < 0) {
      EXPECT_GT(ordered, 0);
      orderedWhenManaged = ordered;
    } else {
      EXPECT_EQ(ordered, orderedWhenManaged);
    }
    VekSession::removeInstance();
  }
}

}  // namespace
