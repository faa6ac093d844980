// The cross-highlight into the Save Manager, inside a save's run: what the
// user highlighted in CATIA is written to "highlight_v01.txt" and the companion
// is told, unless the active document takes no part in the Save Manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATHSO.h"
#include "CATHostStandIn.h"
#include "CATListOfCATFrmWindow.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "HighlightTestWorld.h"
#include "RQ3CAACmdDCHInSaveManagerFactory.h"
#include "RQ3Installation.h"
#include "winsock2.h"

namespace {

const long kLock = 1700000001;

// A block as the file holds it: written in text mode, so each line ends with CR LF on Windows.
std::string block(const std::string& fileName) {
  return "<selection>\r\n<filename>\r\n" + fileName + "\r\n</filename>\r\n</selection>\r\n";
}

class RQ3CAACmdDCHInSaveManagerTest : public HighlightTestWorld {
 protected:
  void SetUp() override {
    HighlightTestWorld::SetUp();
    topWithBracket().component("Frame", "Frame.1");
    session()
        .product("Consulted.CATProduct")
        .sideFile("<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-C\n<LoadType>\nconsult\n");
    session().document("Plan.CATDrawing", "CATDrawing").sheet("Sheet.1");
    startSaveRun(kLock);
  }
  int highlightRequests() const {
    int n = 0;
    for (const std::string& w : companion().words()) n += w == "DCHInSaveManagerAction";
    return n;
  }
};

TEST_F(RQ3CAACmdDCHInSaveManagerTest, TheHighlightedDocumentsGoToTheFileAndTheCompanionIsToldWhenEligible) {
  struct Case {
    const char* what;
    const char* active;
    std::vector<const char*> highlighted;  // instance paths below the active document's root
    std::string file;
    bool sent;
  };
  const Case cases[] = {
      {"an instance of the assembly: its document",
       "Top.CATProduct",
       {"Bracket.1"},
       block("Bracket.CATPart"),
       true},
      {"a component without shape: left out, asked all the same", "Top.CATProduct", {"Frame.1"}, "", true},
      {"nothing highlighted: an empty file, asked all the same", "Top.CATProduct", {}, "", true},
      {"a drawing: the drawing itself, whatever is highlighted",
       "Plan.CATDrawing",
       {},
       block("Plan.CATDrawing"),
       true},
      {"a product loaded for consultation: an empty file, nothing asked",
       "Consulted.CATProduct",
       {},
       "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeWindows();
    CATFrmWindow* window = catframe::openDocumentWindow(cad() + "/" + c.active);
    ASSERT_NE(window, nullptr);
    CATFrmEditor* editor = window->GetEditor();
    for (const char* instance : c.highlighted) {
      CATPathElement* path = catmodel::pathTo(editor->GetDocument(), instance);
      ASSERT_NE(path, nullptr);
      editor->GetHSO()->AddElement(path);
      path->Release();
    }
    rq3test::writeFile(tempFile("highlight_v01.txt"), "left from before\n");
    const int before = highlightRequests();
    const int total = static_cast<int>(companion().requests().size());
    const HRESULT rc = RQ3CAACmdDCHInSaveManagerFactory().DCHInSaveManager();
    EXPECT_EQ(rc >= 0, c.sent);
    EXPECT_EQ(rq3test::readFile(tempFile("highlight_v01.txt")), c.file);
    if (c.sent)
      ASSERT_TRUE(companion().waitForRequests(total + 1, 3000));
    else
      catloop::runFor(50);
    EXPECT_EQ(highlightRequests() - before, c.sent ? 1 : 0);
  }
}

// A selection the file cannot hold whole (a full disk) is not announced: the
// Save Manager would show a cut one. A request that does not reach the
// companion fails the highlight, so that the save does not wait for its answer.
TEST_F(RQ3CAACmdDCHInSaveManagerTest, AHighlightThatCannotBeWrittenWholeOrDeliveredFails) {
  CATFrmWindow* window = catframe::openDocumentWindow(cad() + "/Top.CATProduct");
  ASSERT_NE(window, nullptr);
  CATPathElement* path = catmodel::pathTo(window->GetEditor()->GetDocument(), "Bracket.1");
  ASSERT_NE(path, nullptr);
  window->GetEditor()->GetHSO()->AddElement(path);
  path->Release();
  const size_t before = companion().requests().size();
  {
    rq3test::ScopedFileSizeLimit full(16);
    EXPECT_LT(RQ3CAACmdDCHInSaveManagerFactory().DCHInSaveManager(), 0);
  }
  catloop::runFor(100);
  EXPECT_EQ(companion().requests().size(), before);
  EXPECT_EQ(highlightRequests(), 0);
  EXPECT_FALSE(rq3test::fileExists(tempFile("highlight_v01.txt")));
  EXPECT_FALSE(rq3test::fileExists(tempFile("highlight_v01.txt.partial")));

  // Written, but the request does not reach the companion: no answer will come.
  win::winsock::failNextSends(1);
  EXPECT_LT(RQ3CAACmdDCHInSaveManagerFactory().DCHInSaveManager(), 0);
  EXPECT_EQ(rq3test::readFile(tempFile("highlight_v01.txt")), block("Bracket.CATPart"));
  EXPECT_EQ(highlightRequests(), 0);
}

}  // namespace
