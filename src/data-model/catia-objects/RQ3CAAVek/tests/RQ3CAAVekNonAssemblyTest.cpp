// The work spaces of single documents, dummy parts and foreign files, built
// through the session's doors from builder-made documents with side files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATIProduct.h"
#include "RQ3CAAVekNonAssemblyWorld.h"
#include "TYPVectorPRQ3CAAVekFile.h"
#include "WinError.h"

namespace {

// These tests build work spaces that don't stand for an assembly and check what each one holds and
// what the session then knows. Most tests describe documents and their side files with a session
// builder, choose the running command, call a creation method of the session, and read back the
// item, document and file hanging on the work space. Which link searches ran is read from the XML
// journal, and what the user was told from the recorded progress steps. Both records grow during a
// test, so the expected numbers are running totals unless a difference is taken. The command has
// to be set before the build, because it decides which searches run.
class RQ3CAAVekNonAssemblyTest : public RQ3CAAVekNonAssemblyWorld {
 protected:
  // Each test starts inside save command 5. Tests about another command switch to it later, before
  // they build.
  void SetUp() override {
    RQ3CAAVekNonAssemblyWorld::SetUp();
    saveCommand(5);
  }

  // The result pointer starts as null, so a refused build shows up as a null return next to its
  // code in rc. Callers preset rc to -9, a value no test expects, so a later 0 or E_FAIL must come
  // from the call. The two flags select the light build and the build as a catalog component.
  static RQ3CAAVekWorkSpace* build(CATDocument* document, long& rc, unsigned char light = 0,
                                   unsigned char catalog = 0) {
    RQ3CAAVekWorkSpace* ws = nullptr;
    rc = session()->createNonAssemblyWorkSpace(document, ws, light, catalog, CATListValCATUnicodeString());
    return ws;
  }
  // Gives the stored path of each sheet file in order. The vector may stay null when there are no
  // sheet files, which yields an empty list. The vector is deleted here, after the names have been
  // copied out of it.
  static std::vector<std::string> sheetFiles(RQ3CAAVekDocument* d) {
    TYPVectorPRQ3CAAVekFile* files = nullptr;
    d->getSheetFiles(files);
    std::vector<std::string> names;
    for (int i = 0; files && i < files->size(); ++i) names.push_back(textOf((*files)[i], "fullPathName"));
    delete files;
    return names;
  }
  static std::vector<std::string> sheetNames(RQ3CAAVekDocument* d) {
    TYPVectorCATUnicodeString* names = nullptr;
    d->getSheetsNames(names);
    return texts(names);
  }
  // The runs of a search of the work spaces (its begin records).
  int searched(const std::string& search) {
    // The closing quote is part of the searched text, so only the full method name matches and a
    // longer name with the same beginning is not counted.
    return count(xmlJournal(), "<function id=\"RQ3CAAVekWorkSpace::" + search + "\">");
  }
};

// All five documents are built in one session, so the totals after the loop are sums over the five
// kinds, while the checks inside the loop look at one work space at a time.
TEST_F(RQ3CAAVekNonAssemblyTest, EachKindOfDocumentGetsItsItemDocumentAndFile) {
  catmodel::SessionBuilder b(cad());
  auto& part = changed(b.part("Bracket.CATPart"));
  auto& drawing = changed(b.document("Plan.CATDrawing"));
  drawing.sheet("Front");
  drawing.sheet("Side");
  drawing.currentSheet("Side");
  auto& process = changed(b.document("Assembly.CATProcess"));
  process.process("Assembly process");
  auto& analysis = changed(b.document("Stress.CATAnalysis"));
  // The block in the side file names two occurrences, one per line, and they are expected back as
  // the CorSkipped list at the end of the test.
  auto& catalog =
      changed(b.document("Fasteners.catalog"), "<CORSkippedOcc>\nScrew.1\nNut.2\n</CORSkippedOcc>\n");
  b.build();
  // Linked documents are saved too: every work space searches its design tables.
  session()->setSaveLinkAnswer(1);

  // The item UID and the identifier on the work space differ for all kinds but the part:
  // Plan.CATDrawing gives the UID Plan_CATDrawing and the identifier Plan, while Bracket.CATPart
  // gives Bracket for both. A null search means that no search of its own is checked for that
  // kind.
  struct Case {
    catmodel::DocumentSpec& spec;
    int type;
    const char* item;    // the item's UID
    const char* itemId;  // the work space's item identifier
    const char* search;
  } cases[] = {
      {part, 2, "Bracket", "Bracket", "searchForMML"},
      {drawing, 3, "Plan_CATDrawing", "Plan", nullptr},
      {process, 4, "Assembly_CATProcess", "Assembly", nullptr},
      {analysis, 5, "Stress_CATAnalysis", "Stress", nullptr},
      {catalog, 8, "Fasteners_catalog", "Fasteners", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec.fileName());
    CATDocument* document = b.document(c.spec);
    const std::string path = c.spec.storageName();
    long rc = -9;
    RQ3CAAVekWorkSpace* ws = build(document, rc);
    ASSERT_EQ(rc, 0) << systemLog();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(session()->getWorkSpace(path.c_str()), ws);
    EXPECT_EQ(numberOf(ws, "FileType"), c.type);
    EXPECT_EQ(statusOf(ws), 1);
    EXPECT_TRUE(flagOf(ws, "modified_children"));
    RQ3CAAVekItem* item = itemOf(ws);
    RQ3CAAVekDocument* own = documentOf(ws);
    RQ3CAAVekFile* file = fileOf(ws);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(text(item->get_UID()), c.item);
    EXPECT_EQ(text(own->get_UID()), path);
    CATDocument* bound = nullptr;
    own->getCATIADocument(bound);
    EXPECT_EQ(bound, document);
    EXPECT_EQ(textOf(file, "fullPathName"), path);
    // Registered in the session, found again by their UIDs.
    RQ3CAAVekItem* registered = nullptr;
    session()->getSessionItem(item->get_UID(), registered);
    EXPECT_EQ(registered, item);
    EXPECT_EQ(session()->getDocument(path.c_str()), own);
    EXPECT_EQ(textOf(ws, "VekWORKSPACE_PROPERTY_ID_ITEM"), c.itemId);
    // The part is built first, so the count of 1 read here belongs to its own build.
    if (c.search) {
      EXPECT_EQ(searched(c.search), 1);
    }
  }
  // Five builds with one design table search each make 5. The two multi-model steps ran for just
  // one of the five documents.
  EXPECT_EQ(searched("searchForDesignTable"), 5);
  EXPECT_EQ(searched("checkForMMLAssy"), 1);
  EXPECT_EQ(searched("createMissingMML"), 1);
  // The save tells the progress window about each work space, the part
  // first about its multi-model links.
  EXPECT_EQ(progressSteps(6), (std::vector<std::string>{"0,304,0,1", "0,303,0,1", "0,303,0,1", "0,303,0,1",
                                                        "0,303,0,1", "0,303,0,1"}));
  unsigned char told = 0;
  session()->getMMLLinksSequenceForPB(told);
  EXPECT_TRUE(told);

  // The drawing: its sheets on its document, one file each.
  auto* plan = static_cast<RQ3CAAVekWorkSpace*>(session()->getWorkSpace(drawing.storageName().c_str()));
  ASSERT_NE(plan, nullptr);
  RQ3CAAVekDocument* planDocument = documentOf(plan);
  EXPECT_TRUE(session()->get_is_there_drawing());
  EXPECT_EQ(numberOf(planDocument, "nbSheets"), 2);
  // Side is the second sheet, so this shows that the chosen sheet is taken and not simply the
  // first one.
  EXPECT_EQ(text(planDocument->getDWActiveSheet()), "Side");
  EXPECT_EQ(sheetNames(planDocument), (std::vector<std::string>{"Front", "Side"}));
  EXPECT_EQ(sheetFiles(planDocument), (std::vector<std::string>{"Front", "Side"}));
  EXPECT_FALSE(planDocument->isDrawingWithSameSheetNames());
  TYPVectorPCATISheet* sheets = nullptr;
  plan->getSpecTreeSheets(sheets);
  ASSERT_NE(sheets, nullptr);
  EXPECT_EQ(sheets->size(), 2);

  // The catalog: a catalog item, with the occurrences its side file skips.
  auto* fasteners = static_cast<RQ3CAAVekWorkSpace*>(session()->getWorkSpace(catalog.storageName().c_str()));
  ASSERT_NE(fasteners, nullptr);
  EXPECT_TRUE(itemOf(fasteners)->isCatalogComp());
  TYPVectorCATUnicodeString* skipped = fasteners->getStringArrayProperty("CorSkipped");
  EXPECT_EQ(texts(skipped), (std::vector<std::string>{"Screw.1", "Nut.2"}));
}

// With an unchanged document the searches are skipped and a single step is reported instead. The
// side file can overrule this: a linked document listed there brings the searches back although
// the document itself is unchanged.
TEST_F(RQ3CAAVekNonAssemblyTest, AnUnchangedDocumentWithoutLinksOnlyTellsTheProgressWindow) {
  catmodel::SessionBuilder b(cad());
  auto& part = unchanged(b.part("Bracket.CATPart"));
  auto& drawing = unchanged(b.document("Plan.CATDrawing"));
  drawing.sheet("Front");
  auto& linked = unchanged(b.part("Linked.CATPart"), "<LinkedDocs>\nMML|Other.CATPart\n</LinkedDocs>\n");
  b.build();

  long rc = -9;
  RQ3CAAVekWorkSpace* ws = build(b.document(part), rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(statusOf(ws), 0);
  EXPECT_FALSE(flagOf(ws, "modified_children"));
  EXPECT_NE(fileOf(ws), nullptr);
  EXPECT_EQ(searched("checkForMMLAssy"), 0);
  EXPECT_EQ(progressSteps(1), std::vector<std::string>{"0,0,-2,0"});

  // A drawing says -1, and gets no sheet files without a search.
  RQ3CAAVekWorkSpace* plan = build(b.document(drawing), rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(plan, nullptr);
  // The sheets are still counted on the document; only their files are left out when no search
  // runs.
  EXPECT_EQ(numberOf(documentOf(plan), "nbSheets"), 1);
  EXPECT_EQ(sheetFiles(documentOf(plan)), std::vector<std::string>{});
  EXPECT_EQ(progressSteps(2), (std::vector<std::string>{"0,0,-2,0", "0,0,-1,0"}));

  // A linked document in the side file: the searches run.
  ASSERT_NE(build(b.document(linked), rc), nullptr);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(searched("checkForMMLAssy"), 1);
  // The two steps of the earlier builds remain in the list, and the linked part adds 304 and 303,
  // the same pair a changed part reports.
  EXPECT_EQ(progressSteps(4), (std::vector<std::string>{"0,0,-2,0", "0,0,-1,0", "0,304,0,1", "0,303,0,1"}));
}

TEST_F(RQ3CAAVekNonAssemblyTest, EachKindSearchesItsLinkedDocumentsWhereTheCommandSaysSo) {
  catmodel::SessionBuilder b(cad());
  auto& drawing = changed(b.document("Plan.CATDrawing"));
  drawing.sheet("Front");
  auto& process = changed(b.document("Assembly.CATProcess"));
  process.process("Assembly process");
  auto& analysis = changed(b.document("Stress.CATAnalysis"));
  auto& catalog = changed(b.document("Fasteners.catalog"));
  catalog.chapter("Fasteners");
  b.build();

  // Command, catalog flag and all-drawings flag together decide the search. The same drawing in
  // command 9 runs searchForDWGLinks on its own but searchForDWGLinkedDoc as a catalog component,
  // and in command 5 it runs a search only when all drawings are saved.
  struct Case {
    const char* what;
    catmodel::DocumentSpec& spec;
    int command;
    bool compCatalog, allDrawings;
    const char* search;  // null: none of them
  } cases[] = {
      {"a drawing, all drawings saved", drawing, 5, false, true, "searchForDWGLinkedDoc"},
      {"a drawing in the save", drawing, 5, false, false, nullptr},
      {"a drawing in a spreadsheet", drawing, 12, false, false, "searchDWGLinksForSpreadSheet"},
      {"a drawing in the import", drawing, 9, false, false, "searchForDWGLinks"},
      {"a catalog's drawing in the import", drawing, 9, true, false, "searchForDWGLinkedDoc"},
      {"a catalog's drawing in the save as", drawing, 6, true, false, "searchForDWGLinkedDoc"},
      {"a catalog's process in the save as", process, 6, true, false, "searchForMFGLink"},
      {"a process in the save", process, 5, false, false, nullptr},
      {"a catalog's analysis in the save as", analysis, 6, true, false, "searchForAnalysisLink"},
      {"an analysis in the save as", analysis, 6, false, false, nullptr},
      {"a catalog in the save as", catalog, 6, false, false, "searchForCatalogLink"},
      {"a catalog in the save", catalog, 5, false, false, nullptr},
  };
  // Every case is checked against this whole list, so a search that runs in addition to the
  // expected one, or in its place, fails the case too.
  const std::vector<std::string> all{"searchForDWGLinkedDoc", "searchDWGLinksForSpreadSheet",
                                     "searchForDWGLinks",     "searchForMFGLink",
                                     "searchForAnalysisLink", "searchForCatalogLink"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse the same four documents. Dropping the session instance first keeps a work
    // space registered by an earlier case from influencing the next one.
    VekSession::removeInstance();
    // The import and the spreadsheet are commands of their own processes.
    if (c.command == 9 || c.command == 12)
      PROCManager::getInstance()->setCommand(c.command);
    else
      saveCommand(c.command);
    // Written in every case, also when false, so that the true of the first case is not carried
    // into the later ones.
    PROCManager::getInstance()->setToSaveAllDrawingsInSession(c.allDrawings);
    std::vector<int> before;
    // The journal keeps the records of earlier cases, so the counts before the build are noted and
    // only the growth is compared.
    for (const std::string& search : all) before.push_back(searched(search));
    long rc = -9;
    RQ3CAAVekWorkSpace* ws = build(b.document(c.spec), rc, 0, c.compCatalog);
    ASSERT_NE(ws, nullptr) << systemLog();
    EXPECT_EQ(rc, 0);
    // For the drawing in command 9, searchForDWGLinks must grow by 1 and the other five by 0. The
    // test for null comes first because a null search must not be compared with a string.
    for (size_t i = 0; i < all.size(); ++i)
      EXPECT_EQ(searched(all[i]) - before[i], c.search && all[i] == c.search ? 1 : 0) << all[i];
    // The sequences the searches ran in are over.
    unsigned char drawLinks = 1;
    // Preset to 1, so the false below has to be written by the session.
    session()->getDrawLinksSequence(drawLinks);
    EXPECT_FALSE(drawLinks);
  }
}

// The first drawing gets the full build and the second the light one under the same settings, so
// the differences come from the light flag alone.
TEST_F(RQ3CAAVekNonAssemblyTest, TheSheetsOfADrawingAndTheLightBuild) {
  catmodel::SessionBuilder b(cad());
  auto& drawing = changed(b.document("Plan.CATDrawing"));
  drawing.sheet("Sheet.1");
  drawing.sheet("Sheet.1");
  drawing.sheet("Sheet.2");
  auto& other = changed(b.document("Other.CATDrawing"));
  other.sheet("Front");
  other.sheet("Side");
  b.build();
  // This makes a save search the links of drawings. It stays on for the light build as well, which
  // shows that the light flag suppresses a search that would otherwise run.
  PROCManager::getInstance()->setToSaveAllDrawingsInSession(true);

  // Two sheets of one name: the second gets a number; each has its file.
  long rc = -9;
  RQ3CAAVekWorkSpace* ws = build(b.document(drawing), rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(ws, nullptr);
  RQ3CAAVekDocument* document = documentOf(ws);
  EXPECT_EQ(numberOf(document, "nbSheets"), 3);
  // The second Sheet.1 becomes Sheet.1_1, while Sheet.2 keeps its name. The sheet files carry the
  // changed names, so the three files stay distinct.
  EXPECT_EQ(sheetNames(document), (std::vector<std::string>{"Sheet.1", "Sheet.1_1", "Sheet.2"}));
  EXPECT_EQ(sheetFiles(document), (std::vector<std::string>{"Sheet.1", "Sheet.1_1", "Sheet.2"}));
  EXPECT_TRUE(document->isDrawingWithSameSheetNames());
  EXPECT_EQ(searched("searchForDWGLinkedDoc"), 1);

  // The light build: item, document and file, the sheets counted, no sheet
  // files, no search, nothing told.
  RQ3CAAVekWorkSpace* light = build(b.document(other), rc, 1);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(light, nullptr);
  ASSERT_NE(fileOf(light), nullptr);
  EXPECT_EQ(numberOf(documentOf(light), "nbSheets"), 2);
  EXPECT_EQ(text(documentOf(light)->getDWActiveSheet()), "Front");
  EXPECT_EQ(sheetFiles(documentOf(light)), std::vector<std::string>{});
  // Still the 1 from the first drawing: the count is a total, and the light build added nothing.
  EXPECT_EQ(searched("searchForDWGLinkedDoc"), 1);
  // The first drawing's search told that it has no linked documents.
  EXPECT_EQ(progressSteps(2), (std::vector<std::string>{"0,0,0,1", "0,303,0,1"}));
}

TEST_F(RQ3CAAVekNonAssemblyTest, TheSessionsItemIsReusedAndASecondaryPartRefusedToACatalog) {
  catmodel::SessionBuilder b(cad());
  auto& part = changed(b.part("Bracket.CATPart"));
  auto& secondary = changed(b.part("Insert.CATPart"));
  b.build();
  const std::string path = part.storageName();

  // The document is in the session with its item already (a part met in an
  // assembly): the work space takes both and makes none.
  auto* item = new RQ3CAAVekItem;
  item->setFrameWorkParameters(path.c_str(), "Bracket", CATListValCATUnicodeString(), 0,
                               CATListValCATUnicodeString());
  // The item is registered before its document is made from it, and the document is then
  // registered in its turn. Both must be in the session before the build, since that is where the
  // work space is to find them.
  session()->addSessionItem(item);
  RQ3CAAVekDocument* known = nullptr;
  CATUnicodeString full = path.c_str(), directory;
  item->createDefaultDocument(1, full, b.document(part), CATListValCATUnicodeString(),
                              CATListValCATUnicodeString(), known, 0, directory);
  ASSERT_NE(known, nullptr);
  session()->addSessionDocument(known);
  // Counted after the known document was added, so an equal number after the build proves that no
  // second document was registered.
  const int documents = session()->getDocumentCount();
  long rc = -9;
  RQ3CAAVekWorkSpace* ws = build(b.document(part), rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(itemOf(ws), item);
  EXPECT_EQ(documentOf(ws), known);
  // The part counts as changed here too, yet the status is -1, where a changed document that gets
  // a new item and document ends with 1.
  EXPECT_EQ(statusOf(ws), -1);
  EXPECT_EQ(session()->getDocumentCount(), documents);

  // A secondary part's document has no item: asked for as a catalog
  // component, it is refused.
  auto* sp = new RQ3CAAVekDocument;
  sp->set_UID(secondary.storageName().c_str());
  sp->addBooleanProperty("IsSecondary", 1);
  session()->addSessionDocument(sp);
  EXPECT_EQ(build(b.document(secondary), rc, 0, 1), nullptr);
  // rc still held 0 from the build before, so E_FAIL comes from this refusal.
  EXPECT_EQ(rc, E_FAIL);
  EXPECT_EQ(shown("The secondary part " + secondary.storageName() + " already belongs to another document."),
            1);
}

TEST_F(RQ3CAAVekNonAssemblyTest, IgnoredAndReferenceDocumentsAreOnlyMarked) {
  // The prefix is set before the build and matches the start of the file name REF_Bracket.CATPart.
  // The result is a success with a work space that is flagged but has no item and reports no
  // progress.
  ENVManagerTestPeer::text("CATIA_reference_prefix", "REF_");
  catmodel::SessionBuilder b(cad());
  auto& reference = changed(b.part("REF_Bracket.CATPart"));
  b.build();
  long rc = -9;
  RQ3CAAVekWorkSpace* ws = build(b.document(reference), rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(ws, nullptr);
  unsigned char ear = 0;
  ws->isAnEAR(ear);
  EXPECT_TRUE(ear);
  EXPECT_EQ(itemOf(ws), nullptr);
  EXPECT_EQ(progressSteps(), std::vector<std::string>{});
}

TEST_F(RQ3CAAVekNonAssemblyTest, ACancelInTheProgressWindowEndsTheBuild) {
  catmodel::SessionBuilder b(cad());
  auto& part = changed(b.part("Bracket.CATPart"));
  b.build();
  // The cancel is armed before the build, so it is met when the build reports its progress. The
  // build then returns no work space, sets the stop flag of the process and leaves a result for
  // the caller in the temp directory.
  cancelInProgressWindow();
  long rc = -9;
  EXPECT_EQ(build(b.document(part), rc), nullptr);
  EXPECT_EQ(rc, E_FAIL);
  EXPECT_EQ(shown("The process was cancelled."), 1);
  EXPECT_TRUE(PROCManager::getInstance()->get_stop_process());
  // The marker is exactly 12 characters long, so only the start of the file is compared and
  // whatever follows it is ignored.
  EXPECT_EQ(rq3test::readFile(win::hostPath(text(ENVManager::getInstance()->getTempDirectory()) + "results"))
                .substr(0, 12),
            ":user_cancel");
  // A changed part normally runs this step once in a save. Zero shows that the build ended before
  // reaching it.
  EXPECT_EQ(searched("createMissingMML"), 0);

  // Without a document there is nothing to build.
  EXPECT_EQ(build(nullptr, rc), nullptr);
  EXPECT_EQ(rc, E_FAIL);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekWorkSpace::createNonAssemblyWorkSpace", 2001,
                                      "Null input : ip_catdocument")),
            1);
}

TEST_F(RQ3CAAVekNonAssemblyTest, ADummyPartIsBuiltFromItsFileNameAlone) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  b.build();
  // The empty path gives the root product. The work space merely holds it; no CATIA document is
  // opened for the dummy file, whose path is passed as plain text.
  CATIProduct* product = catmodel::findProduct(b.document(top), "");
  struct Case {
    const char* file;
    unsigned char foreign;
  } cases[] = {{"Dummy.CATPart", 0}, {"Scan.stp", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = at(c.file);
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_EQ(session()->createNonAssemblyWorkSpaceForDummyPart(path.c_str(), product, c.foreign, ws), 0)
        << systemLog();
    ASSERT_NE(ws, nullptr);
    CATIProduct* held = nullptr;
    ws->get_ActiveProduct(held);
    EXPECT_EQ(held, product);
    // An impossible non-null address, never dereferenced. Reading null afterwards proves that the
    // getter wrote the answer, which a pointer preset to null could not show.
    CATDocument* none = reinterpret_cast<CATDocument*>(1);
    ws->get_ActiveDocument(none);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(ws->isCurrentWorkspace());
    EXPECT_EQ(textOf(ws, "fullPathName"), path);
    RQ3CAAVekItem* item = itemOf(ws);
    RQ3CAAVekDocument* document = documentOf(ws);
    RQ3CAAVekFile* file = fileOf(ws);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(file, nullptr);
    CATDocument* bound = reinterpret_cast<CATDocument*>(1);
    document->getCATIADocument(bound);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(textOf(document, "fullPathName"), path);
    EXPECT_EQ(textOf(file, "fullPathName"), path);
    EXPECT_EQ(session()->getDocument(document->get_UID()), document);
    EXPECT_EQ(flagOf(ws, "IsForeignFile"), c.foreign != 0);
    EXPECT_EQ(textOf(ws, "Type"), c.foreign ? "COMP" : "");
  }
  EXPECT_EQ(progressSteps(), std::vector<std::string>{});
}

// The load type in the side file decides between the two kinds: LFC gives a foreign file of type
// COMP, consultCgr a cache component of type Cgr. A document without a side file is treated as a
// foreign file with status 3.
TEST_F(RQ3CAAVekNonAssemblyTest, AForeignFileOrACacheComponentByItsLoadType) {
  catmodel::SessionBuilder b(cad());
  auto& top = b.product("Top.CATProduct");
  auto& part = b.part("Housing.CATPart");
  part.root().attributes().parameterSet("Parameters.1").publish("Mass", "Real", "2.5");
  top.instance(part, "Housing.1");
  auto& scan = changed(b.document("Scan.model"), "<LoadType>\nLFC\n");
  auto& light = changed(b.document("Light.model"), "<LoadType>\nconsultCgr\n");
  auto& fresh = b.document("Fresh.model");
  b.build();
  // The instance in the product tree that the foreign file stands for.
  CATIProduct* product = catmodel::findProduct(b.document(top), "Housing.1");
  ASSERT_NE(product, nullptr);
  struct Case {
    catmodel::DocumentSpec& spec;
    bool cache;
    int status;
  } cases[] = {{scan, false, 1}, {light, true, 1}, {fresh, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec.fileName());
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_EQ(session()->createNonAssemblyWorkSpaceForForeignFile(b.document(c.spec), product, ws), 0)
        << systemLog();
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(textOf(ws, "fullPathName"), c.spec.storageName());
    EXPECT_EQ(flagOf(ws, "IsCacheComponent"), c.cache);
    EXPECT_EQ(flagOf(ws, "IsForeignFile"), !c.cache);
    EXPECT_EQ(textOf(ws, "Type"), c.cache ? "Cgr" : "COMP");
    EXPECT_EQ(statusOf(ws), c.status);
    // Only status 1 counts as a modification for the parents; the document without a side file has
    // status 3 and leaves the flag unset.
    EXPECT_EQ(flagOf(ws, "modified_children"), c.status == 1);
    RQ3CAAVekDocument* document = documentOf(ws);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(fileOf(ws), nullptr);
    EXPECT_EQ(textOf(document, "IsAForeignFile"), "FF");
    // The item is named by the product, with the file's extension.
    ASSERT_NE(itemOf(ws), nullptr);
    // The name comes from the product Housing.1 and not from the file: Scan.model, Light.model and
    // Fresh.model all give Housing_model.
    EXPECT_EQ(text(itemOf(ws)->get_UID()), "Housing_model");
  }
  // One design table search for each of the three builds, the cache component included.
  EXPECT_EQ(searched("searchForDesignTable"), 3);

  RQ3CAAVekWorkSpace* ws = nullptr;
  // The document is valid here, so the missing product alone is enough for the refusal. The log
  // entry names both inputs because they share one message.
  EXPECT_EQ(session()->createNonAssemblyWorkSpaceForForeignFile(b.document(scan), nullptr, ws), E_FAIL);
  EXPECT_EQ(ws, nullptr);
  EXPECT_EQ(count(systemLog(), record("RQ3CAAVekWorkSpace::createNonAssemblyWorkSpaceForForeignFile", 2001,
                                      "Null input : ip_catdocument / ipi_catiproduct")),
            1);
}

}  // namespace
