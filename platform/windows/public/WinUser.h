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
// Windows cannot show one.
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
// Returns non-zero when the window was visible before the call.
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
