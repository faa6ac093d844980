/*
 * Runs a desktop in memory and answers Win32 calls on it: windows, foreground and input
 * attachment, monitors, message boxes, window classes and messages. Everything hangs off one
 * Desktop object behind one recursive lock, and handles are numbers looked up in its window map.
 * The win::desktop functions set that desktop up and read back what callers did to it, and the
 * global functions below them act on the same state. Calls that run a window procedure change the
 * state under the lock, release it, and only then deliver the message, so a procedure may call
 * back into these functions.
 */
#include "WinDesktop.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "ProcessThreadsApi.h"
#include "ShellScalingApi.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinDesktopState.h"

namespace {

// One window as the desktop stores it. Parent, owner and children are handles, not pointers, so
// each use has to go through find().
struct Window {
  std::u16string className;
  std::u16string text;
  HWND parent = nullptr;
  // Set for top-level windows only when created: createWindow drops the owner of a window that has
  // a parent.
  HWND owner = nullptr;
  std::vector<HWND> children;
  DWORD style = 0;
  // Relative to the parent's top left corner, or to the screen for a top-level window;
  // screenRect() turns it into screen coordinates.
  RECT rect{0, 0, 0, 0};
  DWORD thread = 0;
  DWORD process = 0;
  // Whether the window was maximised when it was minimised, so that SW_RESTORE can bring that
  // state back.
  bool restoreToMaximized = false;
  int repaints = 0;
  WNDPROC proc = nullptr;  // null: DefWindowProcW
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  // Set once a destruction has claimed the window, which keeps it from being collected or
  // destroyed a second time.
  bool destroying = false;
};

// A registered class. The name is held here as a string because the pointers inside data are
// cleared on registration.
struct WindowClass {
  std::u16string name;
  WNDCLASSW data{};
};

struct Monitor {
  HMONITOR handle;
  RECT bounds;
  RECT work;
  UINT dpiX;
  UINT dpiY;
};

// The whole shared state. Each window in the map also stands in exactly one sibling list, its
// parent's children or topLevel, and code that moves or removes a window must keep the two in
// step.
struct Desktop {
  std::recursive_mutex lock;
  std::map<uintptr_t, Window> windows;  // handles grow, so this is creation order
  std::vector<HWND> topLevel;
  HWND foreground = nullptr;
  POINT cursor{0, 0};
  // Holds each attached thread pair in both directions, so one lookup answers for either thread.
  std::set<std::pair<DWORD, DWORD>> attached;
  std::vector<win::desktop::AttachCall> attachCalls;
  bool refuseAttach = false;
  // The first entry counts as the primary monitor, and an entry's position gives its display
  // number.
  std::vector<Monitor> monitors;
  bool shcoreAvailable = true;
  std::map<std::string, int> loadCalls;
  std::vector<std::string> loadRequests;
  std::set<std::string> refusedModules;
  std::set<std::pair<std::string, std::string>> hiddenFunctions;
  // Answers used up from the front, one for each message box.
  std::deque<int> answers;
  bool answerByDefault = false;
  std::vector<win::desktop::MessageBoxRecord> boxes;
  std::map<std::u16string, WindowClass> classes;  // by lower-case name
  bool refuseClasses = false;
  // This process's handles lie in its own handle space (WinDesktop.h).
  uintptr_t nextWindow =
      (static_cast<uintptr_t>(win::desktop::handleSpace()) << win::desktop::kHandleSpaceShift) + 0x10020;
  std::map<DWORD, win::desktop::Poster> posters;  // by thread
  uintptr_t nextMonitor = 0x65010001;
  DWORD nextOtherThread = 0x40000001;
};

// Never destroyed: windows may still be touched while the process ends.
Desktop& state() {
  // A function-local static is initialised once even when several threads arrive together.
  static Desktop* d = new Desktop;
  return *d;
}

// The mutex is recursive because locked functions call each other: ShowWindow calls
// SetActiveWindow, which calls GetActiveWindow, and each of them takes the lock.
typedef std::lock_guard<std::recursive_mutex> Guard;

const uintptr_t kDesktopWindow = 0x10010;

HWND toHandle(uintptr_t v) { return reinterpret_cast<HWND>(v); }
uintptr_t toValue(HWND h) { return reinterpret_cast<uintptr_t>(h); }

// Gives null for a null, unknown or already erased handle. Call it with the lock held, and don't
// use the pointer after releasing the lock, since another thread may erase the window. Adding
// other windows doesn't move it, because map nodes stay in place.
Window* find(HWND h) {
  auto it = state().windows.find(toValue(h));
  return it == state().windows.end() ? nullptr : &it->second;
}

// The desktop has a fixed handle but no entry in the window map, so find() misses it and callers
// that accept it must ask here as well.
bool isDesktop(HWND h) { return h && toValue(h) == kDesktopWindow; }

// The list that holds this window, chosen by its current parent. The parent must still be in the
// map, and a caller that changes the parent has to take the window out of the old list first.
std::vector<HWND>& siblingsOf(const Window& w) {
  if (w.parent) return find(w.parent)->children;
  return state().topLevel;
}

void removeFrom(std::vector<HWND>& list, HWND h) {
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// The pointer leads into a vector, so it is good only until a monitor is added or the list is
// cleared; callers use it under the lock.
Monitor* findMonitor(HMONITOR m) {
  for (auto& x : state().monitors)
    if (x.handle == m) return &x;
  return nullptr;
}

// Adds the top left corner of each ancestor to the window's own rectangle. A child at (10, 20) in
// a top-level window at (100, 50) comes out at (110, 70). The handle must be known, as the result
// of find() is used unchecked.
RECT screenRect(HWND h) {
  Window* w = find(h);
  RECT r = w->rect;
  for (HWND p = w->parent; p; p = find(p)->parent) {
    const RECT& pr = find(p)->rect;
    r.left += pr.left;
    r.right += pr.left;
    r.top += pr.top;
    r.bottom += pr.top;
  }
  return r;
}

// Shared area of two rectangles, or 0 when they only touch or lie apart. The sides are long long
// so that neither the subtraction nor the product overflows a 32-bit LONG. The check on both signs
// matters: two negative sides would multiply to a positive area.
long long overlap(const RECT& a, const RECT& b) {
  long long w = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
  long long h = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Left and top edges belong to the rectangle, right and bottom don't, so a point on the border of
// two adjoining monitors is in just one of them.
bool contains(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Squared distance from a point to the nearest pixel inside, 0 if the point is inside; squares are
// enough for comparing. The + 1 follows from the right edge being outside: with left 0 and right
// 1920, x = 1920 gives dx = 1 and x = 1919 gives 0.
long long distance(const RECT& r, LONG x, LONG y) {
  long long dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
  long long dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

// Copies as much as fits, always ends it with a zero and returns the length without that zero.
// "Notepad" into a buffer of 4 gives "Not" and returns 3. With no buffer or no room it writes
// nothing and returns 0.
template <class C>
int copyText(const std::basic_string<C>& text, C* out, int size) {
  if (!out || size <= 0) return 0;
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::copy(text.begin(), text.begin() + n, out);
  out[n] = 0;
  return n;
}

std::u16string fromWide(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

// The window, its children and the windows it owns, parents before children.
void collectForDestruction(HWND h, std::vector<HWND>& out) {
  Window* w = find(h);
  // The flag ends the recursion for a window that can be reached twice, for instance as a child
  // and again through an owner, so each window is listed once.
  if (!w || w->destroying) return;
  w->destroying = true;
  out.push_back(h);
  std::vector<HWND> children = w->children;
  for (HWND c : children) collectForDestruction(c, out);
  std::vector<HWND> owned;
  for (auto& [v, other] : state().windows)
    if (other.owner == h) owned.push_back(toHandle(v));
  for (HWND o : owned) collectForDestruction(o, out);
}

// Unlinks the window before dropping it from the map, since siblingsOf() needs both the entry and
// its parent's entry. That is why callers erase children before their parents. An unknown handle
// is ignored.
void erase(HWND h) {
  Window* w = find(h);
  if (!w) return;
  removeFrom(siblingsOf(*w), h);
  if (state().foreground == h) state().foreground = nullptr;
  state().windows.erase(toValue(h));
}

// Takes the lock only to read the pointer. Null stands both for an unknown window and for one
// without a procedure of its own.
WNDPROC procedureOf(HWND h) {
  Guard g(state().lock);
  Window* w = find(h);
  return w ? w->proc : nullptr;
}

// Calls the window's procedure outside the desktop's lock: a procedure may wait
// for another thread that wants the desktop.
LRESULT deliver(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = procedureOf(h);
  if (proc) return proc(h, message, wParam, lParam);
  return DefWindowProcW(h, message, wParam, lParam);
}

// Folds only A to Z, so class names match without regard to ASCII case while other letters must
// match exactly.
std::u16string classKey(const std::u16string& name) {
  std::u16string k = name;
  for (char16_t& c : k)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return k;
}

// The calling thread may set the foreground (SetForegroundWindow's rule).
bool mayTakeForeground() {
  // With no foreground window any thread may take it. Otherwise the caller must own the foreground
  // window or be attached to the thread that does.
  Window* current = find(state().foreground);
  DWORD me = GetCurrentThreadId();
  return !current || current->thread == me || state().attached.count({me, current->thread}) > 0;
}

// Walks up the parents from the candidate. SetParent uses it to refuse a loop, which would leave
// the walks over parents without an end.
bool isDescendantOrSelf(HWND candidate, HWND of) {
  for (HWND p = candidate; p; p = find(p)->parent)
    if (p == of) return true;
  return false;
}

// The function handed out by shcoreFunction(). Each valid DPI type gets the same pair of values,
// and bad arguments leave the outputs untouched.
HRESULT shcoreGetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE type, UINT* dpiX, UINT* dpiY) {
  Guard g(state().lock);
  Monitor* m = findMonitor(monitor);
  if (!m || type < MDT_EFFECTIVE_DPI || type > MDT_RAW_DPI || !dpiX || !dpiY) return E_INVALIDARG;
  *dpiX = m->dpiX;
  *dpiY = m->dpiY;
  return S_OK;
}

}  // namespace

// ---- The desktop's own interface ---------------------------------------------

namespace win {
namespace desktop {

// Adds a window without sending it any message; CreateWindowExW builds on this and sends WM_CREATE
// itself. It returns null if a given parent or owner is unknown. The desktop as parent means a
// top-level window.
HWND createWindow(const WindowSpec& spec) {
  Guard g(state().lock);
  if (spec.parent && !find(spec.parent) && !isDesktop(spec.parent)) return nullptr;
  if (spec.owner && !find(spec.owner)) return nullptr;
  HWND parent = isDesktop(spec.parent) ? nullptr : spec.parent;
  HWND h = toHandle(state().nextWindow);
  // Handles only go up, so a later window isn't given the handle of a destroyed one.
  state().nextWindow += 2;
  Window w;
  w.className = utf8ToUtf16(spec.className);
  w.text = utf8ToUtf16(spec.text);
  w.parent = parent;
  w.owner = parent ? nullptr : spec.owner;
  // The child and popup bits follow from the links: a parent adds WS_CHILD and an owner adds
  // WS_POPUP, on top of what the caller's style has.
  w.style = spec.style | (parent ? WS_CHILD : 0) | (w.owner ? WS_POPUP : 0);
  w.rect = spec.rect;
  // A zero thread or process id means the calling one. Other values let a window belong to a
  // different thread or process, which the foreground and text functions take into account.
  w.thread = spec.threadId ? spec.threadId : GetCurrentThreadId();
  w.process = spec.processId ? spec.processId : GetCurrentProcessId();
  state().windows[toValue(h)] = w;
  if (parent)
    find(parent)->children.push_back(h);
  else
    state().topLevel.push_back(h);
  return h;
}

// Returns the stored rectangle, relative to the parent, whereas GetWindowRect gives screen
// coordinates. An unknown window yields an empty one.
RECT windowRect(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  return w ? w->rect : RECT{0, 0, 0, 0};
}

int repaintCount(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  return w ? w->repaints : 0;
}

std::vector<HWND> windows() {
  Guard g(state().lock);
  std::vector<HWND> out;
  for (auto& [v, w] : state().windows) out.push_back(toHandle(v));
  return out;
}

DWORD otherThreadId() {
  Guard g(state().lock);
  return state().nextOtherThread++;
}

// Sets the foreground directly, without the thread check that SetForegroundWindow makes. Null or
// an unknown window leaves the desktop with no foreground.
void setForegroundWindow(HWND window) {
  Guard g(state().lock);
  state().foreground = find(window) ? window : nullptr;
}

void setCursorPos(int x, int y) {
  Guard g(state().lock);
  state().cursor = POINT{x, y};
}

std::vector<AttachCall> attachThreadInputCalls() {
  Guard g(state().lock);
  return state().attachCalls;
}

void refuseAttachThreadInput(bool refuse) {
  Guard g(state().lock);
  state().refuseAttach = refuse;
}

// The first monitor added becomes the primary one, so the order of calls matters.
HMONITOR addMonitor(const RECT& bounds, const RECT& workArea, UINT dpiX, UINT dpiY) {
  Guard g(state().lock);
  HMONITOR h = reinterpret_cast<HMONITOR>(state().nextMonitor);
  state().nextMonitor += 2;
  state().monitors.push_back({h, bounds, workArea, dpiX, dpiY});
  return h;
}

void setMonitorDpi(HMONITOR monitor, UINT dpiX, UINT dpiY) {
  Guard g(state().lock);
  if (Monitor* m = findMonitor(monitor)) {
    m->dpiX = dpiX;
    m->dpiY = dpiY;
  }
}

void setShcoreAvailable(bool available) {
  Guard g(state().lock);
  state().shcoreAvailable = available;
}

// The name is normalised before the lookup, so "SHCORE.DLL" and "shcore" read the same counter.
int loadLibraryCalls(const std::string& moduleName) {
  Guard g(state().lock);
  auto it = state().loadCalls.find(detail::normaliseModuleName(moduleName));
  return it == state().loadCalls.end() ? 0 : it->second;
}

std::vector<std::string> loadLibraryRequests() {
  Guard g(state().lock);
  return state().loadRequests;
}

void refuseModule(const std::string& moduleName, bool refuse) {
  Guard g(state().lock);
  const std::string name = detail::normaliseModuleName(moduleName);
  if (refuse)
    state().refusedModules.insert(name);
  else
    state().refusedModules.erase(name);
}

// The module name is normalised but the function name is kept as given, so its case must match. An
// entry stays until reset().
void hideModuleFunction(const std::string& moduleName, const std::string& functionName) {
  Guard g(state().lock);
  state().hiddenFunctions.insert({detail::normaliseModuleName(moduleName), functionName});
}

void queueMessageBoxAnswer(int answer) {
  Guard g(state().lock);
  state().answers.push_back(answer);
}

void answerMessageBoxesByDefault(bool byDefault) {
  Guard g(state().lock);
  state().answerByDefault = byDefault;
}

std::vector<MessageBoxRecord> messageBoxes() {
  Guard g(state().lock);
  return state().boxes;
}

// Empties the desktop without sending WM_DESTROY or any other message. The handle counters run on,
// so a handle kept from before doesn't match a window created afterwards. Thread posters stay
// registered too.
void reset() {
  Guard g(state().lock);
  Desktop& d = state();
  d.windows.clear();
  d.topLevel.clear();
  d.foreground = nullptr;
  d.cursor = POINT{0, 0};
  d.attached.clear();
  d.attachCalls.clear();
  d.refuseAttach = false;
  d.monitors.clear();
  d.shcoreAvailable = true;
  d.loadCalls.clear();
  d.loadRequests.clear();
  d.refusedModules.clear();
  d.hiddenFunctions.clear();
  d.answers.clear();
  d.answerByDefault = false;
  d.boxes.clear();
  d.classes.clear();
  d.refuseClasses = false;
}

// The poster runs a piece of work on the given thread; SetWindowTextW uses it for windows of that
// thread. An empty poster removes the entry.
void setThreadPoster(DWORD threadId, Poster poster) {
  Guard g(state().lock);
  if (poster)
    state().posters[threadId] = std::move(poster);
  else
    state().posters.erase(threadId);
}

int handleSpace() {
  // Lies between 1 and kHandleSpaces, which leaves 0 free to mean no space at all. It is worked
  // out once and then kept for the life of the process.
  static const int space = static_cast<int>(::getpid() % kHandleSpaces) + 1;
  return space;
}

// Reads the space back from the high bits of a handle, the reverse of how nextWindow is built.
// Values beyond 32 bits belong to no space and give 0.
int handleSpace(HWND window) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(window);
  if (v > 0xFFFFFFFFu) return 0;
  return static_cast<int>(v >> kHandleSpaceShift);
}

void refuseRegisterClass(bool refuse) {
  Guard g(state().lock);
  state().refuseClasses = refuse;
}

std::vector<std::string> registeredClasses() {
  Guard g(state().lock);
  std::vector<std::string> out;
  for (auto& [k, c] : state().classes) out.push_back(utf16ToUtf8(c.name));
  return out;
}

namespace detail {

bool shcoreAvailable() {
  Guard g(state().lock);
  return state().shcoreAvailable;
}

// Expects a name that has already been through normaliseModuleName(); loadLibraryCalls() looks it
// up in that form.
void countLoadLibrary(const std::string& normalisedName) {
  Guard g(state().lock);
  ++state().loadCalls[normalisedName];
}

// Keeps the name just as it was passed in, in order and with repeats, unlike the counter above.
void recordLoadRequest(const std::string& name) {
  Guard g(state().lock);
  state().loadRequests.push_back(name);
}

bool moduleRefused(const std::string& normalisedName) {
  Guard g(state().lock);
  return state().refusedModules.count(normalisedName) != 0;
}

bool functionHidden(const std::string& normalisedName, const std::string& function) {
  Guard g(state().lock);
  return state().hiddenFunctions.count({normalisedName, function}) != 0;
}

// Knows one function, matched with regard to case, and gives null for other names or a null name.
// The caller must cast the pointer back to the real signature before calling it.
FARPROC shcoreFunction(const char* name) {
  if (name && std::string(name) == "GetDpiForMonitor")
    return reinterpret_cast<FARPROC>(&shcoreGetDpiForMonitor);
  return nullptr;
}

std::string normaliseModuleName(const std::string& name) {
  std::string n = name;
  // Lower case comes first so that the suffix test also catches ".DLL": "SHCORE.DLL" becomes
  // "shcore.dll" and then "shcore". Other extensions stay.
  for (char& c : n)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (n.size() >= 4 && n.compare(n.size() - 4, 4, ".dll") == 0) n.resize(n.size() - 4);
  return n;
}

}  // namespace detail
}  // namespace desktop
}  // namespace win

// ---- Windows -------------------------------------------------------------------

HWND GetDesktopWindow() { return toHandle(kDesktopWindow); }

BOOL IsWindow(HWND window) {
  Guard g(state().lock);
  return find(window) || isDesktop(window) ? TRUE : FALSE;
}

// Works in three passes: collect and mark under the lock, send the messages without it, then erase
// under the lock again. The windows stay in the map while their procedures run, so handlers can
// still read text, user data and parents.
BOOL DestroyWindow(HWND window) {
  std::vector<HWND> doomed;
  {
    Guard g(state().lock);
    Window* w = find(window);
    if (!w) return FALSE;
    if (w->destroying) return TRUE;  // a procedure destroying what is being destroyed
    collectForDestruction(window, doomed);
  }
  for (HWND h : doomed) deliver(h, WM_DESTROY, 0, 0);
  // WM_DESTROY went from parents to children; WM_NCDESTROY runs the other way, so a window gets it
  // after its children have.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) deliver(*it, WM_NCDESTROY, 0, 0);
  Guard g(state().lock);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) erase(*it);  // children before parents
  return TRUE;
}

int GetClassNameA(HWND window, LPSTR name, int size) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return 0;
  return copyText(win::utf16ToCp1252(w->className), name, size);
}

int GetClassNameW(HWND window, LPWSTR name, int size) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return 0;
  return copyText(w->className, name, size);
}

int GetWindowTextLengthW(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  return w ? static_cast<int>(w->text.size()) : 0;
}

int GetWindowTextA(HWND window, LPSTR text, int size) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) {
    // Leaves an empty string behind, so a caller that ignores the result doesn't read an unset
    // buffer.
    if (text && size > 0) text[0] = 0;
    return 0;
  }
  return copyText(win::utf16ToCp1252(w->text), text, size);
}

int GetWindowTextW(HWND window, LPWSTR text, int size) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) {
    if (text && size > 0) text[0] = 0;
    return 0;
  }
  return copyText(w->text, text, size);
}

// Converts the text from code page 1252 and hands over to the wide version; null counts as empty
// text.
BOOL SetWindowTextA(HWND window, LPCSTR text) {
  return SetWindowTextW(window, win::cp1252ToUtf16(text ? text : "").c_str());
}

// Takes one of three routes, chosen under the lock and carried out after it: to another process
// for an unknown handle from a foreign handle space, through the owning thread's poster if it has
// one, or else directly.
BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  const std::u16string value = fromWide(text);
  win::desktop::Poster poster;
  bool notify = false;
  bool elsewhere = false;
  {
    Guard g(state().lock);
    Window* w = find(window);
    if (!w) {
      const int space = win::desktop::handleSpace(window);
      // The desktop has to be ruled out by name because find() doesn't know it. An unknown handle
      // from this process's own space is just a dead window.
      elsewhere = !isDesktop(window) && space != 0 && space != win::desktop::handleSpace();
    } else {
      // The posted call runs on the window's own thread, finds the ids equal and takes the direct
      // route, so it isn't posted again.
      if (w->thread != GetCurrentThreadId()) {
        auto it = state().posters.find(w->thread);
        if (it != state().posters.end()) poster = it->second;
      }
      if (!poster) {
        w->text = value;
        // Only a window with a procedure needs WM_SETTEXT; for the others the line above has done
        // all there is to do.
        notify = w->proc != nullptr;
      }
    }
  }
  // A window of another process: the text travels there (it waits for the answer, so outside the lock).
  if (elsewhere) return win::desktop::detail::sendTextToOtherProcess(window, value) == 1 ? TRUE : FALSE;
  if (poster) {
    // Set on the window's own thread, as Windows delivers a message sent from another thread.
    poster([window, value] { SetWindowTextW(window, value.c_str()); });
    return TRUE;
  }
  if (!notify) return IsWindow(window);
  deliver(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
  return TRUE;
}

HWND GetParent(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return nullptr;
  if (w->parent) return w->parent;
  // For a window without a parent, the owner is reported only if it is a popup.
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Returns the earlier parent, with the desktop standing for none, so null always means failure. A
// null or desktop parent makes the window top-level.
HWND SetParent(HWND window, HWND newParent) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return nullptr;
  if (isDesktop(newParent)) newParent = nullptr;
  if (newParent && (!find(newParent) || isDescendantOrSelf(newParent, window))) return nullptr;
  HWND previous = w->parent ? w->parent : GetDesktopWindow();
  // Must come before the parent changes, because siblingsOf() picks the list by the current
  // parent.
  removeFrom(siblingsOf(*w), window);
  w->parent = newParent;
  if (newParent) {
    w->style |= WS_CHILD;
    find(newParent)->children.push_back(window);
  } else {
    w->style &= ~static_cast<DWORD>(WS_CHILD);
    state().topLevel.push_back(window);
  }
  return previous;
}

HWND GetAncestor(HWND window, UINT flags) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent ? w->parent : GetDesktopWindow();
    case GA_ROOT:
    case GA_ROOTOWNER: {
      // Climbs through the parents to the top-level window; GA_ROOTOWNER then goes on from there
      // along the owners.
      HWND root = window;
      while (find(root)->parent) root = find(root)->parent;
      if (flags == GA_ROOTOWNER)
        while (find(root)->owner) root = find(root)->owner;
      return root;
    }
    default:
      return nullptr;
  }
}

HWND GetWindow(HWND window, UINT command) {
  Guard g(state().lock);
  if (isDesktop(window)) {
    if (command != GW_CHILD || state().topLevel.empty()) return nullptr;
    return state().topLevel.front();
  }
  Window* w = find(window);
  if (!w) return nullptr;
  if (command == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (command == GW_OWNER) return w->owner;
  // The window itself is in this list, so the list isn't empty and the search below finds an
  // entry. Order in the list is the order in which windows were added, and showing or activating
  // one doesn't change it.
  const std::vector<HWND>& siblings = siblingsOf(*w);
  auto it = std::find(siblings.begin(), siblings.end(), window);
  switch (command) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == siblings.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

// A window counts as visible only if it and all its ancestors have WS_VISIBLE; a shown child of a
// hidden parent gives FALSE.
BOOL IsWindowVisible(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return FALSE;
  for (HWND h = window; h; h = find(h)->parent)
    if (!(find(h)->style & WS_VISIBLE)) return FALSE;
  return TRUE;
}

BOOL IsZoomed(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was visible before the call, by its own bit alone, not whether the
// call succeeded. Unknown commands change nothing.
BOOL ShowWindow(HWND window, int command) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  if (!wasVisible && (command == SW_SHOW || command == SW_SHOWNORMAL)) {
    w->style |= WS_VISIBLE;
    // Showing a hidden window also tries to activate it. SetActiveWindow makes its own checks, so
    // a child or another thread's window is shown without becoming the foreground.
    SetActiveWindow(window);
  }
  const DWORD maximised = WS_MAXIMIZE, minimised = WS_MINIMIZE;
  switch (command) {
    case SW_HIDE:
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
      // Returns here because the end of the function turns WS_VISIBLE on again.
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      // Noted only on the first minimise. That step clears the maximised bit, so a second minimise
      // would otherwise record false and SW_RESTORE would bring a maximised window back at normal
      // size.
      if (!(w->style & minimised)) w->restoreToMaximized = (w->style & maximised) != 0;
      w->style = (w->style & ~maximised) | minimised;
      break;
    case SW_SHOWMAXIMIZED:
      w->style = (w->style & ~minimised) | maximised;
      break;
    case SW_RESTORE:
      // A minimised window comes back as it was; a maximised one becomes normal.
      if (w->style & minimised)
        w->style = (w->style & ~minimised) | (w->restoreToMaximized ? maximised : 0);
      else
        w->style &= ~maximised;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_SHOWDEFAULT:
      w->style &= ~(maximised | minimised);
      break;
    case SW_SHOW:
    case SW_SHOWNA:
      break;
    default:
      return wasVisible;
  }
  w->style |= WS_VISIBLE;
  return wasVisible;
}

BOOL UpdateWindow(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return FALSE;
  ++w->repaints;
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Guard g(state().lock);
  if (!find(window) || !rect) return FALSE;
  *rect = screenRect(window);
  return TRUE;
}

// Takes x and y relative to the parent. WM_SIZE goes out after the lock is released and only if
// width or height changed, so a pure move sends nothing.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  bool resized;
  {
    Guard g(state().lock);
    Window* w = find(window);
    if (!w) return FALSE;
    resized = w->rect.right - w->rect.left != width || w->rect.bottom - w->rect.top != height;
    w->rect = RECT{x, y, x + width, y + height};
    if (repaint) ++w->repaints;
  }
  if (resized)
    deliver(window, WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<WORD>(width < 0 ? 0 : width), static_cast<WORD>(height < 0 ? 0 : height)));
  return TRUE;
}

// ---- Threads, input and the foreground --------------------------------------

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) {
    if (processId) *processId = 0;
    return 0;
  }
  if (processId) *processId = w->process;
  return w->thread;
}

HWND GetForegroundWindow() {
  Guard g(state().lock);
  return find(state().foreground) ? state().foreground : nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  Guard g(state().lock);
  if (!find(window)) return FALSE;
  if (!mayTakeForeground()) return FALSE;
  state().foreground = window;
  return TRUE;
}

// The active window is the foreground window as seen by its own thread; other threads get null.
HWND GetActiveWindow() {
  Guard g(state().lock);
  Window* current = find(state().foreground);
  return current && current->thread == GetCurrentThreadId() ? state().foreground : nullptr;
}

// Accepts only a top-level window of the calling thread, and only if that thread may take the
// foreground. Null can mean refusal or simply that this thread had no active window before.
HWND SetActiveWindow(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w || w->parent || w->thread != GetCurrentThreadId() || !mayTakeForeground()) return nullptr;
  HWND before = GetActiveWindow();
  state().foreground = window;
  return before;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  Guard g(state().lock);
  *point = state().cursor;
  return TRUE;
}

// Joins or parts two threads for the foreground rule. Detaching works from either side: after
// attaching 1 to 2 the set holds (1, 2) and (2, 1), so detaching 2 from 1 succeeds and removes
// both.
BOOL AttachThreadInput(DWORD attach, DWORD attachTo, BOOL doAttach) {
  Guard g(state().lock);
  Desktop& d = state();
  bool ok = !d.refuseAttach && attach != 0 && attachTo != 0 && attach != attachTo;
  if (ok) {
    std::pair<DWORD, DWORD> a{attach, attachTo}, b{attachTo, attach};
    if (doAttach) {
      d.attached.insert(a);
      d.attached.insert(b);
    } else {
      ok = d.attached.erase(a) > 0;
      d.attached.erase(b);
    }
  }
  // Refused and failed calls are recorded as well, with their result.
  d.attachCalls.push_back({attach, attachTo, doAttach != FALSE, ok});
  return ok ? TRUE : FALSE;
}

// ---- Monitors ---------------------------------------------------------------

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  Guard g(state().lock);
  Desktop& d = state();
  if (!find(window) || d.monitors.empty()) return nullptr;
  RECT r = screenRect(window);
  Monitor* best = nullptr;
  long long bestArea = 0;
  for (auto& m : d.monitors) {
    long long a = overlap(r, m.bounds);
    // The strict comparison gives a tie to the monitor added first, and a monitor with no overlap
    // is never picked.
    if (a > bestArea) {
      bestArea = a;
      best = &m;
    }
  }
  if (!best) {
    // A window of no size is on the monitor that holds its corner.
    for (auto& m : d.monitors)
      if (contains(m.bounds, r.left, r.top)) return m.handle;
  }
  if (best) return best->handle;
  if (flags == MONITOR_DEFAULTTOPRIMARY) return d.monitors.front().handle;
  if (flags == MONITOR_DEFAULTTONEAREST) {
    // Nearness is measured from the window's centre, not from its edges.
    LONG cx = r.left + (r.right - r.left) / 2, cy = r.top + (r.bottom - r.top) / 2;
    Monitor* nearest = &d.monitors.front();
    for (auto& m : d.monitors)
      if (distance(m.bounds, cx, cy) < distance(nearest->bounds, cx, cy)) nearest = &m;
    return nearest->handle;
  }
  return nullptr;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) {
  Guard g(state().lock);
  Monitor* m = findMonitor(monitor);
  // The caller must fill in cbSize first; it tells which of the two structures was passed and so
  // whether there is room for a device name.
  if (!m || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA)))
    return FALSE;
  info->rcMonitor = m->bounds;
  info->rcWork = m->work;
  info->dwFlags = m == &state().monitors.front() ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXA)) {
    // The distance from the first entry plus one, so the first monitor is DISPLAY1 and the second
    // DISPLAY2.
    int index = static_cast<int>(m - &state().monitors.front()) + 1;
    std::snprintf(static_cast<MONITORINFOEXA*>(info)->szDevice, CCHDEVICENAME, "\\\\.\\DISPLAY%d", index);
  }
  return TRUE;
}

// ---- Message boxes ----------------------------------------------------------

namespace {

// The first button of the box's type, the one a user who only confirms it presses.
int defaultButton(UINT type) {
  // The low four bits hold the button set, the rest icons and other options: MB_YESNO with
  // MB_ICONWARNING is 0x34, and masking leaves 4, MB_YESNO.
  switch (type & 0xF) {
    case MB_YESNOCANCEL:
    case MB_YESNO:
      return IDYES;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    case MB_RETRYCANCEL:
      return IDRETRY;
    default:
      return IDOK;
  }
}

}  // namespace

// Returns at once instead of waiting for a user. A queued answer comes first, then the default
// button if that is switched on, and otherwise 0. Each call is recorded with its answer and
// whether that was the default.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Guard g(state().lock);
  Desktop& d = state();
  int answer = 0;
  const bool byDefault = d.answers.empty() && d.answerByDefault;
  if (!d.answers.empty()) {
    answer = d.answers.front();
    d.answers.pop_front();
  } else if (byDefault) {
    answer = defaultButton(type);
  }
  d.boxes.push_back({owner, win::utf16ToUtf8(fromWide(text)),
                     caption ? win::utf16ToUtf8(caption) : std::string("Error"), type, answer, byDefault});
  return answer;
}

// ---- Window classes, procedures and messages --------------------------------

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  Guard g(state().lock);
  Desktop& d = state();
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (d.refuseClasses) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  std::u16string name = fromWide(windowClass->lpszClassName);
  std::u16string key = classKey(name);
  if (d.classes.count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  WindowClass c;
  c.name = name;
  // The copy's string pointers are cleared next because they point into the caller's memory, which
  // may be gone by the time the class is used.
  c.data = *windowClass;
  c.data.lpszClassName = nullptr;
  c.data.lpszMenuName = nullptr;
  d.classes[key] = c;
  static ATOM nextAtom = 0xC000;
  return nextAtom++;
}

// The instance is ignored, so class names are shared by the whole desktop. Existing windows keep
// their procedure, since each holds its own copy of the pointer.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  Guard g(state().lock);
  if (!className || !state().classes.erase(classKey(className))) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* windowClass) {
  Guard g(state().lock);
  auto it = className ? state().classes.find(classKey(className)) : state().classes.end();
  if (it == state().classes.end() || !windowClass) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *windowClass = it->second.data;
  // The stored pointer is null, so the caller gets its own name pointer back.
  windowClass->lpszClassName = className;
  return TRUE;
}

// Loads nothing: the handle is a base plus the low 16 bits of the name, which is the id when an
// integer resource is passed. Id 5 gives 0x20005 here and 0x30005 as a cursor, so the two kinds
// stay apart.
HICON LoadIconW(HINSTANCE, LPCWSTR name) {
  return reinterpret_cast<HICON>(0x20000 + (reinterpret_cast<uintptr_t>(name) & 0xffff));
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
  return reinterpret_cast<HCURSOR>(0x30000 + (reinterpret_cast<uintptr_t>(name) & 0xffff));
}

HBRUSH GetSysColorBrush(int index) {
  return reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x40000 + index));
}

// Creates the window under the lock and sends WM_CREATE after releasing it. By then the window is
// in the map, so the procedure can already use its handle.
HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  HWND h = nullptr;
  WNDPROC proc = nullptr;
  {
    Guard g(state().lock);
    Desktop& d = state();
    auto it = className ? d.classes.find(classKey(className)) : d.classes.end();
    if (it == d.classes.end()) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    if ((child && !parent) || (parent && !find(parent) && !isDesktop(parent))) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    if (child) {
      // CW_USEDEFAULT in x also replaces y, and in width also replaces height, whatever those
      // hold.
      if (x == CW_USEDEFAULT) x = y = 0;
      if (width == CW_USEDEFAULT) width = height = 0;
    } else {
      if (x == CW_USEDEFAULT) x = y = 0;
      if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
      }
    }
    win::desktop::WindowSpec spec;
    spec.className = win::utf16ToUtf8(it->second.name);
    spec.text = win::utf16ToUtf8(fromWide(windowName));
    // The one parent argument has two meanings: a child gets it as parent, another window gets it
    // as owner.
    if (child)
      spec.parent = parent;
    else
      spec.owner = isDesktop(parent) ? nullptr : parent;
    // createWindow puts these two bits back according to parent and owner.
    spec.style = style & ~static_cast<DWORD>(WS_CHILD | WS_POPUP);
    spec.rect = RECT{x, y, x + width, y + height};
    h = win::desktop::createWindow(spec);
    // Can't be null: the parent was checked above under the same lock, so createWindow has nothing
    // to refuse.
    Window* w = find(h);
    w->proc = it->second.data.lpfnWndProc;
    w->instance = instance;
    // For a child window the menu argument carries the control id, which GetDlgCtrlID reads back.
    if (child) w->id = static_cast<LONG_PTR>(reinterpret_cast<uintptr_t>(menu));
    proc = w->proc;
  }
  // The members run height, width, y, x, the reverse of the argument order. The style is the one
  // the caller passed, not the stored one.
  CREATESTRUCTW cs{param,      instance,  menu, parent, height, width, y, x, static_cast<LONG>(style),
                   windowName, className, 0};
  // A result of -1 means the procedure rejects the window, which is then destroyed with the usual
  // messages. The procedure isn't null, because RegisterClassW refuses a class without one.
  if (proc(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  return h;
}

// Runs the procedure on the calling thread, whichever thread the window belongs to. An unknown
// window gives 0.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    Guard g(state().lock);
    if (!find(window)) return 0;
  }
  return deliver(window, message, wParam, lParam);
}

// What happens to messages that a procedure passes on, and to those sent to a window without one.
// Setting text and closing have an effect here.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: {
      Guard g(state().lock);
      Window* w = find(window);
      if (!w) return FALSE;
      w->text = fromWide(reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    }
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A window without its own procedure reports 0 for GWLP_WNDPROC, so code that replaced the
  // procedure can pass that old value here and still reach the default.
  if (!procedure) return DefWindowProcW(window, message, wParam, lParam);
  return procedure(window, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID:
      return w->id;
    case GWLP_USERDATA:
      return w->userData;
    default:
      return 0;
  }
}

// Returns the old value so that a replaced procedure can be called on or put back. 0 can be a real
// old value as well as a sign of an unknown window or index.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      break;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = value;
      break;
    default:
      break;
  }
  return old;
}

int GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongPtrW(window, GWLP_ID)); }

// Windows have no border or title bar here, so the client area is as large as the window and
// starts at (0, 0).
BOOL GetClientRect(HWND window, RECT* rect) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return TRUE;
}

// Subtracts the window's top left corner on the screen: for a window at (110, 70), the screen
// point (115, 75) becomes (5, 5). ClientToScreen adds the same corner and so undoes it.
BOOL ScreenToClient(HWND window, POINT* point) {
  Guard g(state().lock);
  if (!find(window) || !point) return FALSE;
  RECT r = screenRect(window);
  point->x -= r.left;
  point->y -= r.top;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Guard g(state().lock);
  if (!find(window) || !point) return FALSE;
  RECT r = screenRect(window);
  point->x += r.left;
  point->y += r.top;
  return TRUE;
}
