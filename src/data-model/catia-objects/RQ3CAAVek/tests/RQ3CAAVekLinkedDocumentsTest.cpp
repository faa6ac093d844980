// The documents a save's documents point at, found by the searches of the
// work-space builders on builder-made documents with side files: the
// relations and work spaces made, and the description file that results.
#include <gtest/gtest.h>
#include <utime.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CATIADocumentBytes.h"
#include "CATICkeSheet.h"
#include "CATIDesignTable.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekLinkedDocumentsWorld.h"
#include "TYPVectorPRQ3CAAVekForm.h"

namespace {

const char kYes = 3, kNo = 4;

// A case of a search whose result follows the answer to the question about
// linked documents, with the golden file of its description.
struct AnswerCase {
  const char* what;
  int answer;
  const char* golden;
};

class RQ3CAAVekLinkedDocumentsTest : public RQ3CAAVekLinkedDocumentsWorld {
 protected:
  // A new model and question for the next case of a save.
  static void startSaveCase() {
    VekSession::removeInstance();
    catdialog::reset();
    saveCommand(5);
  }
};

const std::string kQuestion = "Save the linked documents too?";

// ---------------------------------------------------------------- drawings

// Plan.CATDrawing: sheet Front shows Bracket.CATPart, sheet Side a part whose
// file is gone (its side file still lists it); a second drawing shows Bracket
// too. The question is asked once, its answer makes the part's work space
// visible or not.
TEST_F(RQ3CAAVekLinkedDocumentsTest, ADrawingLinksThePartsItsSheetsShowAndRecordsTheMissingOne) {
  const AnswerCase cases[] = {{"linked documents saved", kYes, "drawing-links-saved.xml"},
                              {"linked documents not saved", kNo, "drawing-links-not-saved.xml"}};
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    startSaveCase();
    catmodel::SessionBuilder b(cad());
    auto& bracket = changed(b.part("Bracket.CATPart"));
    auto& plan = changed(b.document("Plan.CATDrawing"), "<LinkedDocs>\nGone.CATPart\n</LinkedDocs>\n");
    plan.sheet("Front").view("Front view").shows(bracket);
    plan.sheet("Side").view("Side view").shows(at("Gone.CATPart"));
    auto& detail = changed(b.document("Detail.CATDrawing"));
    detail.sheet("Sheet.1").view("Iso").shows(bracket);
    b.open(plan).open(detail).build();
    catdialog::queueNotifyAnswer(c.answer);

    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_NO_FATAL_FAILURE(built(b, plan, ws));
    RQ3CAAVekWorkSpace* part = workSpaceOf(at("Bracket.CATPart"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(visible(part), c.answer == kYes);
    EXPECT_EQ(secondaries(documentOf(ws), "COR_CATIAV5_DWGLINK"),
              std::vector<std::string>{text(itemOf(part)->get_UID())});
    EXPECT_TRUE(documentOf(part)->isPointedDocOfActiveSheet());
    EXPECT_EQ(missingLinks(documentOf(ws)), std::vector<std::string>{"Gone.CATPart=DWGLink"});
    EXPECT_EQ(dynamicList(11201),
              std::vector<std::string>{"Linked documents of Plan.CATDrawing are missing."});
    // Written before the other drawing is built: each build makes its document
    // the current work space, and a description has only one.
    expectSavedDescription(c.golden);

    // The other drawing's search takes the same answer, unasked.
    long rc = -9;
    RQ3CAAVekWorkSpace* other = build(b, detail, rc);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(secondaries(documentOf(other), "COR_CATIAV5_DWGLINK"),
              std::vector<std::string>{text(itemOf(part)->get_UID())});
    EXPECT_EQ(shown(kQuestion), 1);
  }
}

// The drawing's side file names a part on a network share: recorded as a link
// of the drawing, never looked for, and not told as a missing document.
TEST_F(RQ3CAAVekLinkedDocumentsTest, AShareThatTheSideFileNamesIsRecordedAsALink) {
  startSaveCase();
  catmodel::SessionBuilder b(cad());
  auto& bracket = changed(b.part("Bracket.CATPart"));
  auto& plan = changed(b.document("Plan.CATDrawing"),
                       "<LinkedDocs>\n\\\\server\\share\\Remote.CATPart\n</LinkedDocs>\n");
  plan.sheet("Front").view("Front view").shows(bracket);
  b.open(plan).build();
  catdialog::queueNotifyAnswer(kYes);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_NO_FATAL_FAILURE(built(b, plan, ws));
  EXPECT_EQ(missingLinks(documentOf(ws)), std::vector<std::string>{"Remote.CATPart=DWGLink"});
  EXPECT_TRUE(dynamicList(11201).empty());
  EXPECT_EQ(count(xmlJournal(), "Found 1 links on Drawing"), 1) << xmlJournal();
}

// ---------------------------------------------------------------- processes and analyses

TEST_F(RQ3CAAVekLinkedDocumentsTest, AProcessLinksTheProductItsOperationsUse) {
  saveCommand(5);
  catmodel::SessionBuilder b(cad());
  auto& bolt = changed(b.part("Bolt.CATPart"));
  auto& engine = changed(b.product("Engine.CATProduct"));
  engine.instance(bolt, "Bolt.1");
  auto& process = changed(b.document("Assembly.CATProcess"));
  process.process("Assembly process");
  process.instance(engine, "Engine.1");
  b.open(process).build();
  catdialog::queueNotifyAnswer(kYes);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_NO_FATAL_FAILURE(built(b, process, ws));
  RQ3CAAVekWorkSpace* product = workSpaceOf(at("Engine.CATProduct"));
  ASSERT_NE(product, nullptr);
  EXPECT_TRUE(visible(product));
  EXPECT_EQ(secondaries(documentOf(ws), "CATIA_MFGLink_type"),
            std::vector<std::string>{text(itemOf(product)->get_UID())});
  expectSavedDescription("process-links.xml");
}

TEST_F(RQ3CAAVekLinkedDocumentsTest, AnAnalysisKeepsItsResultAndComputationFiles) {
  saveCommand(5);
  catmodel::SessionBuilder b(cad());
  auto& bracket = changed(b.part("Bracket.CATPart"));
  auto& results = b.document("Stress.CATAnalysisResults");
  auto& computations = b.document("Stress.CATAnalysisComputations");
  auto& analysis = changed(b.document("Stress.CATAnalysis"));
  analysis.analysisLink("Mesh part", bracket);
  analysis.analysisLink("Results", results);
  analysis.analysisLink("Computations", computations);
  b.open(analysis).build();
  catdialog::queueNotifyAnswer(kYes);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_NO_FATAL_FAILURE(built(b, analysis, ws));
  RQ3CAAVekWorkSpace* part = workSpaceOf(at("Bracket.CATPart"));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(secondaries(documentOf(ws), "CATIA_analysis_Link_type"),
            std::vector<std::string>{text(itemOf(part)->get_UID())});
  EXPECT_EQ(pairsOf(ws->getDynamicProperty("AnalysisResult")),
            std::vector<std::string>{at("Stress.CATAnalysisResults") + "=Results"});
  EXPECT_EQ(pairsOf(ws->getDynamicProperty("AnalysisComputation")),
            std::vector<std::string>{at("Stress.CATAnalysisComputations") + "=Computations"});
  // Neither file gets a work space.
  EXPECT_EQ(workSpaceOf(at("Stress.CATAnalysisResults")), nullptr);
  expectSavedDescription("analysis-links.xml");
}

// ---------------------------------------------------------------- multi-model links

std::string win(const std::string& path) { return docbytes::windowsPath(path); }

// Bracket.CATPart uses Support.CATPart's geometry through its publication P1
// and directly; it also names a part on a network share and one whose file
// is no document.
TEST_F(RQ3CAAVekLinkedDocumentsTest, APartWithTwoMultiModelLinksToOneDocument) {
  saveCommand(5);
  ENVManagerTestPeer::text("CATIA_search_external_ref_links_on_save", "TRUE");
  const std::string remote = "\\\\server\\share\\Remote.CATPart";
  catmodel::SessionBuilder b(cad());
  auto& bracket = changed(b.part("Bracket.CATPart"));
  bracket.hostBytes(docbytes::Document::part(19)
                        .storedAs(win(at("Bracket.CATPart")))
                        .multiModelLink(win(at("Support.CATPart")), "P1", docbytes::linkTag(1))
                        .multiModelLink(win(at("Support.CATPart")), "", docbytes::linkTag(2))
                        .multiModelLink(remote, "P2", docbytes::linkTag(3))
                        .multiModelLink(win(at("Broken.CATPart")), "", docbytes::linkTag(4))
                        .bytes());
  auto& support = changed(b.part("Support.CATPart"));
  support.hostBytes(
      docbytes::Document::part(19).holdsTag(docbytes::linkTag(1)).holdsTag(docbytes::linkTag(2)).bytes());
  b.file("Broken.CATPart", "not a document");
  b.open(bracket).build();
  catdialog::queueNotifyAnswer(kYes);
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_NO_FATAL_FAILURE(built(b, bracket, ws));
  RQ3CAAVekDocument* pointing = documentOf(ws);
  const std::string supportPath = win(at("Support.CATPart"));
  // The pointed part's item, its publication P1 and the part itself.
  RQ3CAAVekWorkSpace* pointed = workSpaceOf(supportPath);
  ASSERT_NE(pointed, nullptr);
  EXPECT_TRUE(visible(pointed));
  EXPECT_EQ(linkedUids(pointing, &RQ3CAAVekDocument::getMMLItems), std::vector<std::string>{"Support"});
  EXPECT_EQ(linkedUids(pointing, &RQ3CAAVekDocument::getMMLForms), std::vector<std::string>{"P1"});
  EXPECT_EQ(linkedUids(pointing, &RQ3CAAVekDocument::getMMLDocuments), std::vector<std::string>{supportPath});
  // The share's part is recorded, never opened nor looked for.
  EXPECT_EQ(missingLinks(pointing), std::vector<std::string>{"\\\\server\\share\\Remote.CATPart=MML"});
  for (const catmodel::Event& e : catmodel::events("open"))
    EXPECT_EQ(e.document.find("server"), std::string::npos);
  EXPECT_EQ(count(xmlJournal(), "existance for \\\\server"), 0);
  // The file that opens as no document is put before the user.
  EXPECT_EQ(dynamicList(11207),
            (std::vector<std::string>{"Linked documents of " + win(at("Broken.CATPart")) + " are missing.",
                                      "Save the missing documents' links?", "The links are kept anyway."}));
  EXPECT_EQ(shown(kQuestion), 1);
  expectSavedDescription("mml-links.xml");
}

// Top.CATProduct holds Bracket.1 and Support.1; Bracket's side file records
// that Bracket takes geometry from Support in Top's context. Whether Support
// is met before or after Bracket, the relation is made once, by full path.
TEST_F(RQ3CAAVekLinkedDocumentsTest, AnAssemblyContextLinkOfTheSideFileIsFoundAgain) {
  struct Case {
    const char* what;
    bool supportFirst, bracketChanged;
  } cases[] = {{"the pointed part met after the pointing one", false, true},
               {"the pointed part met before, the pointing one unchanged", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VekSession::removeInstance();
    saveCommand(5);
    catmodel::SessionBuilder b(cad());
    const std::string linked = "<LinkedDocs>\nMMLAssy:Support.CATPart\n</LinkedDocs>\n";
    auto& bracket = b.part("Bracket.CATPart");
    c.bracketChanged ? changed(bracket, linked) : unchanged(bracket, linked);
    auto& support = changed(b.part("Support.CATPart"));
    auto& top = changed(b.product("Top.CATProduct"));
    if (c.supportFirst) top.instance(support, "Support.1");
    top.instance(bracket, "Bracket.1");
    if (!c.supportFirst) top.instance(support, "Support.1");
    b.open(top).build();
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_NO_FATAL_FAILURE(built(b, top, ws, true));
    RQ3CAAVekDocument* pointing = sessionDocument(at("Bracket.CATPart"));
    ASSERT_NE(pointing, nullptr);
    EXPECT_EQ(linkedUids(pointing, &RQ3CAAVekDocument::getMMLAssyItems), std::vector<std::string>{"Support"});
    EXPECT_TRUE(missingLinks(pointing).empty());
    if (!c.supportFirst) {
      expectSavedDescription("mmlassy-links.xml");
    }
  }
}

// The structure walk searches the parts it meets: Top holds Bracket.1,
// whose file names Support through publication P1, and Support.1.
TEST_F(RQ3CAAVekLinkedDocumentsTest, TheWalkLinksWhatAnAssemblysPartPointsAt) {
  saveCommand(5);
  ENVManagerTestPeer::text("CATIA_search_external_ref_links_on_save", "TRUE");
  catmodel::SessionBuilder b(cad());
  auto& bracket = changed(b.part("Bracket.CATPart"));
  bracket.hostBytes(docbytes::Document::part(19)
                        .storedAs(win(at("Bracket.CATPart")))
                        .multiModelLink(win(at("Support.CATPart")), "P1", docbytes::linkTag(1))
                        .bytes());
  auto& support = unchanged(b.part("Support.CATPart"));
  support.hostBytes(docbytes::Document::part(19).holdsTag(docbytes::linkTag(1)).bytes());
  auto& top = changed(b.product("Top.CATProduct"));
  top.instance(bracket, "Bracket.1");
  top.instance(support, "Support.1");
  b.open(top).build();
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_NO_FATAL_FAILURE(built(b, top, ws, true));
  RQ3CAAVekDocument* pointing = sessionDocument(at("Bracket.CATPart"));
  ASSERT_NE(pointing, nullptr);
  EXPECT_EQ(linkedUids(pointing, &RQ3CAAVekDocument::getMMLItems), std::vector<std::string>{"Support"});
  EXPECT_EQ(linkedUids(pointing, &RQ3CAAVekDocument::getMMLForms), std::vector<std::string>{"P1"});
  EXPECT_EQ(count(xmlJournal(), "<function id=\"RQ3CAAVekWorkSpace::searchForMML\">"), 2);
  // Neither part is new: the save does not ask about linked documents.
  EXPECT_EQ(shown(kQuestion), 0);
}

// A save of every drawing of the session: D0 and D1 each have a sheet "S"
// showing two parts of their own. Each drawing links its parts, and the
// model goes without touching a sheet twice.
TEST_F(RQ3CAAVekLinkedDocumentsTest, DrawingsWhoseSheetsShareANameEachLinkTheirParts) {
  saveCommand(5);
  PROCManager::getInstance()->setToSaveAllDrawingsInSession(true);
  catmodel::SessionBuilder b(cad());
  std::vector<catmodel::DocumentSpec*> parts;
  for (int i = 0; i < 4; ++i) parts.push_back(&unchanged(b.part("P" + std::to_string(i) + ".CATPart")));
  auto& d0 = changed(b.document("D0.CATDrawing"));
  auto& d1 = changed(b.document("D1.CATDrawing"));
  for (int i = 0; i < 4; ++i) (i < 2 ? d0 : d1).sheet("S").view("V" + std::to_string(i)).shows(*parts[i]);
  b.open(d0).open(d1).build();
  session()->setSaveLinkQuestion(1);
  session()->setSaveLinkAnswer(1);
  int first = 0;
  for (catmodel::DocumentSpec* d : {&d0, &d1}) {
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_EQ(session()->createNonAssemblyWorkSpace(b.document(*d), ws, 0, 0, CATListValCATUnicodeString()),
              0);
    ASSERT_NE(ws, nullptr);
    std::vector<std::string> shown;
    for (int i = first; i < first + 2; ++i)
      shown.push_back(text(itemOf(workSpaceOf(at("P" + std::to_string(i) + ".CATPart")))->get_UID()));
    EXPECT_EQ(secondaries(documentOf(ws), "COR_CATIAV5_DWGLINK"), shown);
    first += 2;
  }
  VekSession::removeInstance();
}

// ---------------------------------------------------------------- flattening

// Flat.CATProduct was flattened from Source.CATProduct, which is not loaded.
TEST_F(RQ3CAAVekLinkedDocumentsTest, AFlattenedProductsSourceGetsAWorkSpaceAsTheAnswerSays) {
  const AnswerCase cases[] = {{"linked documents saved: the source is opened", kYes, "flattening-saved.xml"},
                              {"not saved: an empty work space", kNo, "flattening-not-saved.xml"}};
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    startSaveCase();
    ENVManagerTestPeer::text("CATIA_search_flattening_links_on_save", "TRUE");
    catmodel::SessionBuilder b(cad());
    auto& source = b.product("Source.CATProduct");
    source.root().attributes().attribute("_Elec_Type", "Harness");
    source.instance(b.part("Wire.CATPart"), "Wire.1");
    source.lastWritten(kDelivered)
        .sideFile(sideFile(
            kDelivered, "<ItemRevUID>\nIR-SOURCE\n</ItemRevUID>\n<DatasetUID>\nDS-SOURCE\n</DatasetUID>\n"));
    auto& flat = changed(b.product("Flat.CATProduct"));
    flat.root().attributes().attribute("_Elec_Type", "Flattened");
    flat.flattenedFrom(source);
    b.open(flat).build();
    ASSERT_EQ(catmodel::findDocument(source.storageName()), nullptr);
    catdialog::queueNotifyAnswer(c.answer);
    RQ3CAAVekWorkSpace* ws = nullptr;
    ASSERT_NO_FATAL_FAILURE(built(b, flat, ws, true));
    RQ3CAAVekWorkSpace* made = workSpaceOf(at("Source.CATProduct"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(visible(made), c.answer == kYes);
    RQ3CAAVekItem* item = itemOf(made);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(linkedUids(documentOf(ws), &RQ3CAAVekDocument::getFlatteningItems),
              std::vector<std::string>{text(item->get_UID())});
    EXPECT_EQ(catmodel::findDocument(source.storageName()) != nullptr, c.answer == kYes);
    CATUnicodeString revision;
    item->getItemRevUID(revision);
    EXPECT_EQ(text(revision), "IR-SOURCE");
    if (c.answer == kNo) {
      EXPECT_EQ(textOf(documentOf(made), "DST_UID"), "DS-SOURCE");
    }
    expectSavedDescription(c.golden);
  }
}

// ---------------------------------------------------------------- catalogs

// Fasteners.catalog describes a part, a text file, a part gone from the disk
// (its side file still lists it) and a chapter of Nuts.catalog, which
// describes a nut and points back at Fasteners' root chapter.
TEST_F(RQ3CAAVekLinkedDocumentsTest, ACatalogThatPointsBackIsSearchedOnce) {
  saveCommand(6);
  catmodel::SessionBuilder b(cad());
  auto& screw = changed(b.part("Screw.CATPart"));
  auto& nut = changed(b.part("Nut.CATPart"));
  b.file("Readme.txt", "Fasteners of the range.\n");
  auto& fasteners = changed(b.document("Fasteners.catalog"), "<LinkedDocs>\nGone.CATPart\n</LinkedDocs>\n");
  auto& nuts = changed(b.document("Nuts.catalog"));
  auto& root = fasteners.chapter("Fasteners");
  auto& nutChapter = nuts.chapter("Nuts");
  root.describes("Screw", screw).describes("Readme", at("Readme.txt")).describesChapter("Nuts", nutChapter);
  nutChapter.describes("Nut", nut).describesChapter("All fasteners", root);
  b.open(fasteners).build();
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_NO_FATAL_FAILURE(built(b, fasteners, ws));
  EXPECT_EQ(count(xmlJournal(), "<function id=\"RQ3CAAVekWorkSpace::searchForCatalogLink\">"), 2);
  EXPECT_EQ(count(xmlJournal(), "Cyclic link found : link between " + at("Nuts.catalog") + " and " +
                                    at("Fasteners.catalog") + " will be ignored"),
            1);
  RQ3CAAVekWorkSpace* nutsWs = workSpaceOf(at("Nuts.catalog"));
  ASSERT_NE(nutsWs, nullptr);
  for (RQ3CAAVekWorkSpace* component :
       {workSpaceOf(at("Screw.CATPart")), nutsWs, workSpaceOf(at("Nut.CATPart"))}) {
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(flagOf(component, "IsCompCatalog"));
    EXPECT_TRUE(visible(component));
  }
  // The side file's entry stays a catalog item of Fasteners; the chapter
  // pointing back is not an item of Nuts.
  EXPECT_EQ(linkedUids(documentOf(ws), &RQ3CAAVekDocument::getCatalogItems),
            (std::vector<std::string>{"Screw", "Readme_txt", "Nuts_catalog", "Gone"}));
  EXPECT_EQ(linkedUids(documentOf(nutsWs), &RQ3CAAVekDocument::getCatalogItems),
            std::vector<std::string>{"Nut"});
  expectSavedDescription("catalog-links.xml");
}

// ---------------------------------------------------------------- design tables

// Bracket.CATPart takes configuration 2 of the first sheet of
// tables/Sizes_A.xls, a workbook whose first sheet holds configurations 1x
// and 2y and whose second sheet holds 3z. What the table's document records
// depends on the workbook's own side file and on whether the workbook
// changed since it was delivered.
struct DesignTableCase {
  const char* what;
  const char* sideFile;  // the workbook's side file after its header; null: none
  long long written;     // when the workbook was last written
  bool unreadable;       // its sheets cannot be read
  const char* partNumber;
  std::vector<std::string> sheets, configurations, checksums;
  const char* journal;
};
// A case is named by what it is.
void PrintTo(const DesignTableCase& c, std::ostream* out) { *out << c.what; }

const char kSide1x[] = "38684612f0c6bb6dfa16da92f4a6878f";
const char kSide2y[] = "a18e6e402fedc6771e9d049d39d2e3c9";
const char kSide3z[] = "e6cdbdf8135f776cbc6f962f20056c7f";
const char kKnown[] =
    "<DT_Sheets>\n1\n1\n2\n</DT_Sheets>\n<DT_Cfgs>\n1\n2\n1\n</DT_Cfgs>\n"
    "<DT_CfgCksums>\nkept-1x\n\nkept-3z\n</DT_CfgCksums>\n";

class RQ3CAAVekDesignTableDocumentTest : public RQ3CAAVekLinkedDocumentsWorld,
                                         public ::testing::WithParamInterface<DesignTableCase> {
 protected:
  static std::vector<std::string> array(VekComponent* component, const char* name) {
    std::vector<std::string> out;
    TYPVectorCATUnicodeString* values = component->getStringArrayProperty(name);
    for (int i = 0; values && i < values->size(); ++i) out.push_back(text((*values)[i]));
    return out;
  }
};

TEST_P(RQ3CAAVekDesignTableDocumentTest, ATableDocumentRecordsTheConfigurationsThePDMKnows) {
  const DesignTableCase& c = GetParam();
  saveCommand(5);
  catmodel::SessionBuilder b(cad());
  auto& bracket = changed(b.part("Bracket.CATPart"));
  bracket.partFeature().publish("A", "Integer", "0");
  bracket.partFeature().publish("B", "String", "");
  const std::string sizes = b.workbook("tables/Sizes_A.xls", {{"One", {{"A", "B"}, {"1", "x"}, {"2", "y"}}},
                                                              {"Two", {{"A", "B"}, {"3", "z"}}}});
  bracket.table("Sizes", sizes).drives("A", "A").drives("B", "B").configuration(2);
  if (c.sideFile) b.file("tables/Sizes_A.xls.dat", sideFile(kDelivered, c.sideFile));
  b.open(bracket).build();
  struct utimbuf times;
  times.actime = times.modtime = static_cast<time_t>(c.written);
  ASSERT_EQ(utime(sizes.c_str(), &times), 0);
  if (c.unreadable) {
    CATICkeSheet* sheet = nullptr;
    CATIDesignTable_var table(CATBaseUnknown_var(catmodel::findDesignTable(b.document(bracket), "Sizes")));
    ASSERT_EQ(table->GetSheet(sheet), S_OK);
    catmodel::refuseInterface(sheet, "CATICkeOleSheet");
    sheet->Release();
  }
  RQ3CAAVekWorkSpace* ws = nullptr;
  ASSERT_NO_FATAL_FAILURE(built(b, bracket, ws));
  EXPECT_EQ(count(xmlJournal(), c.journal), 1);
  RQ3CAAVekDocument* table = sessionDocument(sizes);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->getType(), DOCUMENT_TYPE_DESIGNTABLE);
  EXPECT_EQ(array(table, "Sheet"), c.sheets);
  EXPECT_EQ(array(table, "Cfg"), c.configurations);
  EXPECT_EQ(array(table, "CheckSum"), c.checksums);
  RQ3CAAVekItem* item = nullptr;
  table->getDefaultItem(item);
  ASSERT_NE(item, nullptr);
  CATUnicodeString partNumber;
  item->getItemPartNumber(partNumber);
  EXPECT_EQ(text(partNumber), c.partNumber);
  EXPECT_TRUE(item->getBooleanProperty("IsDesignTable"));
  // The part's relation names the sheet and configuration it uses.
  std::unique_ptr<TYPVectorPVekLink> links(documentOf(ws)->getGRMItemLinks("catdesigntable"));
  ASSERT_TRUE(links && links->size() == 1);
  EXPECT_EQ((*links)[0]->get_Secondary(), table);
  EXPECT_EQ((*links)[0]->getIntegerProperty("Sheet"), 1);
  EXPECT_EQ((*links)[0]->getIntegerProperty("Cfg"), 2);
  // The save's description: the part's element lists the table with the
  // sheet and configuration it uses; the table's own element what it records.
  expectSavedDescription(std::string("design-table-") + c.what + ".xml");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RQ3CAAVekDesignTableDocumentTest,
    ::testing::Values(DesignTableCase{"NoSideFile",
                                      nullptr,
                                      1709635327,
                                      false,
                                      "Sizes_A",
                                      {"1"},
                                      {"2"},
                                      {kSide2y},
                                      " DesignTable sans Infos dans .dat"},
                      DesignTableCase{"SideFileWithoutTableData",
                                      "",
                                      1709635327,
                                      false,
                                      "Sizes",
                                      {"1"},
                                      {"2"},
                                      {kSide2y},
                                      " DesignTable sans Infos dans .dat"},
                      DesignTableCase{"KnownAndAsDelivered",
                                      kKnown,
                                      1709635327,
                                      false,
                                      "Sizes_A",
                                      {"1", "1", "2"},
                                      {"1", "2", "1"},
                                      {"kept-1x", kSide2y, "kept-3z"},
                                      " ERROR - Configuration 2 : checksum cannot be retrieved in .dat file"},
                      DesignTableCase{"KnownButUnreadable",
                                      kKnown,
                                      1709635327,
                                      true,
                                      "Sizes_A",
                                      {"1", "1", "2"},
                                      {"1", "2", "1"},
                                      {"kept-1x", "ERROR", "kept-3z"},
                                      " DesignTable Non modifée avec Infos dans .dat"},
                      DesignTableCase{"KnownAndChangedSince",
                                      kKnown,
                                      1709635327 + 3600,
                                      false,
                                      "Sizes_A",
                                      {"1", "1", "2"},
                                      {"1", "2", "1"},
                                      {kSide1x, kSide2y, kSide3z},
                                      " DesignTable modifée avec Infos dans .dat"}),
    [](const ::testing::TestParamInfo<DesignTableCase>& info) { return std::string(info.param.what); });

}  // namespace
