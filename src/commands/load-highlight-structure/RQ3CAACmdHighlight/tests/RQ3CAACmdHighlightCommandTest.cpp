// The highlight commands as the scripting object runs them: made by name from
// the host's dictionary, activated, released. They select in CATIA the
// documents of a builder-made assembly that the companion names by part
// number and file name; the cross-highlight answers the companion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCSO.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "RQ3CAACmdDCHInCatiaFactory.h"
#include "RQ3CAACmdHighlight.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "UTILLog.h"

namespace {

const char kMessages[] = "RQ3CAAIHMMessageDialog";

std::string tagged(const std::string& tag, const std::string& value) {
  return "<" + tag + ">\n" + value + "\n</" + tag + ">\n";
}
std::string block(const std::vector<std::string>& partNumbers, const std::vector<std::string>& fileNames) {
  std::string out = "<selection>\n";
  for (const std::string& p : partNumbers) out += tagged("partnumber", p);
  for (const std::string& f : fileNames) out += tagged("filename", f);
  return out + "</selection>\n";
}

class RQ3CAACmdHighlightCommandTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdHighlightTable(); }
  void prepareInstallation(rq3test::Installation& install) override {
    CommandTest::prepareInstallation(install);
    install.message(kMessages, "11539", "Not found in CATIA")
        .message(kMessages, "11199", "The window of %1 cannot be activated");
  }
  // Top.CATProduct: Bracket.1 (BRK-100) and Sub.1 (SUB-1), which holds Bolt.1 (BLT-7).
  void SetUp() override {
    CommandTest::SetUp();
    catmodel::SessionBuilder& b = session();
    auto& top = b.product("Top.CATProduct").partNumber("TOP-1");
    auto& sub = b.product("Sub.CATProduct").partNumber("SUB-1");
    sub.instance(b.part("Bolt.CATPart").partNumber("BLT-7"), "Bolt.1");
    top.instance(b.part("Bracket.CATPart").partNumber("BRK-100"), "Bracket.1");
    top.instance(sub, "Sub.1");
    buildSession();
    ASSERT_NE(open("Top.CATProduct"), nullptr);
    // The scripting object's run: its journal and configuration; it names the process log before it runs a
    // command.
    ASSERT_EQ(load(52), S_OK);
    UTILLog::initLogFileName(tempFile("process.log").c_str());
  }
  void TearDown() override {
    UTILLog::closeLogFile();
    CommandTest::TearDown();
  }
  // The command made from its creation function in the host's dictionary, run and released.
  static HRESULT run(const char* className) {
    EXPECT_TRUE(CATLoadRegisteredLibrary("RQ3CAACmdHighlight"));
    CATCreationFunction create = CATDictionaryFindCreation(className);
    if (!create) return E_NOTIMPL;
    CATBaseUnknown* made = create(nullptr);
    auto* command = dynamic_cast<RQ3CAACmdHighlightMain*>(made);
    EXPECT_NE(command, nullptr);
    const HRESULT rc = command ? command->activate() : E_FAIL;
    if (made) made->Release();
    catloop::runUntilIdle();
    return rc;
  }
  void statusWindow(const std::string& window, const std::string& blocks) {
    rq3test::writeFile(tempFile("documentsOfStatusWindow.xml"), tagged("Context", window) + blocks);
  }
  // The current editor's selection, as paths.
  static std::vector<std::string> selected() {
    std::vector<std::string> out;
    CATCSO* cso = CATFrmEditor::GetCurrentEditor() ? CATFrmEditor::GetCurrentEditor()->GetCSO() : nullptr;
    for (int i = 0; cso && i < cso->GetSize(); ++i) out.push_back(catmodel::describe((*cso)[i]));
    return out;
  }
  std::string processLog() const {
    return rq3test::fileExists(tempFile("process.log")) ? rq3test::readFile(tempFile("process.log")) : "";
  }
};

TEST_F(RQ3CAACmdHighlightCommandTest, TheListedDocumentsAndTheirParentsAreSelected) {
  const std::string listed = block({"BRK-100"}, {"Bracket.CATPart"}) + block({"BLT-7"}, {"Bolt.CATPart"});
  statusWindow("Top.CATProduct", listed);
  EXPECT_EQ(run("RQ3CAACmdHighlightSelected"), S_OK);
  EXPECT_EQ(selected(), (std::vector<std::string>{"TOP-1/Bracket.1", "TOP-1/Sub.1/Bolt.1"}));

  // The parents: the root product for a top-level instance, the sub-assembly for the bolt.
  statusWindow("Top.CATProduct", listed);
  EXPECT_EQ(run("RQ3CAACmdHighlightParent"), S_OK);
  EXPECT_EQ(selected(), (std::vector<std::string>{"TOP-1", "Sub.1"}));

  // Nothing listed that the window holds: the selections are emptied, nothing is logged.
  statusWindow("Top.CATProduct", block({"X-1"}, {"Other.CATPart"}));
  EXPECT_EQ(run("RQ3CAACmdHighlightSelected"), S_OK);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(count(xmlJournal(), "There is no document to be selected."), 1);
  EXPECT_EQ(processLog(), "");
  EXPECT_TRUE(shown().empty());
}

TEST_F(RQ3CAACmdHighlightCommandTest, AnIncompleteBlockOfAnItemRevisionIsSkippedTheRestHighlighted) {
  rq3test::writeFile(
      tempFile("highlight_v01.txt"),
      tagged("Context", "IR-7") +
          block({"BRK-100", "BRK-100", "BRK-100"},
                {"Bracket.CATPart", "Bracket.CATDrawing", "Bracket.model"}) +
          block({"BLT-7", "BLT-7"}, {"Bolt.CATPart", "Bolt.CATDrawing"}) +  // two of three: skipped
          block({"GONE-1", "GONE-1", "GONE-1"}, {"Gone.CATPart", "Gone.CATDrawing", "Gone.model"}));
  EXPECT_EQ(run("RQ3CAACmdHighlightItemRevision"), S_OK);
  EXPECT_EQ(selected(), std::vector<std::string>{"TOP-1/Bracket.1"});
  EXPECT_EQ(count(xmlJournal(), "holds 2 partnumber and 2 filename instead of 3: skipped."), 1);
  // What is not found goes to the process log, the user told once.
  const std::string log = processLog();
  EXPECT_NE(log.find("Gone.CATPart"), std::string::npos) << log;
  EXPECT_EQ(log.find("Bracket"), std::string::npos) << log;
  EXPECT_EQ(log.find("Bolt"), std::string::npos) << log;
  EXPECT_EQ(shown(), std::vector<std::string>{"Not found in CATIA"});
}

TEST_F(RQ3CAACmdHighlightCommandTest, TheCrossHighlightAnswersTheCompanionAndFailsWhenItCannot) {
  answerBusyAndLock();
  beginLockedRun(5, 1700000003);
  const size_t before = companion().requests().size();
  rq3test::writeFile(tempFile("highlight_v01.txt"),
                     tagged("Context", "SaveManager") + block({"BLT-7"}, {"Bolt.CATPart"}));
  EXPECT_EQ(RQ3CAACmdDCHInCatiaFactory::DCHInCatia(), S_OK);
  EXPECT_EQ(selected(), std::vector<std::string>{"TOP-1/Sub.1/Bolt.1"});
  ASSERT_TRUE(companion().waitForRequests(before + 1));
  EXPECT_EQ(companion().words().back(), "DCHInCATIADoneAction");

  // The companion gone: the answer cannot be sent, and the caller is told.
  companion().stop();
  rq3test::writeFile(tempFile("highlight_v01.txt"),
                     tagged("Context", "SaveManager") + block({"BRK-100"}, {"Bracket.CATPart"}));
  EXPECT_EQ(RQ3CAACmdDCHInCatiaFactory::DCHInCatia(), E_FAIL);
  EXPECT_EQ(selected(), std::vector<std::string>{"TOP-1/Bracket.1"});
  EXPECT_EQ(count(systemLog(), "SOCKManager::DCHInCATIADone"), 1);
  endRun();
}

}  // namespace
