// The documents a save's documents point at, found by the searches of the
// work-space builders on builder-made documents with side files: the
// relations and work spaces made, and the description file that results.
#include <gtest/gtest.h>
#include <utime.h>

#include <string>
#include <vector>

#include "CATIADocumentBytes.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekLinkedDocumentsWorld.h"
#include "TYPVectorPRQ3CAAVekForm.h"

namespace {

class RQ3CAAVekLinkedDocumentsTest : public RQ3CAAVekLinkedDocumentsWorld {};

const char kYes = 3, kNo = 4;
const std::string kQuestion = "Save the linked documents too?";

// ---------------------------------------------------------------- drawings

// Plan.CATDrawing: sheet Front shows Bracket.CATPart, sheet Side a part whose
// file is gone (its side file still lists it); a second drawing shows Bracket
// too. The question is asked once, its answer makes the part's work space
// visible or not.
TEST_F(RQ3CAAVekLinkedDocumentsTest, ADrawingLinksThePartsItsSheetsShowAndRecordsTheMissingOne) {
  struct Case {
    const char* what;
    int answer;
    const char* golden;
  } cases[] = {{"linked documents saved", kYes, "drawing-links-saved.xml"},
               {"linked documents not saved", kNo, "drawing-links-not-saved.xml"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VekSession::removeInstance();
    catdialog::reset();
    saveCommand(5);
    catmodel::SessionBuilder b(cad());
    auto& bracket = changed(b.part("Bracket.CATPart"));
    auto& plan = changed(b.document("Plan.CATDrawing"), "<LinkedDocs>\nGone.CATPart\n</LinkedDocs>\n");
    plan.sheet("Front").view("Front view").shows(bracket);
    plan.sheet("Side").view("Side view").shows(at("Gone.CATPart"));
    auto& detail = changed(b.document("Detail.CATDrawing"));
    detail.sheet("Sheet.1").view("Iso").shows(bracket);
    b.open(plan).open(detail).build();
    catdialog::queueNotifyAnswer(c.answer);

    long rc = -9;
    RQ3CAAVekWorkSpace* ws = build(b, plan, rc);
    ASSERT_NE(ws, nullptr) << systemLog();
    EXPECT_EQ(rc, 0);
    RQ3CAAVekWorkSpace* part = workSpaceOf(at("Bracket.CATPart"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(visible(part), c.answer == kYes);
    EXPECT_EQ(secondaries(documentOf(ws), "COR_CATIAV5_DWGLINK"),
              std::vector<std::string>{text(itemOf(part)->get_UID())});
    EXPECT_TRUE(documentOf(part)->isPointedDocOfActiveSheet());
    EXPECT_EQ(missingLinks(documentOf(ws)), std::vector<std::string>{"Gone.CATPart=DWGLink"});
    EXPECT_EQ(dynamicList(11201),
              std::vector<std::string>{"Linked documents of Plan.CATDrawing are missing."});

    // The other drawing's search takes the same answer, unasked.
    RQ3CAAVekWorkSpace* other = build(b, detail, rc);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(secondaries(documentOf(other), "COR_CATIAV5_DWGLINK"),
              std::vector<std::string>{text(itemOf(part)->get_UID())});
    EXPECT_EQ(shown(kQuestion), 1);
    PROCManager::getInstance()->setAsPhasePhase1();
    expectGolden(written(), c.golden);
  }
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
  long rc = -9;
  RQ3CAAVekWorkSpace* ws = build(b, process, rc);
  ASSERT_NE(ws, nullptr) << systemLog();
  EXPECT_EQ(rc, 0);
  RQ3CAAVekWorkSpace* product = workSpaceOf(at("Engine.CATProduct"));
  ASSERT_NE(product, nullptr);
  EXPECT_TRUE(visible(product));
  EXPECT_EQ(secondaries(documentOf(ws), "CATIA_MFGLink_type"),
            std::vector<std::string>{text(itemOf(product)->get_UID())});
  PROCManager::getInstance()->setAsPhasePhase1();
  expectGolden(written(), "process-links.xml");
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
  long rc = -9;
  RQ3CAAVekWorkSpace* ws = build(b, analysis, rc);
  ASSERT_NE(ws, nullptr) << systemLog();
  EXPECT_EQ(rc, 0);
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
  PROCManager::getInstance()->setAsPhasePhase1();
  expectGolden(written(), "analysis-links.xml");
}

}  // namespace
