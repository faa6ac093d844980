/*
 * Checks how a text set on a window travels to it: directly on the window's own thread, through a
 * posted job from another thread, and through the transport between processes. The fixture
 * registers a Pump as the poster of the test's thread, so work from elsewhere waits until the test
 * calls run, and the moment of arrival can be checked. The procedure of the test field writes what
 * it hears to the shared list "told". Texts from the transport are also given to an observer.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ProcessThreadsApi.h"
#include "WinCodePage.h"
#include "WinDesktop.h"
#include "WinDesktopState.h"
#include "WinUser.h"

namespace {

// The texts a window's procedure was told of, with the text it read back then.
std::vector<std::string> told;

// Reads the window's text back while handling WM_SETTEXT. An entry such as "ready|ready" shows
// that the new text was already stored when the procedure was told; an old text after the bar
// would show the reverse order.
LRESULT CALLBACK textProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) {
    WCHAR now[64] = {};
    GetWindowTextW(window, now, 64);
    told.push_back(win::utf16ToUtf8(reinterpret_cast<LPCWSTR>(lParam)) + "|" + win::utf16ToUtf8(now));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A message pump of the test's thread: work from elsewhere waits here until pumped.
struct Pump {
  std::mutex lock;
  std::deque<std::function<void()>> work;
  void post(std::function<void()> f) {
    std::lock_guard<std::mutex> g(lock);
    work.push_back(std::move(f));
  }
  // Runs jobs in the order they were posted until none is left, and returns how many ran. A job
  // that posts another gets it run in the same call.
  size_t run() {
    size_t n = 0;
    while (true) {
      std::function<void()> f;
      {
        // The lock covers taking the job out, not running it: a job that called post under this
        // lock would block on the mutex its own thread holds.
        std::lock_guard<std::mutex> g(lock);
        if (work.empty()) return n;
        f = std::move(work.front());
        work.pop_front();
      }
      f();
      ++n;
    }
  }
};

class WinWindowTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::desktop::reset();
    told.clear();
    // The poster keeps a pointer to this fixture, so TearDown has to take it away before the
    // fixture goes.
    win::desktop::setThreadPoster(GetCurrentThreadId(), [this](std::function<void()> f) { pump.post(f); });
    field = win::desktop::createWindow({"Edit", "", nullptr, nullptr, WS_VISIBLE});
    SetWindowLongPtrW(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&textProc));
  }
  void TearDown() override {
    // The order matters: first the transport is closed and the poster removed, so neither brings
    // new work; then waiting jobs run while the field still exists; the reset that removes the
    // windows comes last.
    win::desktop::closeToOtherProcesses();
    win::desktop::setThreadPoster(GetCurrentThreadId(), win::desktop::Poster());
    pump.run();
    win::desktop::reset();
  }
  std::string text(HWND window) {
    WCHAR buffer[256] = {};
    GetWindowTextW(window, buffer, 256);
    return win::utf16ToUtf8(buffer);
  }

  Pump pump;
  HWND field = nullptr;
};

TEST_F(WinWindowTextTest, TheProcedureHearsOfTheTextOnceItIsSet) {
  EXPECT_TRUE(SetWindowTextW(field, u"Mav2Save"));
  EXPECT_EQ(told, std::vector<std::string>{"Mav2Save|Mav2Save"});
  // A window without a procedure of its own just takes it.
  HWND plain = win::desktop::createWindow({"Static", "", nullptr, nullptr, WS_VISIBLE});
  EXPECT_TRUE(SetWindowTextA(plain, "ready"));
  EXPECT_EQ(text(plain), "ready");
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(pump.run(), 0u) << "nothing travels on the window's own thread";
}

// Another thread's text reaches the window on the window's own thread, each text once.
TEST_F(WinWindowTextTest, AnotherThreadsTextArrivesThroughThePump) {
  std::thread other([&] {
    EXPECT_TRUE(SetWindowTextW(field, u"Msg2DCH 1"));
    EXPECT_TRUE(SetWindowTextW(field, u"Msg2DCH 1"));
  });
  // The join ends although nothing has been pumped, which shows that SetWindowTextW does not wait
  // for the window's thread. If it did, both threads would wait for each other.
  other.join();
  EXPECT_EQ(text(field), "") << "not before the pump runs";
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(pump.run(), 2u);
  EXPECT_EQ(text(field), "Msg2DCH 1");
  // Two equal texts give two entries: a repeated text is a message of its own and must not be
  // merged with the one before.
  EXPECT_EQ(told, (std::vector<std::string>{"Msg2DCH 1|Msg2DCH 1", "Msg2DCH 1|Msg2DCH 1"}));

  // A thread without a pump gets texts at once, on the caller's thread.
  win::desktop::setThreadPoster(GetCurrentThreadId(), win::desktop::Poster());
  std::thread third([&] { EXPECT_TRUE(SetWindowTextW(field, u"now")); });
  third.join();
  EXPECT_EQ(text(field), "now");
}

TEST_F(WinWindowTextTest, HandlesCarryTheProcessSpace) {
  const int space = win::desktop::handleSpace();
  EXPECT_GE(space, 1);
  EXPECT_LE(space, win::desktop::kHandleSpaces);
  EXPECT_EQ(win::desktop::handleSpace(field), space);
  EXPECT_EQ(win::desktop::handleSpace(GetDesktopWindow()), 0);
  EXPECT_EQ(win::desktop::handleSpace(nullptr), 0);
  // Staying within 31 bits keeps the handle positive when it is written as a signed number and
  // read back.
  EXPECT_LE(reinterpret_cast<uintptr_t>(field), 0x7FFFFFFFu) << "a handle is written as a 32-bit \"%ld\"";
}

// The transport between processes, reached here through this process's own space.
TEST_F(WinWindowTextTest, TextsFromOtherProcessesArriveThroughThePump) {
  // The result tells three cases apart: -1 when no process listens for that handle space, 0 when
  // one listens but the handle names no window, 1 when the text was taken.
  EXPECT_EQ(win::desktop::detail::sendTextToOtherProcess(field, u"x"), -1) << "nobody listens yet";
  std::vector<std::string> heard;
  win::desktop::setIncomingTextObserver([&](HWND window, const std::string& text) {
    EXPECT_EQ(window, field);
    heard.push_back(text);
  });
  ASSERT_TRUE(win::desktop::openToOtherProcesses());
  EXPECT_TRUE(win::desktop::openedToOtherProcesses());
  EXPECT_TRUE(win::desktop::openToOtherProcesses()) << "open already";

  EXPECT_EQ(
      win::desktop::detail::sendTextToOtherProcess(field, u"Msg2@QV2:to=QVPanels::{\"a\":\"\u00e9\"}<EOF>"),
      1);
  EXPECT_EQ(text(field), "");
  // One text makes one job, and the field stays empty until it runs. The accented letter also
  // checks the way through UTF-16 and UTF-8.
  EXPECT_EQ(pump.run(), 1u);
  EXPECT_EQ(text(field), "Msg2@QV2:to=QVPanels::{\"a\":\"\u00e9\"}<EOF>");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(heard, std::vector<std::string>{"Msg2@QV2:to=QVPanels::{\"a\":\"\u00e9\"}<EOF>"});
  win::desktop::setIncomingTextObserver(nullptr);

  // A handle of this space that names no window.
  HWND gone = win::desktop::createWindow({"Edit", "", nullptr, nullptr, WS_VISIBLE});
  DestroyWindow(gone);
  EXPECT_EQ(win::desktop::detail::sendTextToOtherProcess(gone, u"late"), 0);

  win::desktop::closeToOtherProcesses();
  EXPECT_FALSE(win::desktop::openedToOtherProcesses());
  EXPECT_EQ(win::desktop::detail::sendTextToOtherProcess(field, u"after"), -1);
  EXPECT_EQ(pump.run(), 0u);
}

// A handle of a space no process holds: the text goes nowhere, and says so.
TEST_F(WinWindowTextTest, AWindowOfAnUnreachableProcessTakesNoText) {
  // Picks the next space and wraps from the last to 1: of 8 spaces, 3 would give 4 and 8 would
  // give 1. Space 0 is left out, as it belongs to no process.
  const int other = win::desktop::handleSpace() % win::desktop::kHandleSpaces + 1;
  HWND elsewhere =
      reinterpret_cast<HWND>((static_cast<uintptr_t>(other) << win::desktop::kHandleSpaceShift) + 0x10020);
  // The probe finds out whether some running process holds that space; if so, the expectations
  // below would not apply.
  if (win::desktop::detail::sendTextToOtherProcess(elsewhere, u"probe") != -1)
    GTEST_SKIP() << "another process holds space " << other;
  EXPECT_FALSE(SetWindowTextW(elsewhere, u"Mav2Save"));
  EXPECT_FALSE(IsWindow(elsewhere));
}

}  // namespace
