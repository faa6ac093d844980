// Windows, monitors, message boxes and the foreground.
//
// The windows are an in-memory registry (WinDesktop.h creates them and sets up
// the monitors): every window has a handle, a class name, a text, a parent (or
// an owner), its children in creation order, a style (visible, maximised,
// minimised, child, popup), a rectangle relative to its parent's origin (to the
// screen for a top-level window), and the thread and process that own it. The
// registry is shared by every thread; calls from another thread see the same
// windows.
//
// Monitors are rectangles of the virtual screen with a work area and a DPI; a
// window is on the monitor its rectangle overlaps most.
//
// Message boxes answer from a queue that the test fills (WinDesktop.h) and
// record what they showed; a box with no answer queued fails (0), as when
// Windows cannot show one, unless the program has boxes closed with their
// default button then (WinDesktop.h).
//
// Window classes and messages: a class registered with RegisterClassW gives the
// windows that CreateWindowExW makes of it their window procedure; SendMessageW
// calls a window's procedure at once, on the calling thread. The desktop itself
// sends WM_CREATE (CreateWindowExW), WM_SIZE (a MoveWindow that changes the size)
// and WM_DESTROY then WM_NCDESTROY (DestroyWindow: WM_DESTROY to the window
// before its children, WM_NCDESTROY after them). A window without a procedure of
// its own (WinDesktop.h's createWindow) answers through DefWindowProcW. There is
// no non-client area: the client rectangle is the window's size.
#pragma once

#include "WinTypes.h"

// ---- Styles and commands ----------------------------------------------------

#define WS_OVERLAPPED 0x00000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_VISIBLE 0x10000000L
#define WS_MINIMIZE 0x20000000L
#define WS_CHILD 0x40000000L
#define WS_POPUP 0x80000000L

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// GetAncestor
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// ---- Windows ----------------------------------------------------------------

// The desktop window: the parent of every top-level window for GetAncestor
// (GA_PARENT) and SetParent; passing it to SetParent makes a window top-level.
HWND GetDesktopWindow();
BOOL IsWindow(HWND window);
// Destroys the window, its children and the windows it owns.
BOOL DestroyWindow(HWND window);

// Class name with its terminator, cut to the buffer; returns the characters
// copied without the terminator, 0 for an invalid window.
int GetClassNameA(HWND window, LPSTR name, int size);
int GetClassNameW(HWND window, LPWSTR name, int size);

int GetWindowTextLengthW(HWND window);
int GetWindowTextA(HWND window, LPSTR text, int size);
int GetWindowTextW(HWND window, LPWSTR text, int size);
// Sets the text; a window with a procedure of its own then gets WM_SETTEXT
// (lParam: the text, already set). A window of another thread whose message
// pump takes posted work (WinDesktop.h: setThreadPoster) gets its text on that
// thread, later, and the call answers TRUE at once. A window of another
// process (a handle of another handle space) gets it in that process when the
// process takes texts from others (WinDesktop.h: openToOtherProcesses): TRUE
// when that process has the window, FALSE when it cannot be reached.
BOOL SetWindowTextA(HWND window, LPCSTR text);
BOOL SetWindowTextW(HWND window, LPCWSTR text);

// The parent of a child window, the owner of a popup, null otherwise.
HWND GetParent(HWND window);
// Makes the window a child of newParent (top-level for null or the desktop
// window) and returns the previous parent (the desktop window for a top-level
// window); null on failure, also when newParent is the window or one of its
// descendants.
HWND SetParent(HWND window, HWND newParent);
HWND GetAncestor(HWND window, UINT flags);
// Children and siblings in creation order (GW_CHILD: the first child;
// GW_HWNDNEXT: the next sibling).
HWND GetWindow(HWND window, UINT command);

// Visible when the window and all its ancestors are.
BOOL IsWindowVisible(HWND window);
BOOL IsZoomed(HWND window);
BOOL IsIconic(HWND window);
// Returns non-zero when the window was visible before the call. SW_SHOW and
// SW_SHOWNORMAL on a hidden top-level window also activate it, as Windows
// does (SetActiveWindow below); the other commands do not.
BOOL ShowWindow(HWND window, int command);
// Repaints at once; the desktop counts the repaints (WinDesktop.h).
BOOL UpdateWindow(HWND window);

// Rectangles: GetWindowRect answers screen coordinates; MoveWindow takes them
// relative to the parent (the screen for a top-level window).
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

// ---- Threads, input and the foreground --------------------------------------

// The thread that owns the window; its process through processId when given.
// 0 for an invalid window.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

HWND GetForegroundWindow();
// Succeeds for a valid window when the calling thread may set the foreground:
// there is no foreground window, or the calling thread owns it, or its input is
// attached to the thread that owns it (AttachThreadInput) - the rule Windows
// applies to a background thread.
BOOL SetForegroundWindow(HWND window);
// Fails for identical or null thread identifiers, for a detach of threads that
// are not attached, and when the desktop refuses (WinDesktop.h).
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach);

// The active window: the foreground window when the calling thread owns it,
// else null.
HWND GetActiveWindow();
// Activates a top-level window of the calling thread: it becomes the
// foreground window when the thread may set the foreground (the rule of
// SetForegroundWindow). Returns the window active before (null when none was);
// null, changing nothing, for a child window, a window of another thread or
// while another thread's window has the foreground.
HWND SetActiveWindow(HWND window);

// The cursor's screen position; (0, 0) until the user moves it (WinDesktop.h).
BOOL GetCursorPos(POINT* point);

// ---- Monitors ---------------------------------------------------------------

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002

#define MONITORINFOF_PRIMARY 0x00000001
#define CCHDEVICENAME 32

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;

struct MONITORINFOEXA : MONITORINFO {
  char szDevice[CCHDEVICENAME];
};

HMONITOR MonitorFromWindow(HWND window, DWORD flags);
// cbSize must be set to the size of MONITORINFO (or MONITORINFOEXA, which also
// receives the device name).
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);

// ---- Message boxes ----------------------------------------------------------

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Shows a modal box: the answer is the next one queued on the desktop, 0 when
// none is queued. Text and caption may be null (an empty text; the caption
// "Error").
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// ---- Window classes, procedures and messages --------------------------------

#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

typedef WORD ATOM;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
RQ3_DECLARE_HANDLE(HCURSOR);
RQ3_DECLARE_HANDLE(HBRUSH);
RQ3_DECLARE_HANDLE(HMENU);

typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

#define WS_CLIPCHILDREN 0x02000000L
#define WS_CLIPSIBLINGS 0x04000000L

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
typedef WNDCLASSW WNDCLASS;

// 0 and ERROR_CLASS_ALREADY_EXISTS for a name registered already, 0 and
// ERROR_INVALID_PARAMETER without a name or procedure, and 0 while the desktop
// refuses registrations (WinDesktop.h). Class names compare ignoring case.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
inline ATOM RegisterClass(const WNDCLASS* windowClass) { return RegisterClassW(windowClass); }
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
// The registration of a class (its name pointer is the caller's name).
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);

#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDC_ARROW MAKEINTRESOURCEW(32512)
// The standard icons and cursors: distinct handles of their own.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
inline HICON LoadIcon(HINSTANCE instance, LPCWSTR name) { return LoadIconW(instance, name); }
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCWSTR name) { return LoadCursorW(instance, name); }

#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
HBRUSH GetSysColorBrush(int index);

#define CW_USEDEFAULT (static_cast<int>(0x80000000))

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCTW CREATESTRUCT;
typedef CREATESTRUCTW* LPCREATESTRUCT;

// A window of a registered class: WS_CHILD needs a parent, and its menu argument
// is the child's identifier (GetDlgCtrlID). CW_USEDEFAULT gives a child 0 for
// the position or the size. The class's procedure gets WM_CREATE (with the
// CREATESTRUCTW); -1 destroys the window again and the call fails. Null and
// ERROR_CANNOT_FIND_WND_CLASS for a class that is not registered,
// ERROR_INVALID_WINDOW_HANDLE for a parent that is not a window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SETTEXT 0x000C
#define WM_SIZE 0x0005
#define WM_CLOSE 0x0010
#define WM_MOUSEACTIVATE 0x0021
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_USER 0x0400

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

#define LOWORD(l) (static_cast<WORD>(static_cast<uintptr_t>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<uintptr_t>(l) >> 16) & 0xffff))
#define MAKELONG(a, b)                                               \
  (static_cast<LONG>((static_cast<uint32_t>(static_cast<WORD>(a))) | \
                     (static_cast<uint32_t>(static_cast<WORD>(b)) << 16)))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<uint32_t>(MAKELONG(l, h))))

// Calls the window's procedure; 0 for a window that does not exist.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(window, message, wParam, lParam);
}
// The default answers: MA_ACTIVATE to WM_MOUSEACTIVATE, WM_CLOSE destroys the
// window, everything else 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
inline LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)
// GWLP_WNDPROC (the procedure, or null for a window that answers by default),
// GWLP_HINSTANCE, GWLP_ID and GWLP_USERDATA; setting returns the old value
// (GWLP_WNDPROC subclasses the window). 0 for another index or no window.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
int GetDlgCtrlID(HWND window);

// (0, 0, width, height).
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
