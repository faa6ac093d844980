/*
 * Ties CWnd objects to window handles through two process-wide maps, one of objects attached to a
 * window and one of temporaries made on demand. Create makes the window, attaches the object and
 * then puts AfxWndProc in place of the class's procedure. From there a message goes from
 * AfxWndProc to WindowProc, to a handler, and through Default back to the saved class procedure.
 * WM_NCDESTROY ends the tie, after which the object may be gone.
 */
#include <map>
#include <memory>
#include <mutex>

#include "afxwin.h"

namespace {

// The permanent map only points at its objects, which belong to their creators; the temporary map
// owns its own. The lock is recursive because FromHandle calls FromHandlePermanent while holding
// it.
struct Maps {
  std::recursive_mutex lock;
  std::map<HWND, CWnd*> permanent;
  std::map<HWND, std::unique_ptr<CWnd>> temporary;
};

// Never destroyed: windows may be handled while the process ends.
Maps& maps() {
  static Maps* m = new Maps;
  return *m;
}

typedef std::lock_guard<std::recursive_mutex> Guard;

}  // namespace

HINSTANCE AfxGetInstanceHandle() { return GetModuleHandleW(nullptr); }

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (!m_hWnd) return;
  HWND window = m_hWnd;
  // Read before Detach, which clears the flag. A window that was merely attached outlives its
  // CWnd.
  bool owned = _subclassed;
  Detach();
  if (owned) ::DestroyWindow(window);
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  Guard g(maps().lock);
  auto it = maps().permanent.find(window);
  return it == maps().permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND window) {
  if (!window) return nullptr;
  Guard g(maps().lock);
  // An attached object wins over a temporary, so a caller gets back the very CWnd that was made
  // for the window.
  if (CWnd* w = FromHandlePermanent(window)) return w;
  auto& temp = maps().temporary[window];
  if (!temp) {
    temp.reset(new CWnd);
    temp->m_hWnd = window;
  }
  return temp.get();
}

void AfxDeleteTempMap() {
  std::map<HWND, std::unique_ptr<CWnd>> doomed;
  {
    Guard g(maps().lock);
    // Swapped out under the lock, destroyed after it is released. Pointers obtained earlier from
    // FromHandle, GetWindow or GetParent may dangle from here on.
    doomed.swap(maps().temporary);
  }
  for (auto& [h, w] : doomed) w->m_hWnd = nullptr;  // temporaries never own their window
}

BOOL CWnd::Attach(HWND window) {
  if (!window || m_hWnd || !IsWindow(window)) return FALSE;
  Guard g(maps().lock);
  if (maps().permanent.count(window)) return FALSE;
  m_hWnd = window;
  maps().permanent[window] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND window = m_hWnd;
  if (!window) return nullptr;
  // The procedure is put back only while AfxWndProc is still the installed one, so a procedure set
  // over it later stays. Messages that still reach AfxWndProc then find no CWnd and go to
  // DefWindowProcW.
  if (_subclassed) {
    // Gives the window back its class procedure.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &AfxWndProc)
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(_super));
    _subclassed = false;
    _super = nullptr;
  }
  {
    Guard g(maps().lock);
    auto it = maps().permanent.find(window);
    if (it != maps().permanent.end() && it->second == this) maps().permanent.erase(it);
  }
  m_hWnd = nullptr;
  return window;
}

void CWnd::subclass() {
  _super = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  _subclassed = true;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext*) {
  if (m_hWnd) return FALSE;
  int x = rect.left, y = rect.top, width, height;
  // rectDefault has 0 as right and bottom, so subtracting would give no usable size. An ordinary
  // rectangle such as (10, 20, 410, 320) gives 400 by 300.
  if (rect.left == CW_USEDEFAULT) {
    width = height = CW_USEDEFAULT;
  } else {
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  HWND window =
      CreateWindowExW(0, className, windowName, style, x, y, width, height, parent ? parent->m_hWnd : nullptr,
                      reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), AfxGetInstanceHandle(), nullptr);
  if (!window) return FALSE;
  // Attached before subclassing, since AfxWndProc looks the object up in the permanent map.
  Attach(window);
  subclass();
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // A copy, because Detach clears m_hWnd.
  HWND window = m_hWnd;
  if (!_subclassed) Detach();  // only a subclassed CWnd hears its window end
  return ::DestroyWindow(window);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect)
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }

void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }

void CWnd::ScreenToClient(LPRECT rect) const {
  if (!rect) return;
  // Both corners are moved by the window's origin, so the size is kept: (10, 20, 410, 320) becomes
  // (0, 0, 400, 300) for a client area starting at (10, 20).
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

CWnd* CWnd::GetWindow(UINT command) const { return FromHandle(::GetWindow(m_hWnd, command)); }

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_MOUSEACTIVATE:
      // The class procedure's answer must be returned here, as it decides whether the click
      // activates the window.
      return OnMouseActivate(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    default:
      return DefWindowProc(message, wParam, lParam);
  }
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Needs a subclassed CWnd: only subclass() sets _super.
  return CallWindowProcW(_super, m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() { return DefWindowProc(_current.message, _current.wParam, _current.lParam); }

void CWnd::OnSize(UINT, int, int) { Default(); }

void CWnd::OnDestroy() { Default(); }

int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }

void CWnd::PostNcDestroy() {}

void CWnd::onNcDestroy() {
  // Detaching first leaves m_hWnd null, so a PostNcDestroy that deletes the object does not
  // destroy the window a second time.
  Detach();
  PostNcDestroy();
}

LRESULT CALLBACK AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* w = CWnd::FromHandlePermanent(window);
  if (!w || !w->_subclassed) return DefWindowProcW(window, message, wParam, lParam);
  // Handlers may cause further messages to the same window. Saving the outer message keeps its
  // Default() correct after a nested one has returned.
  CWnd::Message saved = w->_current;
  w->_current = CWnd::Message{message, wParam, lParam};
  LRESULT result = w->WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // WindowProc has already passed the message to the class procedure, which Detach now restores.
    // The saved message is not put back, since w may no longer exist.
    w->onNcDestroy();  // may delete w
    return result;
  }
  w->_current = saved;
  return result;
}

// Requires a view made with new; nothing may touch it once its window is gone.
void CView::PostNcDestroy() { delete this; }
