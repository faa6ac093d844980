// The commands that drive the hosted web client, against the stand-in
// companion: the window opened with its tab and closed again, the copy of
// the selected documents through "CADFilesInSession.txt", the page commands,
// and the return to CATIA's main window; and, with the web-client window
// active, the refusal of the commands that work on CATIA's documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATCSO.h"
#include "CATDlgWindow.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "CATSettingsStandIn.h"
#include "EdgeBrowserWindow.h"
#include "QVDebugLogFile.h"
#include "QVIHMFrmWindow.h"
#include "QVManager.h"
#include "RQ3CAACmdCloseQVHosted.h"
#include "RQ3CAACmdCopyInQVHosted.h"
#include "RQ3CAACmdDisplayProperties.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAACmdImpactAnalysis.h"
#include "RQ3CAACmdQVAction.h"
#include "RQ3CAACmdReturnToCATIA.h"
#include "RQ3CAACmdShowInCorvane.h"
#include "RQ3CAACmdStartQVHosted.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"
#include "RQ3WebClientLibraries.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

const char* const kIdentity = "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-B\n";
// The companion's web-client configuration: tabs "https://qv/app/#tab=" and
// the token, the first one "t1".
const char* const kConfiguration =
    "qv_url=https://qv/app/__param__toolbar_url=https://qv/toolbar__param__token_prefix=#tab="
    "__param__active_token=t1__param__tokens=t1";

// Each test gets a fresh session with one product, three parts and a drawing, a companion that
// answers with the configuration above, and a web-client manager without any window yet.
class RQ3CAACmdWebClientTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdCopyInQVHostedTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message("RQ3CAAIHMMessageDialog", "11138", "Not in this window.")
        .message("RQ3CAAIHMMessageDialog", "11509", "Nothing to copy.");
  }
  void SetUp() override {
    CommandTest::SetUp();
    // library() names only the copy's library; the other commands these tests start come from four
    // more.
    for (const RQ3CAACmdTable* table : {&RQ3CAACmdStartQVHostedTable(), &RQ3CAACmdCloseQVHostedTable(),
                                        &RQ3CAACmdQVActionTable(), &RQ3CAACmdReturnToCATIATable()})
      useLibrary(*table);
    // The browser keeps its data in the user's profile folder.
    std::filesystem::create_directories(path("profile"));
    env().set("USERPROFILE", path("profile"));
    catsettings::setFolder(path("settings"));
    QVDebugLogFile::createInstance();
    ASSERT_TRUE(rq3test::loadWebClientLibraries());
    // The browser environment is completed through the message loop, so the loop runs until idle
    // before the manager is made. The profile folder has to be set before this call.
    ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), S_OK);
    catloop::runUntilIdle();
    // The web-client manager as the add-in session makes it.
    QVManager::createInstance()->setPITHandle(win::desktop::createWindow({"Edit", "", nullptr, nullptr, 0}));
    answerBusyAndLock();
    companion().on("GetQVPropertiesCommand").reply(kConfiguration);

    catmodel::SessionBuilder& b = session();
    // Bracket is the only document with a side file, which makes it the only one the copy accepts.
    // Top holds it twice, to show that duplicates are dropped, and holds Loose once, to show that
    // an unknown part is left out.
    catmodel::DocumentSpec& bracket = b.part("Bracket.CATPart").sideFile(kIdentity);
    catmodel::DocumentSpec& top = b.product("Top.CATProduct");
    top.instance(bracket, "Bracket.1");
    top.instance(bracket, "Bracket.2");
    top.instance(b.part("Loose.CATPart"), "Loose.1");
    // Plain and Plan stay outside the product: they are opened by themselves for the cases with an
    // empty list.
    b.part("Plain.CATPart");
    b.document("Plan.CATDrawing", "CATDrawing").sheet("Sheet.1");
    buildSession();
  }
  void TearDown() override {
    // The manager goes before the command layer and the debug log, which was created ahead of it
    // in SetUp.
    QVManager::destroyInstance();
    tearDownCommandLayer();
    QVDebugLogFile::destroyInstance();
    CommandTest::TearDown();
  }

  // The instance selected in the window's document.
  static void select(CATFrmWindow* window, const std::string& instancePath) {
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on with nothing selected.
    CATPathElement* path = catmodel::pathTo(window->GetEditor()->GetDocument(), instancePath);
    ASSERT_NE(path, nullptr);
    window->GetEditor()->GetCSO()->AddElement(path);
    path->Release();
  }
  static std::vector<QVIHMFrmWindow*> webClientWindows() {
    std::vector<QVIHMFrmWindow*> out;
    for (CATFrmWindow* w : catframe::windows())
      if (auto* q = dynamic_cast<QVIHMFrmWindow*>(w)) out.push_back(q);
    return out;
  }
  // What the pages of the web client were asked to show.
  static std::vector<std::string> pagesShown() {
    // Collects the navigations of all browsers, so a test has to search for a page rather than
    // rely on its position.
    std::vector<std::string> out;
    for (const webview::Browser& b : webview::browsers())
      for (const std::string& url : b.navigations()) out.push_back(url);
    return out;
  }
};

TEST_F(RQ3CAACmdWebClientTest, TheWebClientOpensWithItsTabAndClosesWithoutTellingTheCompanion) {
  ASSERT_TRUE(start("Mav2StartQVHosted"));
  ASSERT_EQ(webClientWindows().size(), 1u);
  // The expected address is put together from the configuration: qv_url, then the token_prefix
  // "#tab=", then the active token "t1".
  const std::vector<std::string> pages = pagesShown();
  EXPECT_NE(std::find(pages.begin(), pages.end(), "https://qv/app/#tab=t1"), pages.end());
  ASSERT_TRUE(waitForCompanionRequests(3));
  EXPECT_EQ(companionWords(), (std::vector<std::string>{"LockSocketServerCommand", "GetQVPropertiesCommand",
                                                        "UnlockSocketServerCommand"}));
  // The lock given back is the run's, the one the start-up took.
  EXPECT_EQ(companionRequests().back().param("process_id"), companionRequests().front().param("process_id"));

  // The record is emptied so that the next count covers the closing alone.
  companion().clearRecord();
  ASSERT_TRUE(start("Mav2CloseQVHosted"));
  EXPECT_TRUE(webClientWindows().empty());
  ASSERT_TRUE(waitForCompanionRequests(2));
  // waitForCompanionRequests is satisfied by the second request; running the loop a little longer
  // gives an unwanted third one time to show up in the comparison below.
  catloop::runFor(50);
  EXPECT_EQ(companionWords(),
            (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
  EXPECT_TRUE(relayed().empty());
}

// Goes through the document types getDocumentsToTreat tells apart. In the first case three
// instances are selected: Bracket.1 is listed, Loose.1 has no side file, and Bracket.2 leads to a
// path already listed, so one line remains.
TEST_F(RQ3CAACmdWebClientTest, TheCopyListsTheDocumentsToCopyOnceEach) {
  struct Case {
    const char* what;
    const char* active;
    std::vector<const char*> selected;
    std::string file;  // "CADFilesInSession.txt"
  };
  const std::string bracket = cad() + "/Bracket.CATPart";
  const Case cases[] = {
      {"two instances of one document, and one the PDM does not know",
       "Top.CATProduct",
       {"Bracket.1", "Loose.1", "Bracket.2"},
       bracket + "\r\n"},
      {"a part with its side file", "Bracket.CATPart", {}, bracket + "\r\n"},
      {"a part without side file: an empty list, sent all the same", "Plain.CATPart", {}, ""},
      {"a drawing: an empty list, sent all the same", "Plan.CATDrawing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Windows and requests of the previous case are cleared, or its selection and its counts would
    // carry over into this one.
    closeWindows();
    companion().clearRecord();
    // Old content is planted so that the empty-list cases prove the file is replaced, not merely
    // left alone.
    rq3test::writeFile(tempFile("CADFilesInSession.txt"), "left from before\n");
    CATFrmWindow* window = open(c.active);
    ASSERT_NE(window, nullptr);
    for (const char* instance : c.selected) select(window, instance);
    ASSERT_TRUE(start("Mav2CopyInQVHosted"));
    // The worker prints "\n" after each path, and the file on disk is expected to hold "\r\n".
    EXPECT_EQ(rq3test::readFile(tempFile("CADFilesInSession.txt")), c.file);
    ASSERT_TRUE(waitForCompanionRequests(2));
    catloop::runFor(20);
    // No unlock may follow the copy request: the lock has passed to the companion.
    EXPECT_EQ(companionWords(),
              (std::vector<std::string>{"LockSocketServerCommand", "CopyInQVHostedCommand"}));
    // Index 1 exists because the wait above was asserted for two requests.
    const companion::Request copy = companionRequests()[1];
    EXPECT_EQ(copy.param("client"), "QV");
    // The copy has to carry the identifier the lock was taken with, as this is how the companion
    // knows which lock it now holds.
    EXPECT_EQ(copy.param("process_id"), companionRequests()[0].param("process_id"));
  }
  // Read after the last case, whose list was empty, so the entry of an earlier case must still be
  // in the log. The carriage returns are dropped to let the search text use plain "\n". The log
  // shows the bare file name, whereas the exchange file has the full path.
  std::string log = rq3test::readFile(tempFile("CopyProcess.log"));
  log.erase(std::remove(log.begin(), log.end(), '\r'), log.end());
  EXPECT_NE(log.find("Following elements are copied in Embedded Quill "
                     "View:\nBracket.CATPart\n"),
            std::string::npos);
}

// A copy that cannot go gives the lock back and asks nothing more.
TEST_F(RQ3CAACmdWebClientTest, ACopyThatCannotGoIsToldAndUnlocks) {
  struct Case {
    const char* what;
    std::vector<const char*> selected;
  };
  // Both cases end with no path in the list, once because Loose has no side file and once because
  // there is nothing to look at.
  const Case cases[] = {{"nothing of the PDM selected", {"Loose.1"}}, {"nothing selected", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    closeWindows();
    companion().clearRecord();
    CATFrmWindow* window = open("Top.CATProduct");
    ASSERT_NE(window, nullptr);
    for (const char* instance : c.selected) select(window, instance);
    // The boxes shown add up over the cases, so the test compares with the count before the start.
    const size_t boxes = shown().size();
    ASSERT_TRUE(start("Mav2CopyInQVHosted"));
    ASSERT_TRUE(waitForCompanionRequests(2));
    catloop::runFor(20);
    EXPECT_EQ(companionWords(),
              (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
    ASSERT_EQ(shown().size(), boxes + 1);
    EXPECT_EQ(shown().back(), "Nothing to copy.");
  }
}

// In the web-client window the commands that work on CATIA's documents (the
// copy and the three PDM lookups) refuse, and give the lock back.
TEST_F(RQ3CAACmdWebClientTest, TheWebClientWindowActiveRefusesTheDocumentCommands) {
  // The three lookups live in libraries the fixture does not register.
  for (const RQ3CAACmdTable* table :
       {&RQ3CAACmdShowInCorvaneTable(), &RQ3CAACmdDisplayPropertiesTable(), &RQ3CAACmdImpactAnalysisTable()})
    useLibrary(*table);
  for (const char* header :
       {"Mav2CopyInQVHosted", "Mav2ShowInCorvane", "Mav2DisplayProperties", "Mav2ImpactAnalysis"}) {
    SCOPED_TRACE(header);
    closeWindows();
    companion().clearRecord();
    CATFrmWindow* window = open("Top.CATProduct");
    ASSERT_NE(window, nullptr);
    // Bracket.1 could be copied, so a refusal here can only come from the active window and not
    // from an empty selection.
    select(window, "Bracket.1");
    ASSERT_TRUE(start("Mav2StartQVHosted"));
    ASSERT_EQ(webClientWindows().size(), 1u);
    CATFrmLayout::GetCurrentLayout()->SetCurrentWindow(webClientWindows().front());
    // The three requests of the opening must have arrived before the record is cleared; a late one
    // would otherwise be counted for the refused command.
    ASSERT_TRUE(waitForCompanionRequests(3));
    companion().clearRecord();
    const size_t boxes = shown().size();
    ASSERT_TRUE(start(header));
    ASSERT_TRUE(waitForCompanionRequests(2));
    catloop::runFor(20);
    EXPECT_EQ(companionWords(),
              (std::vector<std::string>{"LockSocketServerCommand", "UnlockSocketServerCommand"}));
    // One box exactly: the refusal is told once, and no second message such as "Nothing to copy."
    // follows.
    ASSERT_EQ(shown().size(), boxes + 1);
    EXPECT_EQ(shown().back(), "Not in this window.");
  }
}

// These commands are made directly by their creation functions, not started by a header. In place
// of the lock, the first request only says that CATIA is running.
TEST_F(RQ3CAACmdWebClientTest, ThePageCommandsAskWithoutLocking) {
  struct Case {
    CATCreationFunction create;
    const char* word;
    const char* action;  // "" for none
  };
  // Back and forward share one request word and differ only in its "action" parameter.
  const Case cases[] = {
      {fctCreateRQ3CAACmdQVGoBackOnePage, "QVGoBackOrForwardOnePageCommand", "back"},
      {fctCreateRQ3CAACmdQVGoForwardOnePage, "QVGoBackOrForwardOnePageCommand", "forward"},
      {fctCreateRQ3CAACmdUpdateQV, "RefreshQVHostedPageCommandQV", ""},
  };
  // Without a lock the preferences are those the companion wrote last.
  writePreferences();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    companion().clearRecord();
    ASSERT_NE(c.create(nullptr), nullptr);
    catloop::runUntilIdle();
    ASSERT_TRUE(waitForCompanionRequests(2));
    catloop::runFor(20);
    EXPECT_EQ(companionWords(), (std::vector<std::string>{"CATIAIsRunningCommand", c.word}));
    // For the refresh, which has no action, the parameter is expected to read as an empty string.
    EXPECT_EQ(companionRequests()[1].param("action"), c.action);
  }
}

// CATIA's main window comes back to the front, also while a save has greyed
// CATIA's commands.
TEST_F(RQ3CAACmdWebClientTest, ReturnToCATIABringsTheMainWindowToTheFront) {
  CATFrmWindow* window = open("Top.CATProduct");
  ASSERT_NE(window, nullptr);
  HWND main = CATApplicationFrame::GetFrame()->GetMainWindow()->GetWindowHandle();
  // A second window takes the foreground first, or the main window might already be there and the
  // test would prove nothing.
  HWND other = win::desktop::createWindow({"Other", "Other", nullptr, nullptr, WS_VISIBLE});
  SetForegroundWindow(other);
  ASSERT_EQ(GetForegroundWindow(), other);
  TYPMapCATUnicodeStringPVoid greyed("greyed");
  RQ3CAACmdFactory::unavailableCatiaCommands(greyed, "", 0);
  // The refused copy command shows that the greying is in force, which gives the successful start
  // after it its meaning.
  EXPECT_FALSE(start("Mav2CopyInQVHosted"));
  ASSERT_TRUE(start("Mav2ReturnToCATIA"));
  EXPECT_EQ(GetForegroundWindow(), main);
  // The same map goes back in to lift the greying it recorded.
  RQ3CAACmdFactory::availableCatiaCommands(&greyed);
  // Neither the refused copy nor the return may have reached the companion.
  EXPECT_TRUE(companion().requests().empty());
}

}  // namespace
