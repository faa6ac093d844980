#include "CATDialog.h"

#include <algorithm>

#include "WinDesktop.h"
#include "WinUser.h"

CATImplementClass(CATDialog, Implementation, CATBaseUnknown, CATNull);

CATDialog::CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style)
    : _father(father), _name(name), _style(style) {
  init("CATDialog", false);
}

CATDialog::CATDialog(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass,
                     bool topLevel)
    : _father(father), _name(name), _style(style) {
  init(windowClass, topLevel);
}

void CATDialog::init(const char* windowClass, bool topLevel) {
  if (_father) _father->_children.push_back(this);
  win::desktop::WindowSpec spec;
  spec.className = windowClass;
  HWND fatherWindow = _father ? _father->GetWindowHandle() : nullptr;
  if (topLevel) {
    spec.owner = fatherWindow;
    spec.style = 0;
  } else {
    spec.parent = fatherWindow;
    spec.style = WS_VISIBLE;
  }
  _window = win::desktop::createWindow(spec);
}

CATDialog::~CATDialog() {
  while (!_children.empty()) delete _children.back();
  if (_father) {
    auto& siblings = _father->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (_window) DestroyWindow(_window);
}

HWND CATDialog::GetWindowHandle() const { return IsWindow(_window) ? _window : nullptr; }

namespace {

POINT screenOrigin(HWND window) {
  RECT r;
  if (window && window != GetDesktopWindow() && GetWindowRect(window, &r)) return POINT{r.left, r.top};
  return POINT{0, 0};
}

}  // namespace

POINT CATDialog::originFor(int flag) const {
  if (flag || !_father) return POINT{0, 0};
  return screenOrigin(_father->GetWindowHandle());
}

void CATDialog::GetRectDimensionsEx(DRECT* rect, int flag) const {
  if (!rect) return;
  RECT r;
  if (!GetWindowRect(_window, &r)) {
    *rect = DRECT{0, 0, 0, 0};
    return;
  }
  POINT o = originFor(flag);
  *rect = DRECT{r.left - o.x, r.top - o.y, r.right - r.left, r.bottom - r.top};
}

void CATDialog::SetRectDimensionsEx(const DRECT& rect, int flag) {
  if (!IsWindow(_window)) return;
  POINT o = originFor(flag);
  // The native rectangle is relative to the parent window (the screen for a top-level window).
  POINT native = screenOrigin(GetAncestor(_window, GA_PARENT));
  MoveWindow(_window, o.x + rect.x - native.x, o.y + rect.y - native.y, rect.dx, rect.dy, TRUE);
}

void CATDialog::SetRectPositionEx(const DPOS& position, int flag) {
  DRECT r;
  GetRectDimensionsEx(&r, 1);
  SetRectDimensionsEx(DRECT{position.x, position.y, r.dx, r.dy}, flag);
}

void CATDialog::Refresh() { UpdateWindow(_window); }
