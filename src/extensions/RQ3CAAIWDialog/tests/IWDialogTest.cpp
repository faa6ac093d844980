/*
 * Exercises the information dialog against a simulated host, browser and desktop. The base fixture
 * builds the host and undoes the process-wide state after each test; the derived one also opens
 * the page and switches to a manual clock, so that the 50 ms checks run just when a test advances
 * time. Asynchronous steps, such as the browser environment, the view and the notifications, take
 * effect in catloop::runUntilIdle, which has to run before their outcome is checked. Foreground
 * changes on the simulated desktop stand for the user's clicks, and the pending time-outs show
 * whether a check is armed.
 */
#include <gtest/gtest.h>

#include <string>

#include "CATApplicationFrame.h"
#include "CATDialogStandIn.h"
#include "CATDlgDocument.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "EdgeBrowserWindow.h"
#include "IWDialog.h"
#include "RQ3CompanionClientTest.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinUser.h"

// The browser check is made once per process: each test begins without it.
struct EdgeBrowserWindowTestAccess {
  static void forget() { EdgeBrowserWindow::_edge_browser_enabled = -1; }
};

namespace {

class IWDialogTest : public rq3test::CompanionClientTest {
 protected:
  void SetUp() override {
    CompanionClientTest::SetUp();
    env().set("USERPROFILE", path("profile"));
    cathost::HostBuilder().build();
  }
  void TearDown() override {
    // The static pointer goes first: removeInstance deletes nothing, and the dialog belongs to the
    // host's frame, which removeHost takes down.
    IWDialog::removeInstance();
    cathost::removeHost();
    EdgeBrowserWindow::releaseEdgeView();
    EdgeBrowserWindowTestAccess::forget();
    CompanionClientTest::TearDown();
  }
  static std::string utf8(const CATUnicodeString& s) { return s.ConvertToUTF8(); }
  // The browser in the dialog's component.
  static webview::Browser browserOf(IWDialog* dialog) {
    // The dialog's one child is the component, and the browser sits in that component's first
    // child window.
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
  // No view exists yet, so the address is kept for later; the one navigation below comes from the
  // view's creation.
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
  // The forgotten dialog still lives under the frame, so the new one cannot reuse its memory.
  EXPECT_NE(IWDialog::createInstance(), dialog) << "a new one once forgotten";
}

// The dialog shown, with its page, the manual clock running the checks.
class IWDialogShownTest : public IWDialogTest {
 protected:
  void SetUp() override {
    IWDialogTest::SetUp();
    ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);
    catloop::runUntilIdle();
    dialog = IWDialog::createInstance();
    ASSERT_NE(dialog, nullptr);
    dialog->setUrl("http://pdm/summary");
    catloop::runUntilIdle();  // the view comes
    // Switched after the view has come, so time stands still until a test calls runFor.
    catloop::useManualClock(true);
    main = CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle();
    unsigned int id = 0;
    ASSERT_EQ(dialog->getBrowserProcessId(id), S_OK);
    ASSERT_EQ(id, 4242u);
  }
  void show() {
    dialog->SetVisibility(CATDlgShow);
    catloop::runUntilIdle();  // the visibility notification starts the check
  }
  bool shown() const { return dialog->GetVisibility() == static_cast<CATULong>(CATDlgShow); }
  size_t checks() const { return cathost::pendingTimeOuts().size(); }
  // A window of the dialog's browser process, as its developer tools are.
  static HWND browserWindow(const std::string& title, DWORD process = 4242) {
    win::desktop::WindowSpec spec;
    spec.className = "Chrome_WidgetWin_1";
    spec.text = title;
    spec.threadId = win::desktop::otherThreadId();
    spec.processId = process;
    return win::desktop::createWindow(spec);
  }
  IWDialog* dialog = nullptr;
  HWND main = nullptr;
};

TEST_F(IWDialogShownTest, ClickingIntoCATIAHidesItAtTheNextCheck) {
  show();
  EXPECT_EQ(GetForegroundWindow(), dialog->GetWindowHandle());
  ASSERT_EQ(checks(), 1u);
  EXPECT_EQ(cathost::pendingTimeOuts()[0].milliseconds, 50);
  // Four periods pass; each check finds the dialog in front and arms one successor, so one
  // time-out is pending again.
  catloop::runFor(200);  // active: it stays, checking every 50 ms
  EXPECT_TRUE(shown());
  EXPECT_EQ(checks(), 1u);

  win::desktop::setForegroundWindow(main);
  // The last check ran at 200 ms, so the next is due at 250: at 249 the dialog still shows, at 250
  // it closes.
  catloop::runFor(49);
  EXPECT_TRUE(shown());
  catloop::runFor(1);
  EXPECT_FALSE(shown());
  EXPECT_FALSE(IsWindowVisible(dialog->GetWindowHandle()));
  EXPECT_EQ(checks(), 0u);
  dialog->close();  // closing a hidden dialog changes nothing
  EXPECT_FALSE(shown());
}

TEST_F(IWDialogShownTest, ItsOwnDeveloperToolsKeepItShownThoseOfAnotherPageCloseIt) {
  const struct {
    const char* title;
    bool stays;
  } cases[] = {
      {"DevTools - pdm/summary", true},
      {"The page itself", true},
      {"DevTools - pdm/other", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    show();
    win::desktop::setForegroundWindow(browserWindow(c.title));
    catloop::runFor(50);
    EXPECT_EQ(shown(), c.stays);
    EXPECT_EQ(checks(), c.stays ? 1u : 0u);
    dialog->close();
    win::desktop::setForegroundWindow(main);
  }
  // Another program's window closes it whatever its title.
  show();
  // The title equals the first row's, so process 4343 alone makes the difference.
  win::desktop::setForegroundWindow(browserWindow("DevTools - pdm/summary", 4343));
  catloop::runFor(50);
  EXPECT_FALSE(shown());
}

// Back from another program: the listener starts the check again; with the
// cursor over the dialog it comes to the front instead of closing.
TEST_F(IWDialogShownTest, StartedToActivateItComesToTheFrontElseItCloses) {
  // The activation request is static, but the first pass spends it, so the second starts without
  // one.
  for (bool activate : {true, false}) {
    SCOPED_TRACE(activate);
    show();
    EXPECT_EQ(dialog->stopCheckActivateState(), S_OK);
    EXPECT_EQ(checks(), 0u);
    win::desktop::setForegroundWindow(main);
    // The main window is recorded as the front one, so the next check takes the branch for a
    // visible dialog that was not active.
    dialog->startCheckActivateState(activate);
    catloop::runFor(50);
    EXPECT_EQ(shown(), activate);
    EXPECT_EQ(GetForegroundWindow(), activate ? dialog->GetWindowHandle() : main);
    catloop::runFor(50);
    EXPECT_EQ(shown(), activate) << "the request is used once, and it is active now";
    dialog->close();
    win::desktop::setForegroundWindow(main);
  }
}

TEST_F(IWDialogShownTest, ItsCloseBoxClosesIt) {
  show();
  catdialog::userClosesWindow(dialog);
  EXPECT_FALSE(shown());
  EXPECT_EQ(checks(), 0u);
  // Index 0 names the dialog's own resource file; higher ones move down by one, so 1 asks the base
  // class for its 0.
  EXPECT_STREQ(dialog->GetResourceFilename(0).CastToCharPtr(), "IWDialog");
  EXPECT_STREQ(dialog->GetResourceFilename(1).CastToCharPtr(), "CATDlgDialog");
}

TEST_F(IWDialogTest, NoDialogWithoutTheHostsFrame) {
  // Replaces the host of SetUp by one without a frame, so createInstance returns before
  // constructing anything.
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_EQ(IWDialog::createInstance(), nullptr);
}

}  // namespace
