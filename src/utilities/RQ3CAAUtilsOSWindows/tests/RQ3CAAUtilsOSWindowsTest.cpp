/*
 * Exercises the window wrappers on a simulated desktop and host. Tests place monitors, windows and
 * status bar panes, queue message box answers or make a service unavailable, then compare the
 * returned code with what the desktop recorded. The library state is static and outlives a test,
 * so the fixture clears it during set-up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATHostStandIn.h"
#include "ProcessThreadsApi.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "RQ3HostTest.h"
#include "WinDesktop.h"
#include "WinUser.h"

// The library loads "Shcore.dll" once per process; tests start each case afresh.
struct RQ3CAAUtilsOSWindowsTestPeer {
  // Both members must be reset together: a null handle with the flag still set would block every
  // later load.
  static void forgetShcore() {
    RQ3CAAUtilsOSWindows::_p_shcore_module = nullptr;
    RQ3CAAUtilsOSWindows::_shcore_module_initialized = false;
  }
};

namespace {

using win::desktop::WindowSpec;

class RQ3CAAUtilsOSWindowsTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Without this, the load counts and the missing library case would depend on which tests ran
    // earlier in the process.
    RQ3CAAUtilsOSWindowsTestPeer::forgetShcore();
  }
  // Call this only after a host has been built, as neither the frame nor the document is checked
  // for null.
  static HWND mainWindow() {
    return CATApplicationFrame::GetFrame()->GetApplicationDocument()->GetWindowHandle();
  }
  // By default this is a visible top-level window of 200 by 100 at the origin, so it lies on any
  // monitor that covers that corner.
  static HWND window(const std::string& cls, HWND parent = nullptr, DWORD style = WS_VISIBLE) {
    WindowSpec s;
    s.className = cls;
    s.parent = parent;
    s.style = style;
    s.rect = RECT{0, 0, 200, 100};
    return win::desktop::createWindow(s);
  }
};

TEST_F(RQ3CAAUtilsOSWindowsTest, ApplicationHandleIsTheMainFramesWindow) {
  // A made-up non-null handle, never used as a window, so that the null check shows the failing
  // call wrote to it.
  HWND h = reinterpret_cast<HWND>(1);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getApplicationHandle(h), E_FAIL);
  EXPECT_EQ(h, nullptr);
  cathost::HostBuilder().build();
  ASSERT_EQ(RQ3CAAUtilsOSWindows::getApplicationHandle(h), S_OK);
  EXPECT_EQ(h, mainWindow());
}

TEST_F(RQ3CAAUtilsOSWindowsTest, PowerInputFieldIsTheFirstPaneOfClassEditExactly) {
  struct Case {
    std::vector<std::string> panes;
    int expected;  // index of the pane found, -1 for none
  };
  // In the second row EditBox merely starts with the right text, and the first of two exact
  // matches wins, giving index 2. In the third row the lower-case name does not count.
  const Case cases[] = {
      {{"Edit"}, 0},
      {{"Static", "EditBox", "Edit", "Edit"}, 2},
      {{"Static", "EditPrefix", "edit"}, -1},
      {{}, -1},
  };
  for (const Case& c : cases) {
    cathost::HostBuilder().statusBarPanes(c.panes).build();
    HWND h = reinterpret_cast<HWND>(1);
    HRESULT hr = RQ3CAAUtilsOSWindows::getPowerInputHandle(h);
    if (c.expected < 0) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(h, nullptr);
    } else {
      EXPECT_EQ(hr, S_OK);
      EXPECT_EQ(h, cathost::statusBarPanes()[static_cast<size_t>(c.expected)]);
    }
  }
  cathost::removeHost();
  // It may stay uninitialised, since the function assigns it before anything else.
  HWND h;
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getPowerInputHandle(h), E_FAIL);
}

TEST_F(RQ3CAAUtilsOSWindowsTest, DpiIsTheMonitorsOfTheMainFrame) {
  win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
  // 144 differs from the fallback of 96, so the values below can only come from this monitor.
  HMONITOR big = win::desktop::addMonitor({1920, 0, 5760, 2160}, {1920, 0, 5760, 2120}, 144, 144);
  cathost::HostBuilder().onMonitor(big).build();
  unsigned x = 0, y = 0;
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getDpi(&x, &y), S_OK);
  EXPECT_EQ(x, 144u);
  EXPECT_EQ(y, 144u);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getDpi(&x, &y), S_OK);
  EXPECT_EQ(win::desktop::loadLibraryCalls("Shcore.dll"), 1);  // loaded once
}

TEST_F(RQ3CAAUtilsOSWindowsTest, MissingShcoreGivesTheDefaultAndIsNotRetried) {
  HMONITOR m = win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 120, 120);
  cathost::HostBuilder().onMonitor(m).build();
  // The library must be missing before the first getDpi call, because that call decides the
  // outcome for good.
  win::desktop::setShcoreAvailable(false);
  unsigned x = 0, y = 0;
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getDpi(&x, &y), E_FAIL);
  EXPECT_EQ(x, 96u);
  EXPECT_EQ(y, 96u);
  win::desktop::setShcoreAvailable(true);
  // The library is available again, but the flag from the first attempt prevents another; the
  // count of 1 below is that failed load.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getDpi(&x, &y), E_FAIL);
  EXPECT_EQ(x, 96u);
  EXPECT_EQ(win::desktop::loadLibraryCalls("Shcore.dll"), 1);
}

TEST_F(RQ3CAAUtilsOSWindowsTest, NoMonitorMeansNoLoadYet) {
  win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 120, 120);
  // The rectangle lies wholly to the left of and above the only monitor, so the frame has no
  // monitor.
  cathost::HostBuilder().mainWindowRect({-4000, -4000, -3000, -3000}).build();
  unsigned x = 0, y = 0;
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getDpi(&x, &y), E_FAIL);
  EXPECT_EQ(x, 96u);
  EXPECT_EQ(win::desktop::loadLibraryCalls("Shcore.dll"), 0);
  // Once the frame is on a monitor the library is loaded.
  MoveWindow(mainWindow(), 0, 0, 800, 600, FALSE);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getDpi(&x, &y), S_OK);
  EXPECT_EQ(x, 120u);
  // The pointers are checked before the frame or the library is looked at, so this fails although
  // all else is in place.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::getDpi(nullptr, &y), E_INVALIDARG);
}

TEST_F(RQ3CAAUtilsOSWindowsTest, MonitorAndWorkAreaOfAWindow) {
  // The work area starts 40 below the monitor's top edge, so the top value tells it from the full
  // monitor rectangle.
  HMONITOR m = win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 40, 1920, 1080});
  HWND on = window("Frame");
  WindowSpec off;
  off.className = "Frame";
  off.rect = RECT{5000, 5000, 5100, 5100};
  HWND away = win::desktop::createWindow(off);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::monitorFromWindow(on), m);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::monitorFromWindow(away), nullptr);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::monitorFromWindow(nullptr), nullptr);
  RECT r = RQ3CAAUtilsOSWindows::monitorWorkAreaFromWindow(on);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.bottom, 1080);
  r = RQ3CAAUtilsOSWindows::monitorWorkAreaFromWindow(away);
  // The combined bits are zero only if all four edges are zero.
  EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
}

TEST_F(RQ3CAAUtilsOSWindowsTest, MessageBoxAnswersMapToTheSystemsCodes) {
  const std::pair<int, int> answers[] = {{IDOK, 1},    {IDCANCEL, 2}, {IDYES, 3},   {IDNO, 4},
                                         {IDRETRY, 0}, {IDABORT, 0},  {IDIGNORE, 0}};
  HWND owner = window("Frame");
  CATUnicodeString text;
  // The literal is split because a hex escape takes in every hex digit that follows: an "e"
  // directly after \xa9 would become part of the escape.
  text.BuildFromUTF8(
      "Sauvegarde termin\xc3\xa9"
      "e");
  for (const auto& [button, expected] : answers) {
    // The simulated box takes its answer from this queue, so one is queued before each call.
    win::desktop::queueMessageBoxAnswer(button);
    EXPECT_EQ(RQ3CAAUtilsOSWindows::showMessageBox(owner, text, "Corvane", MB_ICONQUESTION | MB_YESNO),
              expected)
        << button;
  }
  auto boxes = win::desktop::messageBoxes();
  ASSERT_EQ(boxes.size(), 7u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].text,
            "Sauvegarde termin\xc3\xa9"
            "e");
  EXPECT_EQ(boxes[0].caption, "Corvane");
  // MB_ICONQUESTION is 0x20 and MB_YESNO is 0x4, so the flags were passed on unchanged.
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(0x24));
}

TEST_F(RQ3CAAUtilsOSWindowsTest, ToFrontBringsTheTopLevelAncestorForward) {
  HWND top = window("Frame");
  // The pane sits two levels below the frame, so passing it to toFront shows that the climb goes
  // to the root and not just to the parent.
  HWND inner = window("Pane", window("Group", top));
  WindowSpec s;
  s.className = "Companion";
  s.threadId = win::desktop::otherThreadId();
  HWND companion = win::desktop::createWindow(s);

  // The foreground belongs to another thread: attach, set, detach.
  win::desktop::setForegroundWindow(companion);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::toFront(inner), S_OK);
  EXPECT_EQ(GetForegroundWindow(), top);
  auto calls = win::desktop::attachThreadInputCalls();
  // An assertion, because the entries are indexed next.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].doAttach);
  EXPECT_EQ(calls[0].attachTo, s.threadId);
  EXPECT_FALSE(calls[1].doAttach);
  EXPECT_TRUE(calls[1].succeeded);

  // The calling thread owns the foreground: no attachment.
  HWND other = window("Other");
  // The first call left the frame in front, and it belongs to the calling thread, so the direct
  // branch runs. The recorded calls add up over the test, hence still 2 below.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::toFront(other), S_OK);
  EXPECT_EQ(GetForegroundWindow(), other);
  EXPECT_EQ(win::desktop::attachThreadInputCalls().size(), 2u);

  win::desktop::setForegroundWindow(companion);
  win::desktop::refuseAttachThreadInput(true);
  // A refused attachment returns before the foreground is touched, so the companion stays in
  // front.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::toFront(top), E_FAIL);
  EXPECT_EQ(GetForegroundWindow(), companion);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::toFront(nullptr), E_FAIL);
}

TEST_F(RQ3CAAUtilsOSWindowsTest, RestoreWindowLeavesMaximisedWindowsAlone) {
  HWND top = window("Frame");
  HWND child = window("Pane", top);
  ShowWindow(top, SW_MINIMIZE);
  // The child is passed, but its minimised root is the window restored.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::restoreWindow(child), S_OK);
  EXPECT_FALSE(IsIconic(top));

  ShowWindow(top, SW_SHOWMAXIMIZED);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::restoreWindow(child), E_FAIL);
  EXPECT_TRUE(IsZoomed(top));

  HWND hidden = window("Hidden", nullptr, WS_MINIMIZE);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::restoreWindow(hidden), E_FAIL);  // it was hidden
  // The window was shown and restored all the same: E_FAIL reports its earlier hidden state, not a
  // lack of effect.
  EXPECT_TRUE(IsWindowVisible(hidden));
  EXPECT_FALSE(IsIconic(hidden));
  EXPECT_EQ(RQ3CAAUtilsOSWindows::restoreWindow(nullptr), E_FAIL);
}

TEST_F(RQ3CAAUtilsOSWindowsTest, HideAndUpdateReportWhatHappened) {
  HWND h = window("Frame");
  EXPECT_EQ(RQ3CAAUtilsOSWindows::hideWindow(h), S_OK);
  EXPECT_FALSE(IsWindowVisible(h));
  // The second hide finds the window already hidden, which ShowWindow reports as FALSE.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::hideWindow(h), E_FAIL);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::hideWindow(nullptr), E_FAIL);
  // The window is still hidden here, and the update is nevertheless accepted and counted.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::updateWindow(h), S_OK);
  EXPECT_EQ(win::desktop::repaintCount(h), 1);
  DestroyWindow(h);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::updateWindow(h), E_FAIL);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::updateWindow(nullptr), E_FAIL);
}

TEST_F(RQ3CAAUtilsOSWindowsTest, ReplaceParentMovesTheAncestorDirectlyUnderParent) {
  HWND top = window("Frame");
  HWND group = window("Group", top);
  // The chain is Leaf in Inner in Group in Frame, so the ancestor directly under Frame is Group.
  HWND leaf = window("Leaf", window("Inner", group));
  HWND target = window("Target");

  EXPECT_EQ(RQ3CAAUtilsOSWindows::replaceParent(leaf, top, target), S_OK);
  EXPECT_EQ(GetParent(group), target);
  // Leaf was not moved itself; it has a new root because Group took it along.
  EXPECT_EQ(GetAncestor(leaf, GA_ROOT), target);

  // Not under that parent: nothing moves.
  HWND stranger = window("Stranger");
  // The climb runs through Inner, Group and Target and then out of parents without meeting the
  // stranger, which counts as success.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::replaceParent(leaf, stranger, top), S_OK);
  EXPECT_EQ(GetParent(group), target);

  EXPECT_EQ(RQ3CAAUtilsOSWindows::replaceParent(leaf, nullptr, top), E_FAIL);
  EXPECT_EQ(RQ3CAAUtilsOSWindows::replaceParent(nullptr, top, target), S_OK);
  // Group now sits under Target, so the climb succeeds; the null target alone causes E_FAIL.
  EXPECT_EQ(RQ3CAAUtilsOSWindows::replaceParent(leaf, target, nullptr), E_FAIL);
}

}  // namespace
