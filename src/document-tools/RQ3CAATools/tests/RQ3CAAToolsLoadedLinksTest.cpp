// What loaded documents point to: unique sheet names, the update before a
// save, the documents of a catalog, the multi-model links of a part, the
// publications of a product, the loading of a drawing's links, the scene-view
// test and whether a drawing is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "APIDraftingInterfaces.h"
#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmWindow.h"
#include "CATHostStandIn.h"
#include "CATICatalogChapter.h"
#include "CATIProduct.h"
#include "CATISheet.h"
#include "CATModelStandIn.h"
#include "CATPrsWorkModeServices.h"
#include "CATSessionServices.h"
#include "CATViewer.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3TestSupport.h"
#include "ToolsTestWorld.h"
#include "UTILTime.h"

namespace {

class RQ3CAAToolsLoadedLinksTest : public ToolsTestWorld {
 protected:
  // This list type counts from 1 to Size(), the vector type in the overload below from 0 to size()
  // - 1. Mixing the two up would skip an entry or read past the end.
  static std::vector<std::string> strings(const CATListValCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 1; i <= list.Size(); ++i) out.push_back(text(list[i]));
    return out;
  }
  static std::vector<std::string> strings(const TYPVectorCATUnicodeString& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(text(list[i]));
    return out;
  }
  static CATListValCATUnicodeString texts(const std::vector<std::string>& values) {
    CATListValCATUnicodeString list;
    for (const std::string& v : values) list.Append(unicode(v));
    return list;
  }
  // The lines of a dynamic message list (the list is emptied).
  std::vector<std::string> dynamicList(int list) {
    const std::string file = dir() + "/list.txt";
    // The file of an earlier call is removed first, so its lines cannot be taken for the result of
    // this one.
    std::remove(file.c_str());
    // A list that cannot be written gives an empty vector, the same as a list without lines.
    if (FAILED(RQ3CAAIHMMessageDialog::writeDynamicMessageInFile(list, unicode(file)))) return {};
    std::vector<std::string> lines;
    std::string all = rq3test::readFile(file), line;
    // A line counts once its line feed is reached and carriage returns are dropped, so
    // "a\r\nb\r\n" gives a and b, while text after the last line feed is left out.
    for (char c : all) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    return lines;
  }
  std::string path(const std::string& name) const { return cad() + "/" + name; }

  // The test framework makes a new fixture for each test, so no state of this object passes from
  // one test to the next.
  RQ3CAAToolsCommon tools;
};

// The first sheet with a name keeps it and a later one gets the lowest free suffix from 1 upwards.
// In the mixed drawing the second "Sheet" cannot become "Sheet_1", which the first sheet holds,
// and becomes "Sheet_2"; the second "Sheet_1" is extended as a whole to "Sheet_1_1".
TEST_F(RQ3CAAToolsLoadedLinksTest, SheetNamesAreMadeUniqueInTheirOrder) {
  catmodel::SessionBuilder b(cad());
  auto& same = b.document("Same.CATDrawing");
  for (int i = 0; i < 3; ++i) same.sheet("Sheet");
  auto& mixed = b.document("Mixed.CATDrawing");
  for (const char* name : {"Sheet_1", "Sheet", "Sheet", "Sheet_1"}) mixed.sheet(name);
  auto& plain = b.document("Plain.CATDrawing");
  plain.sheet("A");
  plain.sheet("B");
  auto& full = b.document("Full.CATDrawing");
  full.sheet("S");
  // With S, S_1 to S_999 and one more S, the drawing has 1001 sheets and the last of them finds
  // every suffix taken.
  for (int i = 1; i <= 999; ++i) full.sheet("S_" + std::to_string(i));
  full.sheet("S");
  b.build();

  const struct {
    const catmodel::DocumentSpec* drawing;
    HRESULT result;
    std::vector<std::string> names;
    bool suffixed;
  } cases[] = {
      {&same, S_OK, {"Sheet", "Sheet_1", "Sheet_2"}, true},
      {&mixed, S_OK, {"Sheet_1", "Sheet", "Sheet_2", "Sheet_1_1"}, true},
      {&plain, S_OK, {"A", "B"}, false},
  };
  for (const auto& c : cases) {
    TYPVectorPCATISheet sheets;
    ASSERT_EQ(APIDraftingInterfaces::getDrawingSheets(b.document(*c.drawing), true, sheets), S_OK);
    TYPVectorCATUnicodeString names;
    // The old entry must be gone from the result, and for the drawing without repeats the 2 below
    // must be overwritten with 0.
    names.push_back("stale");
    unsigned char suffixed = 2;
    EXPECT_EQ(tools.computeSheetNameAsAuxiliary(&sheets, names, suffixed), c.result);
    EXPECT_EQ(strings(names), c.names);
    EXPECT_EQ(suffixed != 0, c.suffixed);
    // The sheets come with a reference that the caller has to give back, here and after the
    // failing case.
    for (int i = 0; i < sheets.size(); ++i) sheets[i]->Release();
  }
  // Once the suffixes 1 to 999 are taken there is no name left.
  TYPVectorPCATISheet sheets;
  APIDraftingInterfaces::getDrawingSheets(b.document(full), true, sheets);
  TYPVectorCATUnicodeString names;
  unsigned char suffixed = 0;
  EXPECT_EQ(tools.computeSheetNameAsAuxiliary(&sheets, names, suffixed), E_FAIL);
  EXPECT_EQ(count(systemLog(),
                  record("RQ3CAAToolsCommon::computeSheetNameAsAuxiliary", 9008, "Limit not met : num")),
            1);
  for (int i = 0; i < sheets.size(); ++i) sheets[i]->Release();
  // A missing sheet list is refused with the same code as exhausted suffixes; the system log entry
  // counted above is what marks the latter.
  EXPECT_EQ(tools.computeSheetNameAsAuxiliary(nullptr, names, suffixed), E_FAIL);
}

// The running command decides which preference counts: the save looks at the first, the background
// load-update-save at the second. The rows set the two preferences to opposite values, apart from
// the last, where both ask for an update and command 12 still makes none.
TEST_F(RQ3CAAToolsLoadedLinksTest, ADrawingIsUpdatedWhenTheCommandsPreferenceAsks) {
  installation().message("RQ3CAAIHMMessageDialog", "11125", "These parts are not up to date:").build();
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& plan = b.document("Plan.CATDrawing");
  plan.sheet("Sheet.1").view("Front").shows(bolt).outdated();
  auto& old = b.part("Old.CATPart");
  old.partFeature().outdated();
  const struct {
    int command;
    bool before, inLoadUpdateSave, updated;
  } cases[] = {
      {5, true, false, true},                             // a save, with its preference
      {5, false, true, false},                            // the background save's preference does not count
      {13, true, false, false},                           // the background load-update-save has its own
      {13, false, true, true},  {12, true, true, false},  // never while spreadsheets are made
  };
  for (const auto& c : cases) {
    // The session is built again for every row because the first one updates the drawing; without
    // that the next row, which expects an outdated drawing, would find it already up to date.
    b.build();
    PROCManager::getInstance()->setCommand(c.command);
    ENVManagerTestPeer::text("CATIA_update_drawing_before_saving", c.before ? "TRUE" : "FALSE");
    ENVManagerTestPeer::text("CATIA_LoadUpdateSave_DrawingUpdate", c.inLoadUpdateSave ? "TRUE" : "FALSE");
    // The result is S_OK whether or not an update was made, so the drawing itself has to be asked
    // for its state afterwards.
    EXPECT_EQ(tools.documentIsUpToDate(b.document(plan), DOCUMENT_TYPE_CATDRAWING), S_OK);
    bool upToDate = false;
    APIDraftingInterfaces::isDrawingUpToDate(b.document(plan), upToDate);
    EXPECT_EQ(upToDate, c.updated) << c.command << c.before << c.inLoadUpdateSave;
  }

  // A part that is not up to date is listed for the question, not updated.
  ENVManagerTestPeer::text("CATIA_check_for_update_part", "FALSE");
  // With the preference off, an outdated part is passed over and nothing is put on the list.
  EXPECT_EQ(tools.documentIsUpToDate(b.document(old), DOCUMENT_TYPE_CATPART), S_OK);
  EXPECT_FALSE(RQ3CAAIHMMessageDialog::hasDynamicMessage(11208));
  ENVManagerTestPeer::text("CATIA_check_for_update_part", "TRUE");
  EXPECT_EQ(tools.documentIsUpToDate(b.document(old), DOCUMENT_TYPE_CATPART), S_OK);
  EXPECT_EQ(tools.documentIsUpToDate(b.document(bolt), DOCUMENT_TYPE_CATPART), S_OK);
  // The first line is the message text installed at the start of the test. Only the outdated part
  // follows; Bolt was checked too but is up to date.
  EXPECT_EQ(dynamicList(11208),
            (std::vector<std::string>{"These parts are not up to date:", old.storageName()}));
  // Being listed must not change the part, so it is still outdated after the call.
  EXPECT_FALSE(
      CATISpecObject_var(CATBaseUnknown_var(catmodel::findProduct(b.document(old), "")))->IsUpToDate());
  EXPECT_EQ(tools.documentIsUpToDate(nullptr, DOCUMENT_TYPE_CATPART), E_FAIL);
}

//   Parts.catalog
//     Root: Bolt (loaded), Sub (chapter), Gone.CATPart (no file), Washer "Missing" (no such
//           object), keywords only, notes.txt
//     Sub:  Nut (not loaded), Back (chapter Root), Bolt again
TEST_F(RQ3CAAToolsLoadedLinksTest, TheDocumentsACatalogPointsTo) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& nut = b.part("Nut.CATPart");
  auto& washer = b.part("Washer.CATPart");
  auto& catalog = b.document("Parts.catalog");
  auto& root = catalog.chapter("Root");
  auto& sub = catalog.chapter("Sub");
  root.describes("Bolt", bolt)
      .describesChapter("Sub", sub)
      .describes("Gone", path("Gone.CATPart"))
      .describes("Odd", washer, "Missing")
      .keywords("Keywords")
      .describes("Notes", path("notes.txt"));
  // Back leads from Sub to Root again and closes a circle. The list of visited chapters is what
  // brings the walk to an end.
  sub.describes("Nut", nut).describesChapter("Back", root).describes("Bolt again", bolt);
  b.file("notes.txt", "notes\n");
  // Only the catalog and Bolt are open, so Nut and Washer have to be opened by the call itself.
  b.open(catalog).open(bolt).build();

  CATListPtrCATDocument documents;
  CATListValCATUnicodeString names;
  CATListValCATICatalogChapter_var visited;
  CATICatalogChapter_var start = CATBaseUnknown_var(catmodel::findChapter(b.document(catalog), "Root"));
  EXPECT_EQ(tools.getCatalogLinkedDoc(b.document(catalog), start, documents, names, visited), S_OK);
  // The order follows a walk that enters a chapter where it is described. Root gives Bolt and then
  // enters Sub, which gives Nut and enters Root again through Back. That second pass skips Sub and
  // adds Gone, Washer and the notes before the first pass reaches them, so each name is found in
  // the list later and not added twice.
  EXPECT_EQ(strings(names),
            (std::vector<std::string>{bolt.storageName(), nut.storageName(), path("Gone.CATPart"),
                                      washer.storageName(), path("notes.txt")}));
  // The two lists run side by side, with a null document where a name is listed but no document is
  // handed out. Nut was closed before the call and stays loaded after it, because its object was
  // found.
  ASSERT_EQ(documents.Size(), 5);
  EXPECT_EQ(documents[1], b.document(bolt));
  EXPECT_EQ(documents[2], catmodel::findDocument(nut.storageName()));
  EXPECT_NE(documents[2], nullptr);
  for (int i = 3; i <= 5; ++i) EXPECT_EQ(documents[i], nullptr) << i;
  // Each chapter of the catalog once: Sub, then Root through Sub.
  ASSERT_EQ(visited.Size(), 2);
  EXPECT_EQ(text(visited[1]->GetChapterName()), "Sub");
  EXPECT_EQ(text(visited[2]->GetChapterName()), "Root");
  // What was opened only to look for an object that is not there is closed again (at each visit of Root).
  EXPECT_EQ(catmodel::findDocument(washer.storageName()), nullptr);
  // Two openings for one description come from the two passes over Root: the starting chapter is
  // not marked as visited at the outset, so the way back from Sub goes through it once more.
  EXPECT_EQ(count(xmlJournal(), "Pointed document " + washer.storageName() + " has been opened"), 2);
  EXPECT_EQ(count(xmlJournal(), "Pointed document " + washer.storageName() + " has been closed"), 2);
}

// The catalog again describes an object that Washer does not have, but here Washer is open
// beforehand. The name is still listed; what differs is that the document has to stay in the
// session, since the call did not open it.
TEST_F(RQ3CAAToolsLoadedLinksTest, ADocumentLoadedBeforeIsNotClosedByTheCatalogsLook) {
  catmodel::SessionBuilder b(cad());
  auto& washer = b.part("Washer.CATPart");
  auto& catalog = b.document("Parts.catalog");
  catalog.chapter("Root").describes("Odd", washer, "Missing");
  b.open(catalog).open(washer).build();
  CATListPtrCATDocument documents;
  CATListValCATUnicodeString names;
  CATListValCATICatalogChapter_var visited;
  CATICatalogChapter_var start = CATBaseUnknown_var(catmodel::findChapter(b.document(catalog), "Root"));
  EXPECT_EQ(tools.getCatalogLinkedDoc(b.document(catalog), start, documents, names, visited), S_OK);
  EXPECT_EQ(strings(names), std::vector<std::string>{washer.storageName()});
  EXPECT_NE(catmodel::findDocument(washer.storageName()), nullptr);
}

TEST_F(RQ3CAAToolsLoadedLinksTest, AMultiModelPartsLinksWithTheirPublications) {
  catmodel::SessionBuilder b(cad());
  auto& loaded = b.part("Skeleton.CATPart");
  auto& closed = b.part("Frame.CATPart");
  auto& part = b.part("Bracket.CATPart");
  // There will be one entry for each publication, not for each linked document, so this link with
  // two publications puts Skeleton in the list of contexts twice, in step with the names.
  part.multiModelLink(loaded, {"Axis", "Plane"});
  part.multiModelLink(closed, {"Face"});
  auto& plain = b.part("Plain.CATPart");
  b.open(part).open(loaded).open(plain).build();

  CATListValCATUnicodeString contexts = texts({"stale"}), publications;
  // The directory given does not exist in this test; the loaded part is found by its file name.
  // The entry "stale" must not survive the call.
  EXPECT_EQ(tools.getMMLLinksForPart(unicode("X:\\elsewhere\\Bracket.CATPart"), contexts, publications),
            S_OK);
  EXPECT_EQ(strings(contexts),
            (std::vector<std::string>{loaded.storageName(), loaded.storageName(), closed.storageName()}));
  EXPECT_EQ(strings(publications), (std::vector<std::string>{"Axis", "Plane", "Face"}));
  // The context loaded for the reading is closed again; the one loaded before stays.
  EXPECT_EQ(catmodel::findDocument(closed.storageName()), nullptr);
  EXPECT_NE(catmodel::findDocument(loaded.storageName()), nullptr);

  // This part is loaded but has no links to other models, which counts as a failure and not as an
  // empty success; the journal gives the reason.
  EXPECT_EQ(tools.getMMLLinksForPart(unicode(plain.storageName()), contexts, publications), E_FAIL);
  EXPECT_EQ(count(xmlJournal(), "Cannot get CATXDocLinkCont container"), 1);
  EXPECT_EQ(tools.getMMLLinksForPart(unicode(path("Other.CATPart")), contexts, publications), E_FAIL);
  // The name before the extension fits the loaded part, but the extension does not, so it is not
  // taken for Bracket.CATPart.
  EXPECT_EQ(tools.getMMLLinksForPart(unicode(path("Bracket.CATProduct")), contexts, publications), E_FAIL);
  // The contexts of the successful call are gone, so a failing call leaves no old rows behind for
  // a caller who overlooks the result.
  EXPECT_EQ(contexts.Size(), 0);
}

TEST_F(RQ3CAAToolsLoadedLinksTest, PublicationsWithTheTimesOfTheirFeatures) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& pad = bolt.feature("Pad", "Pad.1").timeStamp(1600000000);
  // Face leads to a feature with a time, Gone to none. The second therefore stands for a
  // publication whose time cannot be read; it keeps its name and gets "ERROR" as its time, so both
  // lists stay the same length.
  bolt.root().publication("Face", pad).publication("Gone");
  auto& top = b.product("Top.CATProduct");
  top.instance(bolt);
  top.instance(bolt).visualisation();
  b.build();
  // The expected text is made with the conversion function instead of being written out, so the
  // test does not depend on the format of the date.
  const std::string stamp = text(UTILTime::dateLongToCATUnicodeString(1600000000));
  CATIProduct* design = catmodel::findProduct(b.document(top), "Bolt.1");
  CATIProduct* visualised = catmodel::findProduct(b.document(top), "Bolt.2");

  CATListValCATUnicodeString names, stamps;
  EXPECT_EQ(tools.getPublications(nullptr, design, 1, names, stamps), S_OK);
  EXPECT_EQ(strings(names), (std::vector<std::string>{"Face", "Gone"}));
  EXPECT_EQ(strings(stamps), (std::vector<std::string>{stamp, "ERROR"}));
  names.RemoveAll();
  stamps.RemoveAll();
  // With 0 as the third argument the names are still collected but the list of times is left
  // empty.
  EXPECT_EQ(tools.getPublications(nullptr, design, 0, names, stamps), S_OK);
  EXPECT_EQ(names.Size(), 2);
  EXPECT_EQ(stamps.Size(), 0);

  // In visualisation mode only the geometry is there: without switcher no time, with one the part is
  // switched to design mode to read it.
  names.RemoveAll();
  // Only names had to be emptied here, as the call before added no times.
  EXPECT_EQ(tools.getPublications(nullptr, visualised, 1, names, stamps), S_OK);
  EXPECT_EQ(strings(stamps), (std::vector<std::string>{"ERROR", "ERROR"}));
  RQ3CAAToolsSwitchMgt switcher(1);
  names.RemoveAll();
  stamps.RemoveAll();
  EXPECT_EQ(tools.getPublications(&switcher, visualised, 1, names, stamps), S_OK);
  EXPECT_EQ(strings(names), (std::vector<std::string>{"Face", "Gone"}));
  EXPECT_EQ(strings(stamps), (std::vector<std::string>{stamp, "ERROR"}));
  int mode = -1;
  CATPrsWorkModeServices::GetWorkMode(visualised, mode);
  // The mode is read after the call and while the switcher still exists, so it is the one that
  // getPublications leaves behind. The -1 it starts from would show that no mode was delivered.
  EXPECT_EQ(mode, 3);

  // A product without publications gives S_FALSE, which is no failure; a missing product gives
  // E_FAIL. The empty name stands for the document's root product.
  EXPECT_EQ(tools.getPublications(nullptr, catmodel::findProduct(b.document(top), ""), 1, names, stamps),
            S_FALSE);
  EXPECT_EQ(tools.getPublications(nullptr, nullptr, 1, names, stamps), E_FAIL);
}

// One good feature, one that throws and one whose file does not exist are put in the same drawing,
// to show that a link that fails does not keep the others from being loaded.
TEST_F(RQ3CAAToolsLoadedLinksTest, ADrawingsLinksAreResolvedAndLoaded) {
  catmodel::SessionBuilder b(cad());
  auto& bolt = b.part("Bolt.CATPart");
  auto& nut = b.part("Nut.CATPart");
  auto& washer = b.part("Washer.CATPart");
  auto& plan = b.document("Plan.CATDrawing");
  plan.sheet("Sheet.1");
  plan.feature("DrwLink", "Dimension.1").link("Geometry", bolt).link("Other", nut);
  auto& failing = plan.feature("DrwLink", "Dimension.2").link("Geometry", washer);
  plan.feature("DrwLink", "Dimension.3").link("Gone", path("Gone.CATPart"), {path("Gone.CATPart")});
  b.open(plan).build();
  // Without this check the later test for Bolt would prove nothing, as it could have been in the
  // session from the start.
  ASSERT_EQ(catmodel::findDocument(bolt.storageName()), nullptr);
  (void)failing;
  // The exception is attached to an object of the session, so the drawing has to be built and open
  // by now.
  catmodel::throwOnCall(catmodel::findFeature(b.document(plan), "Dimension.2"), "GetExternalObject",
                        "broken link");

  EXPECT_EQ(tools.loadAllDrawingLinks(b.document(plan)), S_OK);
  EXPECT_NE(catmodel::findDocument(bolt.storageName()), nullptr);
  EXPECT_NE(catmodel::findDocument(nut.storageName()), nullptr);
  // Washer exists on disk, but its link broke before it could be resolved, so it stays out of the
  // session. The exception ends up in the journal and the call as a whole returns S_OK.
  EXPECT_EQ(catmodel::findDocument(washer.storageName()), nullptr);
  EXPECT_EQ(count(xmlJournal(), "Document " + bolt.storageName() + " has been loaded in session"), 1);
  EXPECT_EQ(count(xmlJournal(), "broken link"), 1);
  // Bolt can be passed here because the call above loaded it; a part does not offer what the
  // method needs from a drawing, which gives its own error code.
  EXPECT_EQ(tools.loadAllDrawingLinks(b.document(bolt)), E_NOINTERFACE);
}

TEST_F(RQ3CAAToolsLoadedLinksTest, AProductShownInASceneViewWindow) {
  cathost::HostBuilder().build();
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  auto& other = b.product("Other.CATProduct");
  b.part("Bolt.CATPart");
  b.build();
  CATFrmWindow* window = catframe::openDocumentWindow(top.storageName());
  ASSERT_NE(window, nullptr);
  // A second window, whose product is not among the files asked about, is opened after the first,
  // so the right one has to be picked by its document.
  catframe::openDocumentWindow(other.storageName());
  CATUnicodeString name = "stale";
  // The second entry differs from the window's document in directory and in case, so the
  // comparison goes by file name and ignores case. The name handed back is the one from this list,
  // "top.CATProduct", not the window's own.
  const CATListValCATUnicodeString files = texts({path("Bolt.CATPart"), "D:\\other\\top.CATProduct"});
  EXPECT_FALSE(tools.isDrawingLinkedDocumentInSceneView(files, name));
  EXPECT_TRUE(name.IsNull());
  const struct {
    float red, green, blue;
    bool scene;
  } colours[] = {
      {10 / 255.f, 100 / 255.f, 100 / 255.f, true},
      {10 / 255.f, 100 / 255.f, 101 / 255.f, false},
      {11 / 255.f, 100 / 255.f, 100 / 255.f, false},
  };
  // The background colour is what marks a scene view, and one step of 255 in red or blue is enough
  // to miss it. The matching colour comes first, so the rows after it also show that the name
  // found before is cleared.
  for (const auto& c : colours) {
    window->GetViewer()->SetBackgroundColor(c.red, c.green, c.blue);
    EXPECT_EQ(tools.isDrawingLinkedDocumentInSceneView(files, name) != 0, c.scene);
    EXPECT_EQ(text(name), c.scene ? "top.CATProduct" : "");
  }
  cathost::removeHost();
  // Without a host there is no layout to look for windows in; the answer is then no, with a
  // journal entry, and not a failure.
  EXPECT_FALSE(tools.isDrawingLinkedDocumentInSceneView(files, name));
  EXPECT_EQ(count(xmlJournal(), "Cannot get current layout"), 1);
}

// An empty session and one with just a part both give no, but the empty one also leaves a journal
// entry. The drawing is added to the same builder and takes effect with the second build.
TEST_F(RQ3CAAToolsLoadedLinksTest, WhetherADrawingIsLoaded) {
  EXPECT_FALSE(tools.isThereAnyDrawingInSession());
  EXPECT_EQ(count(xmlJournal(), "There is no document in session."), 1);
  catmodel::SessionBuilder b(cad());
  b.part("Bolt.CATPart");
  b.build();
  EXPECT_FALSE(tools.isThereAnyDrawingInSession());
  b.document("Plan.CATDrawing");
  b.build();
  EXPECT_TRUE(tools.isThereAnyDrawingInSession());
}

}  // namespace
