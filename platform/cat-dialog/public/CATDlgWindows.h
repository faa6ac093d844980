// A Dialog component that holds native windows of its own: the Dialog
// framework gives it a native parent (its father widget, an MFC window over
// the component's native window) in which the component creates what it
// shows (a browser's view, for one).
//
// Notifications, sent by the component to itself (they climb its father
// commands until one analyses them, CATCommand.h), always from the event
// loop:
// - the create notification, once, when the Dialog framework has created the
//   component's native window (the loop's first turn after construction); from
//   then on GetFatherWidget answers;
// - the resize notification, after each change of the component's size (one
//   for several changes made before the loop runs).
#pragma once

#include "CATDialog.h"
#include "CATNotification.h"
#include "afxwin.h"

class CATDlgWindows : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgWindows(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgWindows() override;

  // The native parent of the component's windows; null until the create notification.
  CWnd* GetFatherWidget() const { return _widget; }

  // The component's notifications (the objects are the component's).
  CATNotification* GetWindowsCreateNotification() const { return _create; }
  CATNotification* GetWindowsResizeNotification() const { return _resize; }

 protected:
  void OnSizeChanged() override;

 private:
  void realise();
  CWnd* _widget = nullptr;  // owned
  CATNotification* _create;
  CATNotification* _resize;
  uint64_t _realising = 0;  // the loop's task
  uint64_t _resizing = 0;
};
