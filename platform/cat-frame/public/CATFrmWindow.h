// A document window of the host's application frame: an MDI window inside the
// main window (the application document), bound to an editor, listed by the
// current layout (CATFrmLayout.h). Its content lives in its viewer frame, which
// always fills the window.
//
// Geometry: the rectangle calls of CATDialog, relative to the main window
// (flag 0). Maximize fills the main window's client area and keeps the normal
// rectangle; Restore gives the normal rectangle back (from a minimised window
// too); Minimize only changes the state. The MDI state follows (GetMDIState).
//
// Notifications the window sends itself (CATCommand.h) when the user acts
// (catframe:: in CATFrameStandIn.h plays the user): maximise, minimise and
// restore (before the host acts), window size (after the host has resized it),
// and MDI close (before the host deletes the window). Code may send them too
// (SendNotification(window, window->GetMDICloseNotification())): then only the
// callbacks run.
//
// Deleting (DeleteWindow): the window leaves the layout (the most recently
// active remaining window becomes current), the layout tells WINDOW_DELETED,
// the window's Delete event (CATCommand::Delete) is dispatched, the window is
// hidden, forgets its editor (closing the editor when this was its last
// window) and is destroyed from the event loop with its dialogs.
//
// Layout events, dispatched on the layout's callback manager with the window
// as publisher and no notification: WINDOW_ACTIVATED, WINDOW_DEACTIVATED,
// WINDOW_DELETED; and VIEWER_ACTIVATED, when the user activates a viewer of a
// window (catframe::userActivatesViewer), with that viewer as publisher.
#pragma once

#include "CATCallbackManager.h"
#include "CATDlgFrame.h"
#include "CATDlgWindow.h"
#include "CATNotification.h"
#include "CATUnicodeString.h"
#include "CATViewer.h"

class CATFrmEditor;

// GetMDIState.
enum CATFrmMDIState { CATFrmMDINormal = 0, CATFrmMDIMinimized = 1, CATFrmMDIMaximized = 2 };

class CATFrmWindow : public CATDlgWindow {
  CATDeclareClass;

 public:
  // A window of the editor, added at the end of the current layout's list,
  // hidden and not current until activated (CATFrmLayout::SetCurrentWindow).
  CATFrmWindow(const CATString& name, CATFrmEditor* editor);
  ~CATFrmWindow() override;

  // Null once the window is deleted.
  CATFrmEditor* GetEditor() const { return _editor; }

  // The base name: what the title shows (the window's native text).
  CATUnicodeString GetBaseName() const { return _baseName; }
  void SetBaseName(const CATUnicodeString& name);
  CATUnicodeString GetTitle() const;
  // The icon resources of the window's title bar (empty for none).
  void SetIconName(const CATString& normal, const CATString& selected = CATString(),
                   const CATString& focused = CATString(), const CATString& disabled = CATString());
  const CATString& GetIconName() const { return _icon; }

  // The frame the window's content lives in (attached to the window's four sides).
  CATDlgFrame* GetViewerFrame() const { return _viewer; }
  // The window's viewer, its 3D view (the window's own, it lives with it).
  CATViewer* GetViewer() { return _graphics; }

  void Maximize();
  void Minimize();
  void Restore();
  int GetMDIState() const { return _state; }

  CATNotification* GetMaximizeNotification() const { return _notifications[0]; }
  CATNotification* GetMinimizeNotification() const { return _notifications[1]; }
  CATNotification* GetRestoreNotification() const { return _notifications[2]; }
  CATNotification* GetMDICloseNotification() const { return _notifications[3]; }
  CATNotification* GetWindowSizeNotification() const { return _notifications[4]; }

  static CATCallbackEvent WINDOW_ACTIVATED();
  static CATCallbackEvent WINDOW_DEACTIVATED();
  static CATCallbackEvent WINDOW_DELETED();
  static CATCallbackEvent VIEWER_ACTIVATED();

  // A new window of the same editor and base name (in the layout, not current);
  // null when the window cannot be duplicated.
  virtual CATFrmWindow* DuplicateWindow();
  // See above. Once only.
  virtual void DeleteWindow();
  bool IsDeleted() const { return _deleted; }

 private:
  CATFrmEditor* _editor;
  CATUnicodeString _baseName;
  CATString _icon, _iconSelected, _iconFocused, _iconDisabled;
  CATDlgFrame* _viewer;  // a child
  CATViewer* _graphics;  // owned
  int _state = CATFrmMDINormal;
  DRECT _normal{0, 0, 0, 0};  // the rectangle to restore
  CATNotification* _notifications[5];
  bool _deleted = false;
};
