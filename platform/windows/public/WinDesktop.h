// The in-memory desktop behind WinUser.h: how the layer's other areas (the host
// frame, the dialogs) and the tests create windows and monitors, script the
// user's answers to message boxes, and read back what the desktop saw.
//
// Texts here are UTF-8; the Windows calls see them as UTF-16 (or Windows-1252
// for the "A" calls). Everything is shared by all threads and guarded by one lock.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "WinUser.h"

namespace win {
namespace desktop {

struct WindowSpec {
  std::string className;
  std::string text;
  HWND parent = nullptr;     // a child window of parent (WS_CHILD is added)
  HWND owner = nullptr;      // a top-level window owned by owner (WS_POPUP is added)
  DWORD style = WS_VISIBLE;  // WS_VISIBLE, WS_MAXIMIZE, WS_MINIMIZE, WS_POPUP
  RECT rect{0, 0, 0, 0};     // relative to the parent's origin; screen coordinates for a top-level window
  DWORD threadId = 0;        // 0: the calling thread
  DWORD processId = 0;       // 0: this process
};

// A new window; its handle fits in 32 bits (handles travel as "%ld" text) and
// is never handed out again in this process. It lies in this process's handle
// space (below), so another process that reads the number can reach it.
HWND createWindow(const WindowSpec& spec);
// The window's rectangle relative to its parent's origin, as it was given.
RECT windowRect(HWND window);
// The number of UpdateWindow calls the window received.
int repaintCount(HWND window);
// All live windows, in creation order.
std::vector<HWND> windows();

// A thread identifier that is no thread of this process: the owner of a window
// of another program (the companion, the browser).
DWORD otherThreadId();
// Sets the foreground window directly, as the user clicking it would.
void setForegroundWindow(HWND window);
// Moves the cursor, as the user moving the mouse would (GetCursorPos).
void setCursorPos(int x, int y);

struct AttachCall {
  DWORD attach;
  DWORD attachTo;
  bool doAttach;
  bool succeeded;
};
std::vector<AttachCall> attachThreadInputCalls();
// When set, every AttachThreadInput call fails.
void refuseAttachThreadInput(bool refuse);

// ---- Monitors ----
// Adds a monitor; the first one added is the primary monitor.
HMONITOR addMonitor(const RECT& bounds, const RECT& workArea, UINT dpiX = 96, UINT dpiY = 96);
// The DPI that GetDpiForMonitor answers for the monitor.
void setMonitorDpi(HMONITOR monitor, UINT dpiX, UINT dpiY);

// ---- Modules ----
// Whether "Shcore.dll" can be loaded (true after reset()).
void setShcoreAvailable(bool available);
// The number of LoadLibrary calls made for a module name (case and a ".dll"
// extension ignored), successful or not.
int loadLibraryCalls(const std::string& moduleName);
// The names LoadLibrary was given, as given (a path stays a path), in order.
std::vector<std::string> loadLibraryRequests();
// While refused, LoadLibrary of the module (by name or path; case and ".dll"
// ignored) fails as for a missing file.
void refuseModule(const std::string& moduleName, bool refuse = true);
// GetProcAddress answers null for that function of the module (one built without it).
void hideModuleFunction(const std::string& moduleName, const std::string& functionName);

// ---- Window classes ----
// While set, RegisterClassW fails (as when the system is out of resources).
void refuseRegisterClass(bool refuse);
// The names of the registered classes.
std::vector<std::string> registeredClasses();

// ---- Message boxes ----
// Queues the button the user presses on the next box (IDOK, IDCANCEL, IDRETRY...).
void queueMessageBoxAnswer(int answer);
// While set, a box with no answer queued is closed with its default button, as
// a user who only confirms it: the first of its type's buttons (IDOK, IDYES,
// IDABORT or IDRETRY). Unset (the default, and after reset), it fails (0).
void answerMessageBoxesByDefault(bool byDefault);
struct MessageBoxRecord {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
  int answer;
  bool byDefault = false;  // no answer was queued: the box's default button closed it
};
std::vector<MessageBoxRecord> messageBoxes();

// ---- Other threads and processes ----
// A thread's message pump: how work reaches that thread from elsewhere (the
// host's event loop registers itself for its thread). Texts set on the
// thread's windows from another thread, or from another process, arrive
// through it. An empty poster removes the thread's.
typedef std::function<void(std::function<void()>)> Poster;
void setThreadPoster(DWORD threadId, Poster poster);

// Handle spaces: the window handles of a process carry its space number in
// their bits from kHandleSpaceShift on (1 .. kHandleSpaces, from the process
// id), so a handle read from a file names the process that made it.
inline const int kHandleSpaceShift = 20;
inline const int kHandleSpaces = 2047;
int handleSpace();
// The space of a handle; 0 for the desktop window and null.
int handleSpace(HWND window);

// Lets other processes set texts on this process's windows: a Unix socket
// named after the handle space in the folder transportFolder() gives, takes a
// handle and a text, and sets it (through the window thread's poster). False
// when the socket cannot be made or another running process holds the space.
bool openToOtherProcesses();
void closeToOtherProcesses();
bool openedToOtherProcesses();
// Hears of each text another process sets on a window of this one (UTF-8), on
// the transport's thread, before the window's thread gets it. An empty
// function ends it.
void setIncomingTextObserver(std::function<void(HWND window, const std::string& text)> observe);
// The folder of those sockets: "rq3-desktop-<user id>" in the system's
// temporary folder (TMPDIR, else /tmp), made on first use.
std::string transportFolder();

// Forgets every window (without sending it a message), monitor, window class,
// queued answer and record, and puts the cursor back at (0, 0); "Shcore.dll" becomes available again, no
// module is refused or lacks a function, and neither AttachThreadInput nor RegisterClassW is refused any
// more. Handles are not reused after a reset either.
void reset();

}  // namespace desktop
}  // namespace win
