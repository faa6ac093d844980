// Document windows and the layout.
#include <algorithm>

#include "CATApplicationFrame.h"
#include "CATDeskWindow.h"
#include "CATFrmEditor.h"
#include "CATFrmNavigGraphicWindow.h"
#include "FrameImpl.h"
#include "WinUser.h"

using catframe::impl::frame;

// The window's notifications, one class each (subscriptions by class name work too).
#define RQ3_FRAME_NOTIFICATION(Name)    \
  class Name : public CATNotification { \
    CATDeclareClass;                    \
  };                                    \
  CATImplementClass(Name, Implementation, CATNotification, CATNull)
// Tracks the open document windows, which of them is current and which editor goes with it. A
// window enters the layout in its constructor without becoming current; SetCurrentWindow then
// moves it to the end of the activation order, tells the listeners and makes its editor the
// current one. DeleteWindow goes the other way: the layout hands activation to the window used
// before, and the editor closes once none of its windows is left. Windows and layout meet through
// frame(), which holds the layout and the cascade counter.
RQ3_FRAME_NOTIFICATION(CATFrmWindowMaximizeNotification);
RQ3_FRAME_NOTIFICATION(CATFrmWindowMinimizeNotification);
RQ3_FRAME_NOTIFICATION(CATFrmWindowRestoreNotification);
RQ3_FRAME_NOTIFICATION(CATFrmWindowMDICloseNotification);
RQ3_FRAME_NOTIFICATION(CATFrmWindowSizeNotification);

namespace {

// Null without a frame; the window then has no father, which Maximize checks for.
CATDialog* mainWindow() {
  CATApplicationFrame* f = CATApplicationFrame::GetFrame();
  return f ? f->GetApplicationDocument() : nullptr;
}

const int kWidth = 800, kHeight = 600, kCascade = 24;

}  // namespace

// ---- CATFrmWindow -------------------------------------------------------------------

CATImplementClass(CATFrmWindow, Implementation, CATDlgWindow, CATNull);

CATFrmWindow::CATFrmWindow(const CATString& name, CATFrmEditor* editor)
    : CATDlgWindow(mainWindow(), name, 0, "CATFrmWindow", false), _editor(editor), _graphics(new CATViewer) {
  _notifications[0] = new CATFrmWindowMaximizeNotification;
  _notifications[1] = new CATFrmWindowMinimizeNotification;
  _notifications[2] = new CATFrmWindowRestoreNotification;
  _notifications[3] = new CATFrmWindowMDICloseNotification;
  _notifications[4] = new CATFrmWindowSizeNotification;
  _viewer = new CATDlgFrame(this, "ViewerFrame");
  Attach4Sides(_viewer);
  // The offset wraps after eight windows: the third gets 24 * 2 = 48, the eighth 168 and the ninth
  // 0 again.
  int step = kCascade * (frame().cascade++ % 8);
  _normal = DRECT{step, step, kWidth, kHeight};
  SetRectDimensionsEx(_normal, 0);
  if (frame().layout) CATFrameAccess::add(frame().layout, this);
}

CATFrmWindow::~CATFrmWindow() {
  // A window that went through DeleteWindow has already left the layout. Otherwise its pointers
  // are dropped without callbacks, which would hand listeners a window half destroyed.
  if (!_deleted && frame().layout) CATFrameAccess::forget(frame().layout, this);
  for (CATNotification* n : _notifications) n->Release();
  _graphics->Release();
}

void CATFrmWindow::SetBaseName(const CATUnicodeString& name) {
  _baseName = name;
  SetWindowTextW(GetWindowHandle(), name.GetText16().c_str());
}

CATUnicodeString CATFrmWindow::GetTitle() const {
  WCHAR text[1024];
  // The native window holds the title, so it is read back from there. n leaves out the terminating
  // null, and a title beyond 1023 characters is cut.
  int n = GetWindowTextW(GetWindowHandle(), text, 1024);
  CATUnicodeString out;
  out.BuildFromWChar(std::u16string(text, static_cast<size_t>(n)).c_str());
  return out;
}

void CATFrmWindow::SetIconName(const CATString& normal, const CATString& selected, const CATString& focused,
                               const CATString& disabled) {
  _icon = normal;
  _iconSelected = selected;
  _iconFocused = focused;
  _iconDisabled = disabled;
}

void CATFrmWindow::Maximize() {
  if (_state == CATFrmMDIMaximized) return;
  // Only the normal state has a rectangle to keep: going from minimized to maximized must not
  // overwrite the one Restore needs.
  if (_state == CATFrmMDINormal) GetRectDimensionsEx(&_normal, 0);
  _state = CATFrmMDIMaximized;
  RECT client{0, 0, 0, 0};
  if (GetFather()) GetClientRect(GetFather()->GetWindowHandle(), &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  SetRectDimensionsEx(DRECT{0, 0, client.right, client.bottom}, 0);
}

void CATFrmWindow::Minimize() {
  if (_state == CATFrmMDIMinimized) return;
  if (_state == CATFrmMDINormal) GetRectDimensionsEx(&_normal, 0);
  _state = CATFrmMDIMinimized;
}

// Minimized and maximized both lead straight back to normal: a window maximized and then minimized
// does not become maximized again.
void CATFrmWindow::Restore() {
  if (_state == CATFrmMDINormal) return;
  _state = CATFrmMDINormal;
  SetRectDimensionsEx(_normal, 0);
}

CATCallbackEvent CATFrmWindow::WINDOW_ACTIVATED() { return "CATFrmWindow::WINDOW_ACTIVATED"; }
CATCallbackEvent CATFrmWindow::WINDOW_DEACTIVATED() { return "CATFrmWindow::WINDOW_DEACTIVATED"; }
CATCallbackEvent CATFrmWindow::WINDOW_DELETED() { return "CATFrmWindow::WINDOW_DELETED"; }
CATCallbackEvent CATFrmWindow::VIEWER_ACTIVATED() { return "CATFrmWindow::VIEWER_ACTIVATED"; }

CATFrmWindow* CATFrmWindow::DuplicateWindow() {
  if (_deleted) return nullptr;
  // The constructor adds the copy to the layout and gives it the next cascade position. The copy
  // shares the editor and is not made current here.
  auto* copy = new CATFrmWindow(GetName(), _editor);
  copy->SetBaseName(_baseName);
  return copy;
}

void CATFrmWindow::DeleteWindow() {
  if (_deleted) return;
  // Set before any callback, so that a listener calling DeleteWindow again returns at once.
  _deleted = true;
  if (CATFrmLayout* layout = frame().layout) {
    // Can make another window current, and with it another editor, before WINDOW_DELETED goes out.
    CATFrameAccess::remove(layout, this);
    layout->GetCallbackManager()->DispatchCallbacks(WINDOW_DELETED(), nullptr, this);
  }
  NotifyDelete();
  SetVisibility(CATDlgHide);
  CATFrmEditor* editor = _editor;
  // Cleared after the callbacks, whose listeners could still ask for the editor, and before Close,
  // when this window no longer counts as one of the editor's.
  _editor = nullptr;
  // The host closes an editor whose last window goes.
  if (editor && !editor->IsClosed()) {
    // Without a layout there is no list to search, and the editor is closed.
    bool last = true;
    if (frame().layout) {
      CATListPtrCATFrmWindow rest = frame().layout->GetWindowList();
      for (int i = 1; i <= rest.Size(); ++i)
        if (rest[i]->GetEditor() == editor) last = false;
    }
    if (last) editor->Close();
  }
  // Deferred, since callers and listeners further up the stack may still hold this window.
  RequestDelayedDestruction();
}

// ---- The host's window classes ----------------------------------------------------

CATImplementClass(CATFrmNavigGraphicWindow, Implementation, CATFrmWindow, CATNull);

CATFrmNavigGraphicWindow::CATFrmNavigGraphicWindow(const CATString& name, CATFrmEditor* editor)
    : CATFrmWindow(name, editor), _tree(new CATViewer) {}

CATFrmNavigGraphicWindow::~CATFrmNavigGraphicWindow() { _tree->Release(); }

// Without this override the base would make a plain CATFrmWindow, which has no tree.
CATFrmWindow* CATFrmNavigGraphicWindow::DuplicateWindow() {
  if (IsDeleted()) return nullptr;
  auto* copy = new CATFrmNavigGraphicWindow(GetName(), GetEditor());
  copy->SetBaseName(GetBaseName());
  return copy;
}

CATImplementClass(CATDeskWindow, Implementation, CATFrmWindow, CATNull);

CATDeskWindow::CATDeskWindow(const CATString& name, CATFrmEditor* editor) : CATFrmWindow(name, editor) {}

CATDeskWindow::~CATDeskWindow() = default;

// A desk window is not duplicated; callers must expect null.
CATFrmWindow* CATDeskWindow::DuplicateWindow() { return nullptr; }

// ---- CATFrmLayout -------------------------------------------------------------------

CATImplementClass(CATFrmLayout, Implementation, CATCommand, CATNull);

CATFrmLayout::CATFrmLayout() : CATCommand(nullptr, "CATFrmLayout") {}

CATFrmLayout::~CATFrmLayout() = default;

CATFrmLayout* CATFrmLayout::GetCurrentLayout() { return frame().layout; }

// Gives a copy in the order of opening, so a caller can close windows while walking it. The
// argument is ignored.
CATListPtrCATFrmWindow CATFrmLayout::GetWindowList(int) const {
  CATListPtrCATFrmWindow list;
  for (CATFrmWindow* w : _windows) list.Append(w);
  return list;
}

void CATFrmLayout::SetCurrentWindow(CATFrmWindow* window) {
  if (!window || std::find(_windows.begin(), _windows.end(), window) == _windows.end()) return;
  // Already current: no callbacks, but the editor is set again in case another one became current
  // meanwhile.
  if (window == _current) {
    CATFrmEditor::SetCurrentEditor(window->GetEditor());
    return;
  }
  CATFrmWindow* old = _current;
  _current = window;
  // Erased first so that a window stands in the order once, the latest last: with A, B, C,
  // activating A gives B, C, A, and deleting A then brings back C.
  _activation.erase(std::remove(_activation.begin(), _activation.end(), window), _activation.end());
  _activation.push_back(window);
  window->SetVisibility(CATDlgShow);
  if (old) GetCallbackManager()->DispatchCallbacks(CATFrmWindow::WINDOW_DEACTIVATED(), nullptr, old);
  GetCallbackManager()->DispatchCallbacks(CATFrmWindow::WINDOW_ACTIVATED(), nullptr, window);
  // A listener may have made another window current; that nested call has set its own editor,
  // which must not be overridden here.
  if (_current == window) CATFrmEditor::SetCurrentEditor(window->GetEditor());
}

void CATFrmLayout::add(CATFrmWindow* window) { _windows.push_back(window); }

void CATFrmLayout::remove(CATFrmWindow* window) {
  _windows.erase(std::remove(_windows.begin(), _windows.end(), window), _windows.end());
  _activation.erase(std::remove(_activation.begin(), _activation.end(), window), _activation.end());
  if (_current != window) return;
  // Emptied before SetCurrentWindow runs below, which would otherwise send a second
  // WINDOW_DEACTIVATED for the same window.
  _current = nullptr;
  GetCallbackManager()->DispatchCallbacks(CATFrmWindow::WINDOW_DEACTIVATED(), nullptr, window);
  // Only windows that have been current are in this order; one opened but never activated is not
  // picked.
  if (!_activation.empty())
    SetCurrentWindow(_activation.back());
  else
    CATFrmEditor::SetCurrentEditor(nullptr);
}

void CATFrameAccess::forget(CATFrmLayout* l, CATFrmWindow* w) {
  l->_windows.erase(std::remove(l->_windows.begin(), l->_windows.end(), w), l->_windows.end());
  l->_activation.erase(std::remove(l->_activation.begin(), l->_activation.end(), w), l->_activation.end());
  if (l->_current == w) l->_current = nullptr;
}

CATFrmWindow* CATFrmLayout::lastActiveOf(CATFrmEditor* editor) const {
  for (auto it = _activation.rbegin(); it != _activation.rend(); ++it)
    if ((*it)->GetEditor() == editor) return *it;
  // No window of this editor has been current: the first one opened is taken.
  for (CATFrmWindow* w : _windows)
    if (w->GetEditor() == editor) return w;
  return nullptr;
}
