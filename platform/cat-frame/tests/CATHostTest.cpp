#include <gtest/gtest.h>

#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATGetCATIALevelInfo.h"
#include "CATHostStandIn.h"
#include "CATIAApplication.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

class CATHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host goes before the desktop is reset, as its main window lives on that desktop.
    // Clearing here as well as in TearDown makes a test independent of what ran before it.
    cathost::removeHost();
    win::desktop::reset();
  }
  void TearDown() override {
    cathost::removeHost();
    win::desktop::reset();
  }
  // Takes over the string and frees it, so a BSTR passed here must not be used again.
  static std::string utf8(BSTR s) {
    CATUnicodeString u;
    u.BuildFromWChar(s);
    SysFreeString(s);
    return u.ConvertToUTF8();
  }
};

TEST_F(CATHostTest, NoHostMeansNoApplicationFrameOrLevel) {
  EXPECT_EQ(CATApplication::MainApplication(), nullptr);
  EXPECT_EQ(CATApplicationFrame::GetFrame(), nullptr);
  CATIALevelInfo info;
  EXPECT_EQ(CATGetCATIALevelInfo(&info), E_FAIL);
  // An application can exist without a frame; the two are asked for separately.
  cathost::HostBuilder().withoutFrame().build();
  EXPECT_NE(CATApplication::MainApplication(), nullptr);
  EXPECT_EQ(CATApplicationFrame::GetFrame(), nullptr);
}

TEST_F(CATHostTest, MainWindowCoversTheChosenMonitorAndHoldsThePowerInputField) {
  // The monitors lie side by side, meeting at x = 1920, so a window on the second cannot be
  // mistaken for one on the first. The second rectangle leaves 40 pixels free at the bottom.
  win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
  HMONITOR second = win::desktop::addMonitor({1920, 0, 3840, 1200}, {1920, 0, 3840, 1160});
  cathost::HostBuilder().onMonitor(second).build();
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_STREQ(frame->IsA(), "CATApplicationFrame");
  CATDlgDocument* doc = frame->GetApplicationDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(frame->GetMainWindow(), doc);
  HWND main = doc->GetWindowHandle();
  // With MONITOR_DEFAULTTONULL a window outside all monitors gives null instead of a nearby
  // monitor, so a match means the window really lies on the second.
  EXPECT_EQ(MonitorFromWindow(main, MONITOR_DEFAULTTONULL), second);
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_EQ(GetForegroundWindow(), main);

  HWND bar = doc->GetStatusBar()->GetWindowHandle();
  // GW_CHILD gives the first child in the window order and GW_HWNDNEXT its next sibling; the input
  // field is expected second.
  HWND first = GetWindow(bar, GW_CHILD);
  HWND next = GetWindow(first, GW_HWNDNEXT);
  char cls[1024];
  GetClassNameA(next, cls, sizeof cls);
  EXPECT_STREQ(cls, "Edit");
  EXPECT_EQ(cathost::statusBarPanes(), (std::vector<HWND>{first, next}));
  // GA_ROOT climbs the parents up to the top-level window, so the field is proved to be inside the
  // main window at whatever depth.
  EXPECT_EQ(GetAncestor(next, GA_ROOT), main);
}

TEST_F(CATHostTest, FrameAnswersTheAutomationObject) {
  cathost::HostBuilder()
      .program("D:\\CATIA\\B29\\win_b64\\code\\bin\\CNEXT.exe")
      .systemConfiguration(5, 29, 4, "win_b64")
      .build();
  CATIAApplication* app = nullptr;
  ASSERT_EQ(
      CATApplicationFrame::GetFrame()->QueryInterface(IID_CATIAApplication, reinterpret_cast<void**>(&app)),
      S_OK);
  // Starts false so that the true expected below must come from the call.
  CAT_VARIANT_BOOL visible = VARIANT_FALSE;
  app->get_Visible(visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
  CATBSTR name = nullptr;
  app->get_FullName(name);
  EXPECT_EQ(utf8(name), "D:\\CATIA\\B29\\win_b64\\code\\bin\\CNEXT.exe");
  SystemConfiguration* config = nullptr;
  ASSERT_EQ(app->get_SystemConfiguration(config), S_OK);
  CATLONG release = 0;
  config->get_Release(release);
  // The second number given to systemConfiguration(5, 29, 4, ...) is the release.
  EXPECT_EQ(release, 29);
  CATBSTR os = nullptr;
  config->get_OperatingSystem(os);
  EXPECT_EQ(utf8(os), "win_b64");
  config->Release();
  // Five getters were called: three on the application and two on its configuration. The query for
  // the interface and the release are not counted.
  EXPECT_EQ(cathost::applicationObjectCalls(), 5);

  // Batch: not visible, the main window hidden.
  cathost::setVisible(false);
  app->get_Visible(visible);
  EXPECT_EQ(visible, VARIANT_FALSE);
  EXPECT_FALSE(IsWindowVisible(CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle()));
  app->Release();

  cathost::HostBuilder().withoutApplicationObject().build();
  // The frame is there, but it does not answer this interface when the host was built without the
  // object.
  EXPECT_EQ(
      CATApplicationFrame::GetFrame()->QueryInterface(IID_CATIAApplication, reinterpret_cast<void**>(&app)),
      E_NOINTERFACE);
}

TEST_F(CATHostTest, ArgumentsStartWithTheProgram) {
  cathost::HostBuilder().arguments({"-batch", "-macro", "C:\\scripts\\run.CATScript"}).build();
  CATApplication* app = CATApplication::MainApplication();
  // Three arguments were given and the program takes index 0, which makes four; index 3 is the
  // last and 4, one past the end, gives an empty string.
  ASSERT_EQ(app->GetArgumentCount(), 4);
  EXPECT_EQ(app->GetArgument(1), "-batch");
  EXPECT_EQ(app->GetArgument(3), "C:\\scripts\\run.CATScript");
  EXPECT_EQ(app->GetArgument(4), "");
  cathost::setArguments({});
  // An empty list still leaves the program itself.
  EXPECT_EQ(app->GetArgumentCount(), 1);
}

TEST_F(CATHostTest, LevelInfoAndStatusMessages) {
  cathost::HostBuilder().levelInfo(5, 31, 1).build();
  CATIALevelInfo info{};
  ASSERT_EQ(CATGetCATIALevelInfo(&info), S_OK);
  EXPECT_EQ(info.release, 31);
  cathost::setLevelInfoAvailable(false);
  EXPECT_EQ(CATGetCATIALevelInfo(&info), E_FAIL);
  // The refused call counts as well as the one that succeeded.
  EXPECT_EQ(cathost::levelInfoCalls(), 2);

  CATApplicationFrame::GetFrame()->SetMessage("Saving the assembly", 0);
  ASSERT_EQ(cathost::statusMessages().size(), 1u);
  EXPECT_EQ(cathost::statusMessages()[0].text, "Saving the assembly");
  EXPECT_EQ(cathost::statusMessages()[0].type, 0);
  cathost::removeHost();
  // Messages and windows belong to the host: both are gone once it is removed, without a desktop
  // reset.
  EXPECT_TRUE(cathost::statusMessages().empty());
  EXPECT_TRUE(win::desktop::windows().empty());
}

}  // namespace
