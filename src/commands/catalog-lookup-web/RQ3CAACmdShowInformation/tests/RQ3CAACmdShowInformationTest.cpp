// The show-information command against the stand-in companion: the object
// under the resting mouse or the selected one, the summary request with its
// item revision, and the information dialog placed beside the mouse on a
// monitor of 144 dots per inch.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CATCommandHeader.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATPathElement.h"
#include "EdgeBrowserWindow.h"
#include "IWActiveViewerFeedbackListener.h"
#include "IWDialog.h"
#include "IWSettings.h"
#include "RQ3CAACmdShowInformation.h"
#include "RQ3CommandTest.h"
#include "RQ3TestSupport.h"
#include "UTILFile.h"
#include "WinDesktop.h"

// The browser check is made once per process: each test begins without it.
struct EdgeBrowserWindowTestAccess {
  static void forget() { EdgeBrowserWindow::_edge_browser_enabled = -1; }
};

namespace {

const char kSideFile[] = "<DatFileVersion>\n1\n</DatFileVersion>\n<ItemRevUID>\nIR-BRK\n<DatasetUID>\nDS-1\n";

class RQ3CAACmdShowInformationTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdShowInformationTable(); }
  // CATIA on a monitor of 144 dots per inch whose task bar takes 40 pixels.
  void prepareHost(cathost::HostBuilder& host) override {
    host.onMonitor(win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 144, 144));
  }
  void SetUp() override {
    CommandTest::SetUp();
    auto& top = session().product("Top.CATProduct");
    auto& bracket = session().part("Bracket.CATPart");
    bracket.body("PartBody");
    bracket.sideFile(kSideFile);
    top.instance(bracket, "Bracket.1");
    auto& plain = session().part("Plain.CATPart");
    plain.body("PartBody");
    top.instance(plain, "Plain.1");
    buildSession();
    window = dynamic_cast<CATFrmNavigGraphicWindow*>(open("Top.CATProduct"));
    ASSERT_NE(window, nullptr);
    writePreferences();
    env().set("USERPROFILE", path("profile"));
    ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);
    catloop::runUntilIdle();
    dialog = IWDialog::createInstance();
    ASSERT_NE(dialog, nullptr);
    catloop::runUntilIdle();
    IWSettings::createInstance();
    listener = IWActiveViewerFeedbackListener::createInstance();
    ASSERT_EQ(settle("rollover_mode=1\nrollover_time=0\nrollover_geometry=1\n"), S_OK);
    catloop::useManualClock(true);
  }
  void TearDown() override {
    IWActiveViewerFeedbackListener::removeInstance();
    IWSettings::removeInstance();
    IWDialog::removeInstance();
    tearDownCommandLayer();
    EdgeBrowserWindow::releaseEdgeView();
    EdgeBrowserWindowTestAccess::forget();
    CommandTest::TearDown();
  }
  // The companion writes its settings (read again by each command's start);
  // the modification time tells them apart.
  HRESULT settle(const std::string& text) {
    const std::string file = tempFile("user_settings");
    rq3test::writeFile(file, text);
    UTILFile::setLastModificationDateOnFile(file.c_str(), 1000000 + 60 * ++_writes);
    return IWSettings::getInstance()->readSettingsFile(file.c_str());
  }
  CATDocument* top() const { return catmodel::findDocument(cad() + "/Top.CATProduct"); }
  // The user rests the mouse at (x, y) over the part body of an instance; the
  // listener's time-out comes and starts "Mav2ShowInformation". The dialog a
  // run showed is closed first (the listener keeps quiet while it is shown).
  void restOver(const std::string& instance, int x, int y, int thenX, int thenY) {
    dialog->close();
    CATPathElement* body = catmodel::pathTo(top(), instance, "PartBody");
    ASSERT_NE(body, nullptr);
    catframe::userMovesMouse(window->GetGraphicViewer(), x, y, {body});
    body->Release();
    win::desktop::setCursorPos(thenX, thenY);  // without feedback: the mouse left the viewer
    catloop::runFor(0);
    catloop::runUntilIdle();
  }
  // The summary requests the companion received so far.
  std::vector<companion::Request> summaries() const {
    std::vector<companion::Request> out;
    for (const companion::Request& r : companion().requests())
      if (r.word == "ShowSummary") out.push_back(r);
    return out;
  }
  DRECT placed() const {
    DRECT r{0, 0, 0, 0};
    dialog->GetRectDimensionsEx(&r, 1);
    return r;
  }

  CATFrmNavigGraphicWindow* window = nullptr;
  IWDialog* dialog = nullptr;
  IWActiveViewerFeedbackListener* listener = nullptr;

 private:
  int _writes = 0;
};

TEST_F(RQ3CAACmdShowInformationTest, AMouseMovedFivePixelsSinceThePickShowsNothingFourStillShow) {
  restOver("Bracket.1", 300, 400, 305, 400);
  EXPECT_EQ(listener->getObjectToShow(), nullptr) << "the run takes the object";
  EXPECT_TRUE(summaries().empty());
  EXPECT_FALSE((dialog->GetVisibility() == CATDlgShow));

  restOver("Bracket.1", 300, 400, 304, 396);
  ASSERT_TRUE(companion().waitForRequests(1));
  ASSERT_EQ(summaries().size(), 1u);
  EXPECT_EQ(summaries()[0].param("item_rev_uid"), "IR-BRK");
  EXPECT_TRUE((dialog->GetVisibility() == CATDlgShow));

  // A document without item revision under the mouse: nothing is asked.
  restOver("Plain.1", 300, 400, 300, 400);
  EXPECT_EQ(summaries().size(), 1u);
  EXPECT_FALSE((dialog->GetVisibility() == CATDlgShow));
}

TEST_F(RQ3CAACmdShowInformationTest, At144DotsPerInchTheDialogGoes75PixelsBelowTheMouseInsideTheWorkArea) {
  restOver("Bracket.1", 100, 100, 100, 100);
  ASSERT_TRUE(companion().waitForRequests(1));
  DRECT r = placed();
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 175);
  // Near the right and bottom edges a 525 x 825 dialog is pulled back inside.
  restOver("Bracket.1", 1800, 900, 1800, 900);
  ASSERT_TRUE(companion().waitForRequests(2));
  r = placed();
  EXPECT_EQ(r.x, 1920 - 525);
  EXPECT_EQ(r.y, 1040 - 825);
}

TEST_F(RQ3CAACmdShowInformationTest, TheOneSelectedObjectIsShownEvenWithoutItemRevision) {
  ASSERT_EQ(settle("rollover_mode=0\n"), S_OK);  // the mouse does nothing
  CATPathElement* bracket = catmodel::pathTo(top(), "Bracket.1", "PartBody");
  CATPathElement* plain = catmodel::pathTo(top(), "Plain.1", "PartBody");
  ASSERT_TRUE(bracket && plain);
  win::desktop::setCursorPos(50, 60);

  catframe::userSelects(window->GetEditor(), {bracket, plain});
  ASSERT_TRUE(start("Mav2ShowInformation"));
  EXPECT_TRUE(summaries().empty()) << "two objects";

  catframe::userSelects(window->GetEditor(), {plain});
  ASSERT_TRUE(start("Mav2ShowInformation"));
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(summaries().at(0).param("item_rev_uid"), "");

  catframe::userSelects(window->GetEditor(), {bracket});
  ASSERT_TRUE(start("Mav2ShowInformation"));
  ASSERT_TRUE(companion().waitForRequests(2));
  EXPECT_EQ(summaries().at(1).param("item_rev_uid"), "IR-BRK");
  EXPECT_EQ(placed().x, 50);
  EXPECT_EQ(placed().y, 60 + 75);
  bracket->Release();
  plain->Release();

  // Settings switched off: the command ends silently.
  std::remove(tempFile("user_settings").c_str());
  ASSERT_TRUE(start("Mav2ShowInformation"));
  EXPECT_FALSE(IWSettings::getInstance()->isActivated());
  EXPECT_EQ(summaries().size(), 2u);
}

}  // namespace
