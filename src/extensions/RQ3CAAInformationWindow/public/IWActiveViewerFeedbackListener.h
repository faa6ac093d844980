// The mouse-over listener of the information window: it follows the mouse in
// the viewers of the active CATIA window, keeps the object under the mouse and
// the cursor's position and, once the mouse has rested on an object for the
// user's delay while no other command than "Select" runs, starts the header
// "Mav2ShowInformation". The show-information command then takes the object
// and the position from here (getObjectToShow, getCursorPos) and places the
// information dialog beside the mouse.
//
// The add-in session makes it at start right after the settings (not in batch
// mode, and only with a hosted web client) and removes it at the host's end;
// the settings switch the mouse-over mode on and off (activate, deactivate).
// It is a command of the host named "IWActiveViewerFeedbackListener" that
// subscribes to the window changes of the host's layout and to the
// application's activation; while active it switches on the feedback of the
// current window's viewers (its 3D view over the geometry, its specification
// tree, as the settings choose; the one viewer of a simpler window in any case).
// Each feedback update drops what was kept and the pending time-out, so the
// delay counts from the last movement. While the information dialog is shown,
// movements arm nothing; CATIA losing the front to another program closes the
// dialog, unless that program is the dialog's own browser (its developer tools).
// Host user-interface thread only.
#pragma once

#include "CATCallbackManager.h"
#include "CATCommand.h"
#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATApplication;
class CATBaseUnknown;
class CATFrmLayout;
class CATFrmWindow;
class CATNotification;
class CATPathElement;
class CATViewer;

class IWActiveViewerFeedbackListener : public CATCommand {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteDEFAULT_COMMAND_NAME;  // "Select"

  // The existing one, or a new one; null only when memory runs out.
  static IWActiveViewerFeedbackListener* createInstance();
  // Null when none was made.
  static IWActiveViewerFeedbackListener* getInstance();
  // Removes the pending time-out, what it keeps and every subscription, and
  // deletes it; nothing without one.
  static void removeInstance();

  // The mouse-over mode with this delay (milliseconds) over the geometry and
  // over the specification tree; the window is taken again when none is known.
  void activate(int delay, bool geometry, bool tree);
  // Off: delay -1, switches off, the viewers' feedback off and a pending
  // time-out removed.
  void deactivate();
  void setTime(int delay);
  // Each switches the feedback of its viewer at once while active, in a
  // window with two viewers.
  void setMouseOverGeometryEnabled(bool on);
  void setMouseOverSpecTreeEnabled(bool on);

  // The object picked for Show Information (borrowed); null when none.
  CATBaseUnknown* getObjectToShow() const { return _p_object_to_show; }
  void resetObjectToShow();
  // The screen point recorded with the object under the mouse; (-1, -1) when none.
  POINT getCursorPos() const { return _cursor; }
  void initCursorPos();
  void resetObjectUnderMouse();

  // The state cleared, then the current window's viewers taken and the layout
  // and the application subscribed to (once in the listener's life).
  void initClassVariables();

  void activateViewersFeedback();
  void deactivateViewersFeedback();
  void activateGraphicViewerFeedback();
  void deactivateGraphicViewerFeedback();
  void activateNavigViewerFeedback();
  void deactivateNavigViewerFeedback();
  // Arms the time-out unless armed; removes a pending one.
  void activateTimer();
  void deactivateTimer();
  // The object to show from the path under the mouse: the document at its end,
  // else the nearest element of an object kind, else the current editor's
  // document; null when none.
  CATBaseUnknown* analyseObjectUnderMouse();

  void viewerFeedbackCB(CATCallbackEvent event, void* publisher, CATNotification* notification,
                        CATSubscriberData data, CATCallback callback);
  void windowActivatedCB(CATCallbackEvent event, void* publisher, CATNotification* notification,
                         CATSubscriberData data, CATCallback callback);
  void windowDeactivatedCB(CATCallbackEvent event, void* publisher, CATNotification* notification,
                           CATSubscriberData data, CATCallback callback);
  void windowDeletedCB(CATCallbackEvent event, void* publisher, CATNotification* notification,
                       CATSubscriberData data, CATCallback callback);
  void viewerActivatedCB(CATCallbackEvent event, void* publisher, CATNotification* notification,
                         CATSubscriberData data, CATCallback callback);
  void applicationActivationCB(CATCallbackEvent event, void* publisher, CATNotification* notification,
                               CATSubscriberData data, CATCallback callback);
  void applicationDeactivationCB(CATCallbackEvent event, void* publisher, CATNotification* notification,
                                 CATSubscriberData data, CATCallback callback);
  // The time-out's callback: starts "Mav2ShowInformation" for the object under the mouse.
  static void executeShowInformation(CATCommand* client, int milliseconds, void* data);

 private:
  friend struct IWListenerTestPeer;

  IWActiveViewerFeedbackListener();
  ~IWActiveViewerFeedbackListener() override;

  // The viewers of the window (both the same for a window with one viewer).
  void takeViewers(CATFrmWindow* window);
  void forgetViewers();
  // The object, the path and the cursor dropped.
  void dropWhatIsKept();
  void subscribeOnce();
  void removeSubscriptions();
  // Switches the viewer's feedback on (once subscribed) or off (unsubscribed).
  void switchFeedback(CATViewer* viewer, CATCallback& subscription, bool on);

  static IWActiveViewerFeedbackListener* _p_instance;

  bool _active;
  int _delay;  // -1 while inactive
  bool _geometry;
  bool _tree;
  CATListValCATUnicodeString _object_kinds;
  CATListValCATUnicodeString _excluded_windows;
  CATBaseUnknown* _p_object_to_show;  // counted unless a CATDocument
  bool _object_counted;
  CATPathElement* _p_path_under_mouse;  // counted
  CATFrmWindow* _p_current_window;
  CATViewer* _p_navig_viewer;
  CATViewer* _p_graphic_viewer;
  POINT _cursor;
  bool _timer_armed;
  int _armed_delay;  // the delay the pending time-out was added with
  CATCallback _navig_feedback;
  CATCallback _graphic_feedback;
  CATFrmLayout* _p_layout;  // subscribed to; compared, never used once gone
  CATCallback _window_activated;
  CATCallback _window_deactivated;
  CATCallback _window_deleted;
  CATCallback _viewer_activated;
  CATApplication* _p_application;  // subscribed to; compared, never used once gone
  CATCallback _application_activated;
  CATCallback _application_deactivated;
};
