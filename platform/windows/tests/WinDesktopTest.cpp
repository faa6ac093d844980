/*
 * Checks the Windows window, monitor, module and message box calls on a Linux host, where
 * win::desktop holds the state behind them. A test sets a scene through win::desktop (windows,
 * monitors, queued answers, refused modules), calls the Windows function, then reads the outcome
 * through other Windows calls or through the records win::desktop keeps. That state outlives a
 * single test, so the fixture resets it on both sides of each one. Several checks depend on what
 * earlier lines of the same test left behind, such as the parent, the active window or the
 * foreground, so their order matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "LibLoaderApi.h"
#include "ProcessThreadsApi.h"
#include "ShellScalingApi.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinDesktop.h"
#include "WinError.h"
#include "WinUser.h"

namespace {

using win::desktop::WindowSpec;

class WinDesktopTest : public ::testing::Test {
 protected:
  // Resetting before as well as after means a test neither inherits windows, monitors or settings
  // nor leaves any to whatever runs next in the process.
  void SetUp() override { win::desktop::reset(); }
  void TearDown() override { win::desktop::reset(); }

  // Without a parent the window is top-level; with one, rect is relative to that parent. The
  // thread is left unset, which makes the window belong to the calling thread.
  static HWND make(const std::string& cls, HWND parent = nullptr, RECT rect = {0, 0, 100, 100}) {
    WindowSpec s;
    s.className = cls;
    s.parent = parent;
    s.rect = rect;
    return win::desktop::createWindow(s);
  }
  // The returned count leaves out the terminator, so a failed call, which returns 0, gives an
  // empty string instead of reading an unset buffer.
  static std::string className(HWND h) {
    char buf[1024];
    int n = GetClassNameA(h, buf, sizeof buf);
    return std::string(buf, static_cast<size_t>(n));
  }
};

TEST_F(WinDesktopTest, ChildrenWalkInCreationOrderAndFollowReparenting) {
  HWND top = make("Frame");
  HWND a = make("Static", top);
  HWND b = make("EditBox", top);
  HWND c = make("Edit", top);
  // GW_CHILD gives the child created first and GW_HWNDNEXT steps through its siblings, with null
  // after the last.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
  EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(className(b), "EditBox");
  EXPECT_EQ(GetParent(b), top);
  EXPECT_EQ(GetAncestor(c, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_ROOT), top);

  HWND other = make("Other");
  // SetParent returns the parent the window had before. Once b has left, the walk under top goes
  // from a straight to c.
  EXPECT_EQ(SetParent(b, other), top);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
  EXPECT_EQ(GetParent(b), other);
  // A window cannot become a child of its own descendant.
  EXPECT_EQ(SetParent(other, b), nullptr);
  // Back to the desktop: the previous parent is reported, the window is top-level.
  EXPECT_EQ(SetParent(b, nullptr), other);
  // The two calls name the same situation differently: GetParent gives null for a top-level
  // window, while SetParent reports the desktop window as its previous parent.
  EXPECT_EQ(GetParent(b), nullptr);
  EXPECT_EQ(SetParent(b, top), GetDesktopWindow());

  // The line above put b back under top, so b goes down with it; other was never below top and
  // survives.
  EXPECT_TRUE(DestroyWindow(top));
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_TRUE(IsWindow(other));
}

TEST_F(WinDesktopTest, ClassNamesAndTextsAreCutToTheBuffer) {
  WindowSpec s;
  s.className = "NEWPITEdit";
  s.text = "Mav2Save caf\xc3\xa9";
  HWND h = win::desktop::createWindow(s);
  char small[5];
  // The returned length does not count the terminator: five bytes hold "NEWP" and the final zero,
  // so the answer is 4.
  EXPECT_EQ(GetClassNameA(h, small, sizeof small), 4);
  EXPECT_STREQ(small, "NEWP");
  WCHAR text[64];
  // The text is given as UTF-8, 14 bytes with a two-byte last letter, but the wide call counts
  // UTF-16 units, hence 13.
  EXPECT_EQ(GetWindowTextW(h, text, 64), 13);
  EXPECT_EQ(std::u16string(text), u"Mav2Save caf\u00e9");
  EXPECT_TRUE(SetWindowTextW(h, u"Msg2DCH 1"));
  EXPECT_EQ(GetWindowTextLengthW(h), 9);
  EXPECT_EQ(GetClassNameA(nullptr, small, sizeof small), 0);
}

TEST_F(WinDesktopTest, ShowStatesFollowWindowsRules) {
  HWND h = make("Frame");
  // ShowWindow returns whether the window was visible before the call, not whether the call
  // worked. It is true here because the window was created visible.
  EXPECT_TRUE(ShowWindow(h, SW_SHOWMAXIMIZED));
  EXPECT_TRUE(IsZoomed(h));
  ShowWindow(h, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  EXPECT_FALSE(IsZoomed(h));
  // Restoring a window minimised from maximised brings it back maximised.
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsIconic(h));
  EXPECT_TRUE(IsZoomed(h));
  // The first restore only undid the minimising; it takes a second one to leave the maximised
  // state.
  ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(h));

  EXPECT_TRUE(ShowWindow(h, SW_HIDE));
  EXPECT_FALSE(ShowWindow(h, SW_HIDE));  // was already hidden
  HWND child = make("Child", h);
  EXPECT_FALSE(IsWindowVisible(child));  // a hidden parent hides its children
  // False again means "was hidden before". The show did take effect, as the child becoming visible
  // proves, though the child itself was never touched.
  EXPECT_FALSE(ShowWindow(h, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WinDesktopTest, ChildRectanglesAreRelativeToTheirParent) {
  // Screen position is the parent's corner plus the child's own rectangle: left 100 + 10 = 110,
  // top 50 + 20 = 70, right 100 + 110 = 210, bottom 50 + 220 = 270.
  HWND top = make("Frame", nullptr, {100, 50, 900, 650});
  HWND child = make("Pane", top, {10, 20, 110, 220});
  RECT r;
  ASSERT_TRUE(GetWindowRect(child, &r));
  EXPECT_EQ(r.left, 110);
  EXPECT_EQ(r.top, 70);
  EXPECT_EQ(r.right, 210);
  EXPECT_EQ(r.bottom, 270);
  // Moving the parent carries the child along, so its left edge becomes 0 + 10. The final TRUE
  // asks for a repaint, which is counted for the moved window.
  MoveWindow(top, 0, 0, 800, 600, TRUE);
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(win::desktop::repaintCount(top), 1);
}

TEST_F(WinDesktopTest, ForegroundOfAnotherThreadNeedsAttachedInput) {
  HWND mine = make("Frame");
  WindowSpec s;
  s.className = "Companion";
  s.threadId = win::desktop::otherThreadId();
  HWND theirs = win::desktop::createWindow(s);
  // This sets the scene directly and is not bound by the rule under test, which applies to
  // SetForegroundWindow.
  win::desktop::setForegroundWindow(theirs);
  EXPECT_EQ(GetWindowThreadProcessId(theirs, nullptr), s.threadId);

  EXPECT_FALSE(SetForegroundWindow(mine));
  DWORD me = GetCurrentThreadId();
  ASSERT_TRUE(AttachThreadInput(me, s.threadId, TRUE));
  EXPECT_TRUE(SetForegroundWindow(mine));
  EXPECT_TRUE(AttachThreadInput(me, s.threadId, FALSE));
  EXPECT_FALSE(AttachThreadInput(me, s.threadId, FALSE));  // not attached any more
  EXPECT_EQ(GetForegroundWindow(), mine);
  // The caller owns the foreground now: no attachment needed.
  EXPECT_TRUE(SetForegroundWindow(theirs));

  // A refused attachment is recorded too. The four calls are the attach, the detach, the detach
  // that failed and this refused attach.
  win::desktop::refuseAttachThreadInput(true);
  EXPECT_FALSE(AttachThreadInput(me, s.threadId, TRUE));
  EXPECT_EQ(win::desktop::attachThreadInputCalls().size(), 4u);
}

// Showing a hidden top-level window activates it, unless another thread has
// the foreground; a child window is never activated.
TEST_F(WinDesktopTest, TheActiveWindowIsTheForegroundWindowOfTheCallingThread) {
  HWND frame = make("Frame");
  WindowSpec hidden;
  hidden.className = "Dialog";
  hidden.owner = frame;
  // A style of 0 lacks the visible bit, so the dialog starts hidden and the later ShowWindow is a
  // real change from hidden to shown.
  hidden.style = 0;
  HWND dialog = win::desktop::createWindow(hidden);
  HWND child = make("Pane", frame);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(SetActiveWindow(frame), nullptr);  // none was active
  EXPECT_EQ(GetActiveWindow(), frame);
  // A child is turned down with null, and the window that was active stays so.
  EXPECT_EQ(SetActiveWindow(child), nullptr);
  EXPECT_EQ(GetActiveWindow(), frame);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetForegroundWindow(), dialog);
  EXPECT_EQ(SetActiveWindow(frame), dialog);

  WindowSpec other;
  other.className = "DevTools";
  other.threadId = win::desktop::otherThreadId();
  HWND theirs = win::desktop::createWindow(other);
  win::desktop::setForegroundWindow(theirs);
  // The active window is derived from the foreground: once another thread's window holds it, the
  // calling thread has none, although frame and dialog still exist.
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(SetActiveWindow(frame), nullptr);
  // Hiding comes first because only showing a hidden window could activate it; the foreground must
  // stay with the other thread even then.
  ShowWindow(dialog, SW_HIDE);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(GetForegroundWindow(), theirs);
  EXPECT_EQ(SetActiveWindow(theirs), nullptr);  // not the caller's
}

TEST_F(WinDesktopTest, TheCursorAndMulDiv) {
  // Starting from 7 shows that the call really writes the zeros.
  POINT p{7, 7};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  win::desktop::setCursorPos(640, -20);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.y, -20);
  EXPECT_FALSE(GetCursorPos(nullptr));
  win::desktop::reset();
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 0);

  EXPECT_EQ(MulDiv(350, 144, 96), 525);
  EXPECT_EQ(MulDiv(50, 120, 96), 63);  // 62.5 rounds up
  EXPECT_EQ(MulDiv(-50, 120, 96), -63);
  // Halves round away from zero on either side: 5 / -2 = -2.5 gives -3. A zero divisor gives -1,
  // and so does a result too large for an int, as in 0x7fffffff * 4 / 2. A caller cannot tell
  // these from a true -1.
  EXPECT_EQ(MulDiv(5, 1, -2), -3);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
  EXPECT_EQ(MulDiv(0x7fffffff, 4, 2), -1);
}

TEST_F(WinDesktopTest, WindowsCreatedOnAnotherThreadBelongToIt) {
  DWORD other = 0;
  HWND h = nullptr;
  std::thread t([&] {
    other = GetCurrentThreadId();
    WindowSpec s;
    s.className = "Worker";
    h = win::desktop::createWindow(s);
  });
  // The join must come before h and other are read, since the worker writes both. The window still
  // names its thread after that thread has ended.
  t.join();
  EXPECT_NE(other, GetCurrentThreadId());
  EXPECT_EQ(GetWindowThreadProcessId(h, nullptr), other);
}

TEST_F(WinDesktopTest, MonitorOfAWindowIsTheOneItOverlapsMost) {
  // The monitor added first becomes the primary one and gets the device name ending in DISPLAY1.
  HMONITOR left = win::desktop::addMonitor({0, 0, 1920, 1080}, {0, 0, 1920, 1040});
  HMONITOR right = win::desktop::addMonitor({1920, 0, 4480, 1440}, {1920, 0, 4480, 1400}, 144, 144);
  // The window spans 1800 to 2600, so 120 columns lie on the left monitor and 680 on the right
  // one, which wins although the window's corner is on the left.
  HWND h = make("Frame", nullptr, {1800, 100, 2600, 700});
  EXPECT_EQ(MonitorFromWindow(h, MONITOR_DEFAULTTONULL), right);
  HWND off = make("Frame", nullptr, {-5000, -5000, -4000, -4000});
  EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTOPRIMARY), left);
  EXPECT_EQ(MonitorFromWindow(off, MONITOR_DEFAULTTONEAREST), left);

  MONITORINFO info{};
  EXPECT_FALSE(GetMonitorInfoA(right, &info));  // cbSize not set
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfoA(right, &info));
  EXPECT_EQ(info.rcWork.bottom, 1400);
  EXPECT_EQ(info.dwFlags, 0u);
  // cbSize tells the call which structure it was given; with the larger size it also fills in the
  // device name.
  MONITORINFOEXA ex{};
  ex.cbSize = sizeof ex;
  ASSERT_TRUE(GetMonitorInfoA(left, &ex));
  EXPECT_EQ(ex.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  EXPECT_STREQ(ex.szDevice, "\\\\.\\DISPLAY1");
}

TEST_F(WinDesktopTest, ShcoreAnswersTheMonitorDpiOrIsAbsent) {
  HMONITOR m = win::desktop::addMonitor({0, 0, 3840, 2160}, {0, 0, 3840, 2120}, 192, 192);
  HMODULE shcore = LoadLibraryW(u"Shcore.dll");
  ASSERT_NE(shcore, nullptr);
  auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(GetProcAddress(shcore, "GetDpiForMonitor"));
  ASSERT_NE(getDpi, nullptr);
  EXPECT_EQ(GetProcAddress(shcore, "SetProcessDpiAwareness"), nullptr);
  UINT x = 0, y = 0;
  EXPECT_EQ(getDpi(m, MDT_EFFECTIVE_DPI, &x, &y), S_OK);
  EXPECT_EQ(x, 192u);
  // The 7 shows that a failing call leaves the output values alone.
  x = 7;
  EXPECT_EQ(getDpi(nullptr, MDT_EFFECTIVE_DPI, &x, &y), E_INVALIDARG);
  EXPECT_EQ(x, 7u);

  win::desktop::setShcoreAvailable(false);
  // The load fails but still counts. Case and the .dll ending are ignored in the count, so
  // "Shcore.dll" and "SHCORE" together make 2.
  EXPECT_EQ(LoadLibraryW(u"SHCORE"), nullptr);
  EXPECT_EQ(win::desktop::loadLibraryCalls("shcore.DLL"), 2);
  EXPECT_EQ(LoadLibraryW(u"NoSuchModuleOfOurs.dll"), nullptr);
}

TEST_F(WinDesktopTest, AModuleCanBeRefusedOrLackAFunctionAndTheProgramKnowsItsOwnFile) {
  // Refusal goes by the module's bare name: folder, case and ending do not matter. Passing false
  // lifts it.
  win::desktop::refuseModule("SHCORE.DLL");
  EXPECT_EQ(LoadLibraryW(u"C:\\Windows\\System32\\Shcore.dll"), nullptr);
  win::desktop::refuseModule("shcore", false);
  HMODULE shcore = LoadLibraryW(u"Shcore.dll");
  ASSERT_NE(shcore, nullptr);
  win::desktop::hideModuleFunction("Shcore.dll", "GetDpiForMonitor");
  EXPECT_EQ(GetProcAddress(shcore, "GetDpiForMonitor"), nullptr);
  // Requests are kept as they were written and in order, the refused one included.
  EXPECT_EQ(win::desktop::loadLibraryRequests(),
            (std::vector<std::string>{"C:\\Windows\\System32\\Shcore.dll", "Shcore.dll"}));
  // A reset brings the hidden function back, and the module handle obtained before it still works.
  win::desktop::reset();
  EXPECT_NE(GetProcAddress(shcore, "GetDpiForMonitor"), nullptr);
  EXPECT_TRUE(win::desktop::loadLibraryRequests().empty());

  // The module holding an address of this program is the program, whose file is the running one.
  static const int anchor = 0;
  HMODULE self = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&anchor), &self));
  EXPECT_EQ(self, GetModuleHandleW(nullptr));
  WCHAR path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  char expected[MAX_PATH] = {};
  // readlink adds no terminator, so the buffer is zero-filled and its last byte is held back.
  ASSERT_GT(readlink("/proc/self/exe", expected, sizeof expected - 1), 0);
  EXPECT_EQ(std::u16string(path, length), win::cp1252ToUtf16(expected));
  WCHAR small[4];
  // A path that does not fit returns the buffer size, 4, with three characters and a terminator
  // stored. Comparing the result with the size is how a caller notices the cut.
  EXPECT_EQ(GetModuleFileNameW(self, small, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(small), std::u16string(path, 3));
  EXPECT_FALSE(GetModuleHandleExW(0, u"Shcore.dll", &self));
  // A failed lookup overwrites the handle with null, so the earlier value does not linger.
  EXPECT_EQ(self, nullptr);
}

TEST_F(WinDesktopTest, MessageBoxesAnswerFromTheQueueAndRecordWhatTheyShowed) {
  HWND owner = make("Frame");
  // Answers are used in the order they were queued, one a box, whatever buttons the box has.
  win::desktop::queueMessageBoxAnswer(IDYES);
  win::desktop::queueMessageBoxAnswer(IDRETRY);
  EXPECT_EQ(MessageBoxW(owner, u"Continue \u00e0 sauver ?", u"Save", MB_ICONQUESTION | MB_YESNO), IDYES);
  EXPECT_EQ(MessageBoxW(nullptr, nullptr, nullptr, MB_OK), IDRETRY);
  // A box without an answer returns 0 but is recorded all the same, so three boxes are listed.
  EXPECT_EQ(MessageBoxW(owner, u"again", u"Save", MB_OK), 0);  // nothing queued
  auto boxes = win::desktop::messageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].owner, owner);
  EXPECT_EQ(boxes[0].text, "Continue \xc3\xa0 sauver ?");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
  // A null caption is recorded as "Error", the title Windows uses by default.
  EXPECT_EQ(boxes[1].caption, "Error");
  EXPECT_EQ(boxes[2].answer, 0);
}

// A program that has unanswered boxes confirmed gets the first button of each
// box's type, marked as such; a queued answer still comes first.
TEST_F(WinDesktopTest, MessageBoxesWithoutAnAnswerTakeTheirDefaultWhenAskedTo) {
  win::desktop::answerMessageBoxesByDefault(true);
  win::desktop::queueMessageBoxAnswer(IDNO);
  const struct {
    UINT type;
    int answer;
    bool byDefault;
  } cases[] = {
      {MB_ICONQUESTION | MB_YESNO, IDNO, false},  // the queued answer
      {MB_ICONQUESTION | MB_YESNO | MB_SYSTEMMODAL, IDYES, true},
      {MB_ICONQUESTION | MB_YESNOCANCEL, IDYES, true},
      {MB_ICONQUESTION | MB_OKCANCEL, IDOK, true},
      {MB_ICONERROR, IDOK, true},
      {MB_RETRYCANCEL, IDRETRY, true},
      {MB_ABORTRETRYIGNORE, IDABORT, true},
  };
  // The row order matters: the single queued answer goes to the first row and the rest fall back
  // to the default. Icon and modality bits must not affect the choice, and MB_ICONERROR alone has
  // no button bits, which means a plain OK box.
  for (const auto& c : cases) {
    EXPECT_EQ(MessageBoxW(nullptr, u"The process is stopped.", u"Save", c.type), c.answer) << c.type;
    EXPECT_EQ(win::desktop::messageBoxes().back().byDefault, c.byDefault) << c.type;
  }
  // The reset also switches default answers off, so an unanswered box gives 0 again.
  win::desktop::reset();
  EXPECT_EQ(MessageBoxW(nullptr, u"again", u"Save", MB_OK), 0);
}

// Numbering goes on across a reset, so a handle kept from before cannot match a new window.
// Staying below 0x7FFFFFFF lets a handle pass through a signed 32-bit integer unharmed.
TEST_F(WinDesktopTest, HandlesFitInThirtyTwoBitsAndAreNotReused) {
  HWND a = make("A");
  win::desktop::reset();
  HWND b = make("B");
  EXPECT_NE(a, b);
  EXPECT_LT(reinterpret_cast<uintptr_t>(b), uintptr_t(0x7FFFFFFF));
  EXPECT_FALSE(IsWindow(a));
}

}  // namespace
