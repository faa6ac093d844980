// The shape search: the selected part exported as STL into the temporary
// directory and the search handed to the companion with the command's lock,
// which the companion keeps; what the checks refuse is told and the lock is
// given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDocument.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CompanionStandIn.h"
#include "RQ3CAACmdShapeSearch.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"

namespace {

// Drives the command from its header name to the requests the companion receives. SetUp builds a
// session with a part, an assembly holding it, an empty sub-product and a drawing; each test opens
// a window, selects paths and starts the command. The outcome is read in three places: the words
// sent to the companion, the STL file and the messages shown. A success shows a lock without an
// unlock, a refusal shows both.
const char* const kDialogs = "RQ3CAAIHMMessageDialog";

class RQ3CAACmdShapeSearchTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdShapeSearchTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11102", "The process is stopped")
        .message(kDialogs, "11542", "The active document is not a part or a product")
        .message(kDialogs, "11543", "A dummy part has no shape")
        .message(kDialogs, "20011", "Select a part")
        .message(kDialogs, "20067", "Select only one object")
        .message(kDialogs, "20068", "The selection is not a part");
  }
  void SetUp() override {
    CommandTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is asked for here
    // before the session is built.
    if (HasFatalFailure()) return;
    answerBusyAndLock();
    catmodel::Inertia in;
    // In cubic metres: 0.02 x 0.02 x 0.02 = 8e-6. The centre, in metres too, lies at x = 0.1,
    // which is 100 mm in the exported file.
    in.volume = 8e-6;  // an edge of 20 mm
    in.centre = {0.1, 0.0, 0.0};
    auto& part = session().part("Bracket.CATPart");
    part.body("PartBody").inertia(in);
    auto& top = session().product("Top.CATProduct");
    top.instance(part, "Bracket.1");
    // A product without a part of its own, for the case where the selection names an assembly.
    top.instance(session().product("Sub.CATProduct"), "Sub.1");
    session().document("Plan.CATDrawing", "CATDrawing").sheet("Sheet.1");
    buildSession();
  }
  std::string stl() const { return install().tempDir() + "/shape_search_tmp.stl"; }
  // The selection in the window: paths of instance names (and a feature of the last one's part).
  void select(CATFrmWindow* window, const std::vector<std::pair<std::string, std::string>>& paths) {
    std::vector<CATPathElement*> selected;
    for (const auto& p : paths) {
      CATPathElement* path = catmodel::pathTo(window->GetEditor()->GetDocument(), p.first, p.second);
      ASSERT_NE(path, nullptr) << p.first;
      selected.push_back(path);
    }
    catframe::userSelects(window->GetEditor(), selected);
    // The references from pathTo are given back once the selection has been made.
    for (CATPathElement* path : selected) path->Release();
  }
  // The words of the companion's requests of this run, busy checks apart.
  std::vector<std::string> words(size_t from = 0) const {
    // The start index counts all requests, busy checks included, so it must come from
    // companion().requests().size() and not from the length of an earlier words() result.
    std::vector<std::string> seen;
    const auto requests = companion().requests();
    for (size_t i = from; i < requests.size(); ++i)
      if (requests[i].channel == companion::Channel::Request && requests[i].word != "IsCorEngFreeCommand" &&
          requests[i].word != "TClassCheckCorEngBusy")
        seen.push_back(requests[i].word);
    return seen;
  }
  std::string param(const std::string& word, const std::string& key) const {
    for (const companion::Request& r : companion().requests())
      if (r.word == word) return r.param(key);
    return "";
  }
  // The search was asked with the lock's identifier, which the companion keeps.
  void expectSearchAskedWithTheLock() {
    // A one-way request: it may arrive after the command's end.
    for (int i = 0; i < 100 && param("ShapeSearchCommand", "process_id").empty(); ++i)
      companion().waitForRequests(companion().requestCount() + 1, 100);
    const std::vector<std::string> asked = words();
    // Comparing the whole list also proves that no unlock was sent up to this point.
    EXPECT_EQ(asked, (std::vector<std::string>{"LockSocketServerCommand", "ShapeSearchCommand"}));
    // Needed before the comparison: param() answers "" for a request that is absent, and two empty
    // identifiers would be equal.
    EXPECT_FALSE(param("LockSocketServerCommand", "process_id").empty());
    EXPECT_EQ(param("ShapeSearchCommand", "process_id"), param("LockSocketServerCommand", "process_id"));
  }
  void expectACubeOfTwentyMillimetres() {
    const std::string text = rq3test::readFile(stl());
    EXPECT_EQ(text.rfind("solid ", 0), 0u) << text;
    EXPECT_NE(text.find("endsolid "), std::string::npos);
    // Opposite corners of the cube in millimetres: the centre (100, 0, 0) plus half an edge, 10,
    // gives (110, 10, 10); minus it gives (90, -10, -10).
    EXPECT_NE(text.find("vertex 1.100000e+02 1.000000e+01 1.000000e+01"), std::string::npos) << text;
    EXPECT_NE(text.find("vertex 9.000000e+01 -1.000000e+01 -1.000000e+01"), std::string::npos) << text;
  }
};

TEST_F(RQ3CAACmdShapeSearchTest, APartInItsOwnWindowIsExportedAndTheSearchKeepsTheLock) {
  CATFrmWindow* window = open("Bracket.CATPart");
  ASSERT_NE(window, nullptr);
  // The empty instance name stands for the root of the window's own document, here the part
  // itself, so the export finds its editor in the current window.
  select(window, {{"", "PartBody"}});
  EXPECT_TRUE(start("Mav2ShapeSearch"));
  expectSearchAskedWithTheLock();
  expectACubeOfTwentyMillimetres();
  EXPECT_TRUE(shown().empty()) << shown().front();
}

TEST_F(RQ3CAACmdShapeSearchTest, APartSelectedInAnAssemblyIsExportedFromAWindowOfItsOwnClosedAfterwards) {
  CATFrmWindow* window = open("Top.CATProduct");
  ASSERT_NE(window, nullptr);
  // The current window shows Top.CATProduct, not the part's file, so the export has to leave it
  // and come back.
  select(window, {{"Bracket.1", "PartBody"}});
  EXPECT_TRUE(start("Mav2ShapeSearch"));
  expectSearchAskedWithTheLock();
  expectACubeOfTwentyMillimetres();
  EXPECT_EQ(CATFrmLayout::GetCurrentLayout()->GetCurrentWindow(), window);
  // The editor opened for the export must be gone, while the assembly's document still holds its
  // instance of the part.
  EXPECT_EQ(catmodel::findDocument(cad() + "/Bracket.CATPart")->GetEditor(), nullptr)
      << "its editor is closed";
  EXPECT_NE(catmodel::findProduct(window->GetEditor()->GetDocument(), "Bracket.1"), nullptr);
}

// Each case stops at a different check: the drawing at the document's type, the empty selection at
// the count of paths, the sub-product at the test for a CATPart file. In the last case both paths
// lead into the same part and are still refused, because paths are counted, not parts.
TEST_F(RQ3CAACmdShapeSearchTest, WhatTheChecksRefuseIsToldNothingIsExportedAndTheLockIsGivenBack) {
  const struct {
    const char* name;
    const char* active;
    std::vector<std::pair<std::string, std::string>> selected;
    const char* told;
  } cases[] = {
      {"a drawing", "Plan.CATDrawing", {}, "The active document is not a part or a product"},
      {"nothing selected", "Top.CATProduct", {}, "The selection is not a part\nSelect a part\n"},
      {"a product", "Top.CATProduct", {{"Sub.1", ""}}, "The selection is not a part\nSelect a part\n"},
      {"two parts",
       "Top.CATProduct",
       {{"Bracket.1", ""}, {"Bracket.1", "PartBody"}},
       "Select only one object\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the messages of the previous case, so that exactly one is expected below.
    catdialog::reset();
    CATFrmWindow* window = open(c.active);
    ASSERT_NE(window, nullptr);
    if (!c.selected.empty()) select(window, c.selected);
    // The companion keeps the requests of all cases; only those after this mark belong to the
    // present one.
    const size_t before = companion().requests().size();
    EXPECT_TRUE(start("Mav2ShapeSearch"));
    // The unlock follows the lock directly, which shows that no search was requested in between.
    EXPECT_EQ(words(before),
              (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0], c.told);
    EXPECT_FALSE(rq3test::fileExists(stl()));
    closeWindows();
  }
}

}  // namespace
