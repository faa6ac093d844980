#include <gtest/gtest.h>

#include <string>

#include "CATApplicationFrame.h"
#include "CATDlgDocument.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "EdgeBrowserWindow.h"
#include "IWDialog.h"
#include "RQ3CompanionClientTest.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

class IWDialogTest : public rq3test::CompanionClientTest {
 protected:
  void SetUp() override {
    CompanionClientTest::SetUp();
    env().set("USERPROFILE", path("profile"));
    cathost::HostBuilder().build();
  }
  void TearDown() override {
    IWDialog::removeInstance();
    cathost::removeHost();
    EdgeBrowserWindow::releaseEdgeView();
    CompanionClientTest::TearDown();
  }
  static std::string utf8(const CATUnicodeString& s) { return s.ConvertToUTF8(); }
  // The browser in the dialog's component.
  static webview::Browser browserOf(IWDialog* dialog) {
    return webview::browserIn(GetWindow(dialog->GetChildren().front()->GetWindowHandle(), GW_CHILD));
  }
};

TEST_F(IWDialogTest, OneHiddenDialogOverTheMainWindowWithItsPage) {
  EXPECT_EQ(IWDialog::getInstance(), nullptr);
  ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);
  catloop::runUntilIdle();

  IWDialog* dialog = IWDialog::createInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(IWDialog::createInstance(), dialog) << "one per process";
  EXPECT_EQ(IWDialog::getInstance(), dialog);
  EXPECT_EQ(dialog->GetFather(), CATApplicationFrame::GetFrame()->GetApplicationDocument());
  EXPECT_STREQ(dialog->GetName().CastToCharPtr(), "IWDialog");
  EXPECT_EQ(dialog->GetStyle(), 0x104000u);
  EXPECT_EQ(dialog->GetVisibility(), static_cast<CATULong>(CATDlgHide));
  DRECT r;
  dialog->GetRectDimensionsEx(&r, 0);
  EXPECT_EQ(r.dx, IWDialog::CteWINDOW_WIDTH);
  EXPECT_EQ(r.dy, IWDialog::CteWINDOW_HEIGHT);
  ASSERT_EQ(dialog->GetChildren().size(), 1u);
  EXPECT_STREQ(dialog->GetChildren().front()->GetName().CastToCharPtr(), "IWQVComponent");

  // An address given before the view exists is loaded when it comes.
  EXPECT_EQ(dialog->navigate("https://pdm/summary"), E_FAIL);
  dialog->setUrl("https://pdm/summary");
  catloop::runUntilIdle();
  webview::Browser browser = browserOf(dialog);
  ASSERT_TRUE(browser.valid());
  EXPECT_EQ(browser.navigations(), std::vector<std::string>{"https://pdm/summary"});
  dialog->setUrl("https://pdm/summary");  // the same address again
  dialog->setUrl("https://pdm/other");
  catloop::runUntilIdle();
  EXPECT_EQ(browser.navigations(), (std::vector<std::string>{"https://pdm/summary", "https://pdm/other"}));
  EXPECT_EQ(utf8(dialog->getUrl()), "https://pdm/other");

  dialog->sendJsonMessage("{\"summary\":1}");
  catloop::runUntilIdle();
  EXPECT_EQ(browser.postedJson(), std::vector<std::string>{"{\"summary\":1}"});
  unsigned int id = 1;
  EXPECT_EQ(dialog->getBrowserProcessId(id), S_OK);
  EXPECT_EQ(id, 4242u);
  dialog->setPITHandle(nullptr);  // ignored
  EXPECT_EQ(dialog->setAreDefaultContextMenusEnabled(false), S_OK);
  catloop::runUntilIdle();
  EXPECT_FALSE(browser.setting("AreDefaultContextMenusEnabled"));

  IWDialog::removeInstance();
  EXPECT_EQ(IWDialog::getInstance(), nullptr);
  EXPECT_NE(IWDialog::createInstance(), dialog) << "a new one once forgotten";
}

TEST_F(IWDialogTest, NoDialogWithoutTheHostsFrame) {
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(IWDialog::createInstance(), nullptr);
}

}  // namespace
