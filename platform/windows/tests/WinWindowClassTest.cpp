/*
 * Runs window classes through their whole life: registration, creation, messages, moves,
 * subclassing and destruction, and checks the system texts of error codes besides. The window
 * procedures here are the probes: recordingProc notes what it receives in the shared list "seen",
 * and the tests compare that list or count messages in it. The fixture empties the list and resets
 * the desktop before a test, so classes and windows of one test do not reach the next. A test that
 * cares about later messages alone clears the list again after creating its windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LibLoaderApi.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinDesktop.h"
#include "WinUser.h"

namespace {

// What the test procedures saw, in order: "<message> <window>".
std::vector<std::pair<UINT, HWND>> seen;

// Notes the message before passing it on, so messages sent from inside the default handling come
// after their cause in the list. The answer MA_NOACTIVATE differs from the default MA_ACTIVATE,
// which lets a test tell whether this procedure or the default one replied.
LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  seen.push_back({message, window});
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(window, message, wParam, lParam);
}

// Answering -1 to WM_CREATE makes CreateWindowExW give the window up and return null.
LRESULT CALLBACK refusingCreate(HWND, UINT message, WPARAM, LPARAM) { return message == WM_CREATE ? -1 : 0; }

WNDPROC subclassed = nullptr;
// Answers WM_USER itself and hands the rest to the procedure it replaced, so "subclassed" has to
// be set before another message reaches the window.
LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 42;
  return CallWindowProcW(subclassed, window, message, wParam, lParam);
}

class WinWindowClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::desktop::reset();
    seen.clear();
  }
  void TearDown() override { win::desktop::reset(); }

  // Returns the class atom, or 0 when registration fails, with the reason in GetLastError. Tests
  // pass another procedure to change how the class answers.
  static ATOM registerClass(const char16_t* name, WNDPROC proc = recordingProc) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOWFRAME);
    wc.lpszClassName = name;
    return RegisterClass(&wc);
  }
  // A host of 400 by 300 whose corner is at 100, 50 on the screen; the coordinate checks count
  // from that corner.
  static HWND parentWindow() {
    win::desktop::WindowSpec s;
    s.className = "Host";
    s.rect = RECT{100, 50, 500, 350};
    return win::desktop::createWindow(s);
  }
  int count(UINT message) const {
    int n = 0;
    for (auto& m : seen) n += m.first == message ? 1 : 0;
    return n;
  }
};

TEST_F(WinWindowClassTest, ChildOfARegisteredClassAnswersThroughItsProcedure) {
  ASSERT_NE(registerClass(u"EdgeView"), 0);
  EXPECT_EQ(registerClass(u"edgeview"), 0);  // names ignore case
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  WNDCLASSW info{};
  ASSERT_TRUE(GetClassInfoW(nullptr, u"EdgeView", &info));
  EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
  EXPECT_EQ(info.hbrBackground, GetSysColorBrush(COLOR_WINDOWFRAME));

  HWND parent = parentWindow();
  HWND view = CreateWindowExW(0, u"EdgeView", u"QVFrameToolbar", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent,
                              reinterpret_cast<HMENU>(0xE900), GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetParent(view), parent);
  // For a child window the menu argument of CreateWindowExW is its control identifier, so 0xE900
  // comes back here.
  EXPECT_EQ(GetDlgCtrlID(view), 0xE900);
  EXPECT_EQ(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(view, GWLP_HINSTANCE)), GetModuleHandleW(nullptr));
  RECT r;
  GetClientRect(view, &r);  // CW_USEDEFAULT gives a child no size
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(count(WM_CREATE), 1);
  EXPECT_EQ(SendMessageW(view, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(parent), 0), MA_NOACTIVATE);

  // Only a change of size is told.
  MoveWindow(view, 0, 0, 300, 200, TRUE);
  // Same size at a new place: the count of WM_SIZE stays at one, while the position 5, 5 enters
  // the conversion below.
  MoveWindow(view, 5, 5, 300, 200, TRUE);
  EXPECT_EQ(count(WM_SIZE), 1);
  GetClientRect(view, &r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  POINT p{150, 70};  // the parent's origin on the screen is 100, 50
  // Both origins are taken off: 150 - 100 - 5 = 45 across and 70 - 50 - 5 = 15 down.
  ScreenToClient(view, &p);
  EXPECT_EQ(p.x, 45);
  EXPECT_EQ(p.y, 15);
}

TEST_F(WinWindowClassTest, DestroyTellsParentsFirstAndFinishesWithTheChildren) {
  registerClass(u"Pane");
  HWND top = CreateWindowExW(0, u"Pane", u"top", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExW(0, u"Pane", u"child", WS_CHILD, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  // Creation has already sent messages to both windows; without this they would stand before the
  // expected four.
  seen.clear();
  ASSERT_TRUE(DestroyWindow(top));
  // WM_DESTROY goes down from the parent while the child still exists, and WM_NCDESTROY comes back
  // up, so a parent's last message follows those of its child.
  std::vector<std::pair<UINT, HWND>> expected{
      {WM_DESTROY, top}, {WM_DESTROY, child}, {WM_NCDESTROY, child}, {WM_NCDESTROY, top}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WinWindowClassTest, CreationFailsForAnUnknownClassARefusedCreateOrARefusedRegistration) {
  EXPECT_EQ(CreateWindowExW(0, u"Nothing", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  registerClass(u"Refuses", refusingCreate);
  size_t before = win::desktop::windows().size();
  EXPECT_EQ(CreateWindowExW(0, u"Refuses", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  // The refused window must not stay behind in the desktop's list.
  EXPECT_EQ(win::desktop::windows().size(), before);
  win::desktop::refuseRegisterClass(true);
  EXPECT_EQ(registerClass(u"Later"), 0);
  win::desktop::refuseRegisterClass(false);
  EXPECT_NE(registerClass(u"Later"), 0);
}

TEST_F(WinWindowClassTest, SubclassingPutsAProcedureInFrontOfTheClassOne) {
  registerClass(u"Pane");
  HWND w = CreateWindowExW(0, u"Pane", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  // SetWindowLongPtrW returns the procedure it replaces. Keeping it is what lets subclassProc pass
  // messages on: WM_USER stops at the new procedure with 42, WM_MOUSEACTIVATE goes through to
  // recordingProc.
  subclassed = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc)));
  EXPECT_EQ(subclassed, &recordingProc);
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 42);
  EXPECT_EQ(SendMessageW(w, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
  // A window made by the desktop itself answers by default.
  win::desktop::WindowSpec s;
  s.className = "Plain";
  EXPECT_EQ(SendMessageW(win::desktop::createWindow(s), WM_MOUSEACTIVATE, 0, 0), MA_ACTIVATE);
}

TEST_F(WinWindowClassTest, FormatMessageGivesTheSystemTextOfWin32CodesAndHResults) {
  WCHAR buffer[1024];
  struct Case {
    DWORD code;
    const char* text;
  } cases[] = {{2, "The system cannot find the file specified.\r\n"},
               {0x80070002u, "The system cannot find the file specified.\r\n"},
               {0x80004005u, "Unspecified error\r\n"},
               {0x8007000Eu, "Not enough memory resources are available to complete this operation.\r\n"},
               {0x80040154u, "Class not registered\r\n"}};
  for (const Case& c : cases) {
    // No insert arguments are passed, hence the flag that leaves insert sequences in the text
    // alone. The result counts characters without the terminator, which is why the string is built
    // from n.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code,
                             MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 1024, nullptr);
    EXPECT_EQ(win::utf16ToUtf8(std::u16string(buffer, n)), c.text) << std::hex << c.code;
  }
  // This code has facility 8, not 7, so its low word 0x123 must not be looked up as a Win32 code.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x80080123u, 0, buffer, 1024, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  // Ten characters cannot hold the text of code 2; the call fails as a whole instead of giving a
  // shortened text.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 0, buffer, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

}  // namespace
