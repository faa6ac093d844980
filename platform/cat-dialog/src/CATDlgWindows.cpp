/*
 * Wraps a component's native window in a CWnd and tells subscribers, from the event loop, that the
 * wrapper exists or that the size has changed. Posting from the constructor leaves the maker time
 * to subscribe first. Both posted tasks capture this, so their ids are kept until they run and the
 * destructor cancels whatever is still pending.
 */
#include "CATDlgWindows.h"

#include "CATDlgFrame.h"
#include "CATEventLoop.h"

CATImplementClass(CATDlgWindows, Implementation, CATDialog, CATNull);
CATImplementClass(CATDlgFrame, Implementation, CATDialog, CATNull);

// The component's notifications, by class: a subscription by class name works too.
class CATDlgWindCreateNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgWindCreateNotification, Implementation, CATNotification, CATNull);

class CATDlgWindResizeNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgWindResizeNotification, Implementation, CATNotification, CATNull);

CATDlgWindows::CATDlgWindows(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "CATDlgWindows", false),
      _create(new CATDlgWindCreateNotification),
      _resize(new CATDlgWindResizeNotification) {
  _realising = catloop::post([this] {
    _realising = 0;
    realise();
  });
}

CATDlgWindows::~CATDlgWindows() {
  if (_realising) catloop::cancel(_realising);
  if (_resizing) catloop::cancel(_resizing);
  if (_widget) {
    // Detached first, since destroying a CWnd that still holds a handle would destroy the window
    // too.
    _widget->Detach();
    delete _widget;
  }
  _create->Release();
  _resize->Release();
}

void CATDlgWindows::realise() {
  HWND window = GetWindowHandle();
  if (!window) return;
  _widget = new CWnd;
  _widget->Attach(window);
  SendNotification(this, _create);
}

void CATDlgWindows::OnSizeChanged() {
  // The pending task covers this change as well: listeners read the size when it runs.
  if (_resizing) return;
  _resizing = catloop::post([this] {
    _resizing = 0;
    SendNotification(this, _resize);
  });
}

CATDlgFrame::CATDlgFrame(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "CATDlgFrame", false) {}

CATDlgFrame::~CATDlgFrame() = default;
