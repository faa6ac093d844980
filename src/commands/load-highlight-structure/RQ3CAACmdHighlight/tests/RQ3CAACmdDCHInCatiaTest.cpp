// The cross-highlight into CATIA, inside a save's run: the companion has written
// "highlight_v01.txt"; what it lists is selected in the CATIA windows and the
// companion is answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCSO.h"
#include "CATDialogStandIn.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATHostStandIn.h"
#include "CATListOfCATFrmWindow.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "HighlightTestWorld.h"
#include "RQ3CAACmdDCHInCatiaFactory.h"
#include "RQ3Installation.h"

namespace {

const long kLock = 1700000000;

std::string block(const std::string& partNumber, const std::string& fileName) {
  return "<selection>\n<partnumber>\n" + partNumber + "\n</partnumber>\n<filename>\n" + fileName +
         "\n</filename>\n</selection>\n";
}

class RQ3CAACmdDCHInCatiaTest : public HighlightTestWorld {
 protected:
  void prepareInstallation(rq3test::Installation& install) override {
    install.message("RQ3CAAIHMMessageDialog", "11539", "No CATIA window is open")
        .message("RQ3CAAIHMMessageDialog", "11199", "The window of %1 cannot be activated");
  }
  void SetUp() override {
    HighlightTestWorld::SetUp();
    topWithBracket();
    session().part("Loose.CATPart");
    session().document("Plan.CATDrawing", "CATDrawing").sheet("Sheet.1");
    startSaveRun(kLock);
    companion().clearRecord();
  }
  // The file as the Save Manager writes it: its context, then the blocks.
  void highlight(const std::string& blocks) {
    rq3test::writeFile(tempFile("highlight_v01.txt"), "<Context>\nSaveManager\n</Context>\n" + blocks);
  }
  // The current selection of the current window, as paths.
  static std::vector<std::string> selected() {
    std::vector<std::string> out;
    CATFrmWindow* window = CATFrmLayout::GetCurrentLayout()->GetCurrentWindow();
    if (!window || !window->GetEditor()) return out;
    CATCSO* cso = window->GetEditor()->GetCSO();
    for (int i = 0; i < cso->GetSize(); ++i) out.push_back(catmodel::describe((*cso)[i]));
    return out;
  }
  static std::string currentFile() {
    CATFrmWindow* window = CATFrmLayout::GetCurrentLayout()->GetCurrentWindow();
    return window ? window->GetBaseName().ConvertToUTF8() : std::string();
  }
  bool answered() {
    return companion().waitForRequests(1, 3000) &&
           companion().words() == std::vector<std::string>{"DCHInCATIADoneAction"};
  }
};

// The windows are tried in order: the first that holds a listed document shows it selected.
TEST_F(RQ3CAACmdDCHInCatiaTest, AListedDocumentIsSelectedInTheFirstWindowThatHoldsIt) {
  struct Case {
    const char* what;
    std::string blocks;
    std::string window;                 // the window shown at the end
    std::vector<std::string> selected;  // there
  };
  const Case cases[] = {
      {"a part of the assembly, found by the host's search",
       block("BRK-100", "Bracket.CATPart"),
       "Top.CATProduct",
       {"Top/Bracket.1"}},
      {"a part of no assembly: its own window, its part",
       block("LSE-1", "Loose.CATPart"),
       "Loose.CATPart",
       {"Loose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeWindows();
    ASSERT_NE(open("Top.CATProduct"), nullptr);
    ASSERT_NE(open("Plan.CATDrawing"), nullptr);
    ASSERT_NE(open("Loose.CATPart"), nullptr);
    companion().clearRecord();
    highlight(c.blocks);
    EXPECT_EQ(RQ3CAACmdDCHInCatiaFactory::DCHInCatia(), S_OK);
    EXPECT_EQ(currentFile(), c.window);
    EXPECT_EQ(selected(), c.selected);
    EXPECT_TRUE(answered());
  }
}

// The walk through the windows, by what the file lists.
TEST_F(RQ3CAACmdDCHInCatiaTest, WhatIsNotFoundEmptiesTheSelectionsAndShowsTheFirstWindow) {
  struct Case {
    const char* what;
    std::string blocks;
    std::string current;  // the window shown at the end
    bool emptied;         // the selection of that window was emptied
  };
  const Case cases[] = {
      {"a drawing listed: its window alone is the answer", block("", "Plan.CATDrawing"), "Plan.CATDrawing",
       false},
      {"nothing listed", "", "Top.CATProduct", true},
      {"a document of no window", block("X-1", "Other.CATPart"), "Top.CATProduct", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeWindows();
    ASSERT_NE(open("Top.CATProduct"), nullptr);
    ASSERT_NE(open("Plan.CATDrawing"), nullptr);
    ASSERT_NE(open("Bracket.CATPart"), nullptr);
    companion().clearRecord();
    highlight(c.blocks);
    const size_t before = catmodel::selectionEvents().size();

    EXPECT_EQ(RQ3CAACmdDCHInCatiaFactory::DCHInCatia(), S_OK);
    EXPECT_EQ(currentFile(), c.current);
    EXPECT_TRUE(selected().empty());
    bool emptied = false;
    for (size_t i = before; i < catmodel::selectionEvents().size(); ++i)
      emptied = emptied || catmodel::selectionEvents()[i].kind == "empty";
    EXPECT_EQ(emptied, c.emptied);
    EXPECT_TRUE(answered());
  }
}

TEST_F(RQ3CAACmdDCHInCatiaTest, WithoutAnyWindowTheUserIsToldAndTheCompanionStillAnswered) {
  highlight(block("BRK-100", "Bracket.CATPart"));
  catdialog::queueNotifyAnswer(1);
  EXPECT_EQ(RQ3CAACmdDCHInCatiaFactory::DCHInCatia(), S_OK);
  ASSERT_EQ(catdialog::notifies().size(), 1u);
  EXPECT_EQ(catdialog::notifies()[0].message, "No CATIA window is open");
  EXPECT_TRUE(answered());
}

}  // namespace
