#include "WinDesktop.h"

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
#include "WinCodePage.h"
#include "WinDesktopState.h"

namespace {

struct Window {
  std::u16string className;
  std::u16string text;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;
  DWORD style = 0;
  RECT rect{0, 0, 0, 0};
  DWORD thread = 0;
  DWORD process = 0;
  bool restoreToMaximized = false;
  int repaints = 0;
};

struct Monitor {
  HMONITOR handle;
  RECT bounds;
  RECT work;
  UINT dpiX;
  UINT dpiY;
};

struct Desktop {
  std::recursive_mutex lock;
  std::map<uintptr_t, Window> windows;  // handles grow, so this is creation order
  std::vector<HWND> topLevel;
  HWND foreground = nullptr;
  std::set<std::pair<DWORD, DWORD>> attached;
  std::vector<win::desktop::AttachCall> attachCalls;
  bool refuseAttach = false;
  std::vector<Monitor> monitors;
  bool shcoreAvailable = true;
  std::map<std::string, int> loadCalls;
  std::deque<int> answers;
  std::vector<win::desktop::MessageBoxRecord> boxes;
  uintptr_t nextWindow = 0x10020;
  uintptr_t nextMonitor = 0x65010001;
  DWORD nextOtherThread = 0x40000001;
};

// Never destroyed: windows may still be touched while the process ends.
Desktop& state() {
  static Desktop* d = new Desktop;
  return *d;
}

typedef std::lock_guard<std::recursive_mutex> Guard;

const uintptr_t kDesktopWindow = 0x10010;

HWND toHandle(uintptr_t v) { return reinterpret_cast<HWND>(v); }
uintptr_t toValue(HWND h) { return reinterpret_cast<uintptr_t>(h); }

Window* find(HWND h) {
  auto it = state().windows.find(toValue(h));
  return it == state().windows.end() ? nullptr : &it->second;
}

bool isDesktop(HWND h) { return h && toValue(h) == kDesktopWindow; }

std::vector<HWND>& siblingsOf(const Window& w) {
  if (w.parent) return find(w.parent)->children;
  return state().topLevel;
}

void removeFrom(std::vector<HWND>& list, HWND h) {
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

Monitor* findMonitor(HMONITOR m) {
  for (auto& x : state().monitors)
    if (x.handle == m) return &x;
  return nullptr;
}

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

long long overlap(const RECT& a, const RECT& b) {
  long long w = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
  long long h = static_cast<long long>(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

bool contains(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

long long distance(const RECT& r, LONG x, LONG y) {
  long long dx = x < r.left ? r.left - x : (x >= r.right ? x - r.right + 1 : 0);
  long long dy = y < r.top ? r.top - y : (y >= r.bottom ? y - r.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

template <class C>
int copyText(const std::basic_string<C>& text, C* out, int size) {
  if (!out || size <= 0) return 0;
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::copy(text.begin(), text.begin() + n, out);
  out[n] = 0;
  return n;
}

std::u16string fromWide(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

void destroy(HWND h) {
  Window* w = find(h);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) destroy(c);
  std::vector<HWND> owned;
  for (auto& [v, other] : state().windows)
    if (other.owner == h) owned.push_back(toHandle(v));
  for (HWND o : owned) destroy(o);
  w = find(h);
  removeFrom(siblingsOf(*w), h);
  if (state().foreground == h) state().foreground = nullptr;
  state().windows.erase(toValue(h));
}

bool isDescendantOrSelf(HWND candidate, HWND of) {
  for (HWND p = candidate; p; p = find(p)->parent)
    if (p == of) return true;
  return false;
}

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

HWND createWindow(const WindowSpec& spec) {
  Guard g(state().lock);
  if (spec.parent && !find(spec.parent) && !isDesktop(spec.parent)) return nullptr;
  if (spec.owner && !find(spec.owner)) return nullptr;
  HWND parent = isDesktop(spec.parent) ? nullptr : spec.parent;
  HWND h = toHandle(state().nextWindow);
  state().nextWindow += 2;
  Window w;
  w.className = utf8ToUtf16(spec.className);
  w.text = utf8ToUtf16(spec.text);
  w.parent = parent;
  w.owner = parent ? nullptr : spec.owner;
  w.style = spec.style | (parent ? WS_CHILD : 0) | (w.owner ? WS_POPUP : 0);
  w.rect = spec.rect;
  w.thread = spec.threadId ? spec.threadId : GetCurrentThreadId();
  w.process = spec.processId ? spec.processId : GetCurrentProcessId();
  state().windows[toValue(h)] = w;
  if (parent)
    find(parent)->children.push_back(h);
  else
    state().topLevel.push_back(h);
  return h;
}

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

void setForegroundWindow(HWND window) {
  Guard g(state().lock);
  state().foreground = find(window) ? window : nullptr;
}

std::vector<AttachCall> attachThreadInputCalls() {
  Guard g(state().lock);
  return state().attachCalls;
}

void refuseAttachThreadInput(bool refuse) {
  Guard g(state().lock);
  state().refuseAttach = refuse;
}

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

int loadLibraryCalls(const std::string& moduleName) {
  Guard g(state().lock);
  auto it = state().loadCalls.find(detail::normaliseModuleName(moduleName));
  return it == state().loadCalls.end() ? 0 : it->second;
}

void queueMessageBoxAnswer(int answer) {
  Guard g(state().lock);
  state().answers.push_back(answer);
}

std::vector<MessageBoxRecord> messageBoxes() {
  Guard g(state().lock);
  return state().boxes;
}

void reset() {
  Guard g(state().lock);
  Desktop& d = state();
  d.windows.clear();
  d.topLevel.clear();
  d.foreground = nullptr;
  d.attached.clear();
  d.attachCalls.clear();
  d.refuseAttach = false;
  d.monitors.clear();
  d.shcoreAvailable = true;
  d.loadCalls.clear();
  d.answers.clear();
  d.boxes.clear();
}

namespace detail {

bool shcoreAvailable() {
  Guard g(state().lock);
  return state().shcoreAvailable;
}

void countLoadLibrary(const std::string& normalisedName) {
  Guard g(state().lock);
  ++state().loadCalls[normalisedName];
}

FARPROC shcoreFunction(const char* name) {
  if (name && std::string(name) == "GetDpiForMonitor")
    return reinterpret_cast<FARPROC>(&shcoreGetDpiForMonitor);
  return nullptr;
}

std::string normaliseModuleName(const std::string& name) {
  std::string n = name;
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

BOOL DestroyWindow(HWND window) {
  Guard g(state().lock);
  if (!find(window)) return FALSE;
  destroy(window);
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

BOOL SetWindowTextA(HWND window, LPCSTR text) {
  return SetWindowTextW(window, win::cp1252ToUtf16(text ? text : "").c_str());
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return FALSE;
  w->text = fromWide(text);
  return TRUE;
}

HWND GetParent(HWND window) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return nullptr;
  if (w->parent) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND window, HWND newParent) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return nullptr;
  if (isDesktop(newParent)) newParent = nullptr;
  if (newParent && (!find(newParent) || isDescendantOrSelf(newParent, window))) return nullptr;
  HWND previous = w->parent ? w->parent : GetDesktopWindow();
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

BOOL ShowWindow(HWND window, int command) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  const DWORD maximised = WS_MAXIMIZE, minimised = WS_MINIMIZE;
  switch (command) {
    case SW_HIDE:
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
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

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  Guard g(state().lock);
  Window* w = find(window);
  if (!w) return FALSE;
  w->rect = RECT{x, y, x + width, y + height};
  if (repaint) ++w->repaints;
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
  DWORD me = GetCurrentThreadId();
  Window* current = find(state().foreground);
  if (current && current->thread != me && !state().attached.count({me, current->thread})) return FALSE;
  state().foreground = window;
  return TRUE;
}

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
  if (!m || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA)))
    return FALSE;
  info->rcMonitor = m->bounds;
  info->rcWork = m->work;
  info->dwFlags = m == &state().monitors.front() ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXA)) {
    int index = static_cast<int>(m - &state().monitors.front()) + 1;
    std::snprintf(static_cast<MONITORINFOEXA*>(info)->szDevice, CCHDEVICENAME, "\\\\.\\DISPLAY%d", index);
  }
  return TRUE;
}

// ---- Message boxes ----------------------------------------------------------

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  Guard g(state().lock);
  Desktop& d = state();
  int answer = 0;
  if (!d.answers.empty()) {
    answer = d.answers.front();
    d.answers.pop_front();
  }
  d.boxes.push_back({owner, win::utf16ToUtf8(fromWide(text)),
                     caption ? win::utf16ToUtf8(caption) : std::string("Error"), type, answer});
  return answer;
}
