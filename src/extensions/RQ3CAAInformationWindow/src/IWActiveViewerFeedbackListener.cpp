/*
 * Watches the mouse over the current window and starts the Show Information command once it has
 * rested on an object for the set delay. Each feedback of a viewer passes through
 * viewerFeedbackCB, which drops the previous pick, disarms the time-out and, when something
 * acceptable lies under the mouse, keeps its path and arms the time-out again. When the time-out
 * ends, executeShowInformation turns the kept path into an object to show and starts the command.
 * The window, viewer and application callbacks keep the followed viewers in step with what is
 * current. Feedback must be switched off before the viewers are forgotten, because the
 * subscriptions are forgotten with them.
 */
#include "IWActiveViewerFeedbackListener.h"

#include <new>

#include "CATApplication.h"
#include "CATCommandHeader.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATFrmWindow.h"
#include "CATInteractiveApplication.h"
#include "CATPSO.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "CATViewer.h"
#include "CATVisViewerFeedbackEvent.h"
#include "IWDialog.h"
#include "WinUser.h"

CATImplementClass(IWActiveViewerFeedbackListener, Implementation, CATCommand, CATNull);

// Name the active command must have for a time-out to start Show Information;
// executeShowInformation compares it exactly.
const CATUnicodeString IWActiveViewerFeedbackListener::_CteDEFAULT_COMMAND_NAME("Select");

IWActiveViewerFeedbackListener* IWActiveViewerFeedbackListener::_p_instance = nullptr;

namespace {

const char kShowInformationHeader[] = "Mav2ShowInformation";
// Window state in which windowDeletedCB does not ask the application for a display update.
const int kMDIMaximized = 2;

// Feedback contexts of the host in which nothing is picked (manipulations).
bool ignoredContext(int context) { return context >= 3 && context <= 6; }

// The information dialog is shown.
bool dialogShown() {
  // The dialog is looked up at each call and may not exist; no dialog counts as not shown.
  IWDialog* dialog = IWDialog::getInstance();
  return dialog && dialog->GetVisibility() == static_cast<CATULong>(CATDlgShow);
}

}  // namespace

// The members are set to empty values first because initClassVariables begins by switching off and
// releasing what they hold. With null viewers, zero subscriptions and no armed time-out, that
// first clean-up does nothing.
IWActiveViewerFeedbackListener::IWActiveViewerFeedbackListener()
    : CATCommand(nullptr, "IWActiveViewerFeedbackListener"),
      _active(false),
      _delay(-1),
      _geometry(false),
      _tree(false),
      _p_object_to_show(nullptr),
      _object_counted(false),
      _p_path_under_mouse(nullptr),
      _p_current_window(nullptr),
      _p_navig_viewer(nullptr),
      _p_graphic_viewer(nullptr),
      _cursor{-1, -1},
      _timer_armed(false),
      _armed_delay(-1),
      _navig_feedback(0),
      _graphic_feedback(0),
      _p_layout(nullptr),
      _window_activated(0),
      _window_deactivated(0),
      _window_deleted(0),
      _viewer_activated(0),
      _p_application(nullptr),
      _application_activated(0),
      _application_deactivated(0) {
  initClassVariables();
}

IWActiveViewerFeedbackListener::~IWActiveViewerFeedbackListener() {
  // Clears the singleton also when the last reference is released elsewhere than in
  // removeInstance, so getInstance does not give a destroyed object. After removeInstance the
  // pointer is already null and nothing happens here.
  if (_p_instance == this) _p_instance = nullptr;
}

IWActiveViewerFeedbackListener* IWActiveViewerFeedbackListener::createInstance() {
  // A failed allocation gives null instead of an exception, so the result has to be tested; the
  // next call tries again.
  if (!_p_instance) _p_instance = new (std::nothrow) IWActiveViewerFeedbackListener;
  return _p_instance;
}

IWActiveViewerFeedbackListener* IWActiveViewerFeedbackListener::getInstance() { return _p_instance; }

void IWActiveViewerFeedbackListener::removeInstance() {
  IWActiveViewerFeedbackListener* listener = _p_instance;
  // The singleton is cleared before the clean-up, so getInstance, and a time-out that still runs,
  // find no listener from here on. The time-out and the subscriptions are removed before Release
  // because they refer to this object.
  _p_instance = nullptr;
  if (!listener) return;
  listener->deactivateTimer();
  listener->dropWhatIsKept();
  listener->removeSubscriptions();
  listener->Release();
}

// ---- State ------------------------------------------------------------------------

void IWActiveViewerFeedbackListener::resetObjectToShow() {
  // The members are emptied before Release, so code run by the release finds nothing kept. Only an
  // object taken from a path was counted by analyseObjectUnderMouse; a document was not, and
  // releasing it here would take a reference that belongs to someone else.
  CATBaseUnknown* object = _p_object_to_show;
  const bool counted = _object_counted;
  _p_object_to_show = nullptr;
  _object_counted = false;
  if (object && counted) object->Release();
}

void IWActiveViewerFeedbackListener::resetObjectUnderMouse() {
  // The path was counted by viewerFeedbackCB when it was kept, so there is one reference to give
  // back.
  CATPathElement* path = _p_path_under_mouse;
  _p_path_under_mouse = nullptr;
  if (path) path->Release();
}

// The position -1, -1 means that no cursor position is kept.
void IWActiveViewerFeedbackListener::initCursorPos() { _cursor = POINT{-1, -1}; }

void IWActiveViewerFeedbackListener::dropWhatIsKept() {
  resetObjectToShow();
  resetObjectUnderMouse();
  initCursorPos();
}

// Brings the listener back to its initial state and takes up the current window. It also puts the
// mode off and the delay at -1, so a caller must set its own values afterwards. Without a current
// layout it stops early, with no window and no subscription; activate then calls it again.
void IWActiveViewerFeedbackListener::initClassVariables() {
  deactivateTimer();
  // Must precede forgetViewers below: it needs both the viewer pointers and the subscription
  // values to unsubscribe.
  deactivateViewersFeedback();
  dropWhatIsKept();
  _active = false;
  _delay = -1;
  _geometry = false;
  _tree = false;
  _p_current_window = nullptr;
  forgetViewers();
  // The lists are emptied first because this method can run several times and would otherwise add
  // the same names again.
  _object_kinds.RemoveAll();
  _object_kinds.Append("DesignTable");
  _object_kinds.Append("MechanicalPart");
  _object_kinds.Append("ASMPRODUCT");
  _excluded_windows.RemoveAll();
  _excluded_windows.Append("CATDeskWindow");

  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return;
  _p_current_window = layout->GetCurrentWindow();
  takeViewers(_p_current_window);
  subscribeOnce();
}

void IWActiveViewerFeedbackListener::takeViewers(CATFrmWindow* window) {
  if (!window) return;
  // Only this kind of window has separate viewers for the tree and the geometry. For the others
  // both pointers name the same viewer, and the rest of the class tests that equality to recognise
  // a window of one viewer.
  if (window->IsAKindOf("CATFrmNavigGraphicWindow")) {
    auto* navigGraphic = static_cast<CATFrmNavigGraphicWindow*>(window);
    _p_navig_viewer = navigGraphic->GetNavigViewer();
    _p_graphic_viewer = navigGraphic->GetGraphicViewer();
  } else {
    _p_navig_viewer = _p_graphic_viewer = window->GetViewer();
  }
}

// Only forgets: it neither unsubscribes nor changes a feedback mode. Called with a live
// subscription, it would lose the value needed to remove it.
void IWActiveViewerFeedbackListener::forgetViewers() {
  _p_navig_viewer = nullptr;
  _p_graphic_viewer = nullptr;
  _navig_feedback = 0;
  _graphic_feedback = 0;
}

// The layout and the application are each subscribed to once, guarded by their own pointer. If one
// was not there at the first call, a later call adds it without doubling the other.
void IWActiveViewerFeedbackListener::subscribeOnce() {
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (layout && !_p_layout) {
    _p_layout = layout;
    CATCallbackManager* callbacks = layout->GetCallbackManager();
    // These four subscriptions are made on the layout's manager, not on one window's, so they need
    // not change with the current window; the callbacks receive the window or viewer concerned as
    // publisher.
    _window_activated =
        callbacks->AddCallback(this, (CATSubscriberMethod)&IWActiveViewerFeedbackListener::windowActivatedCB,
                               CATFrmWindow::WINDOW_ACTIVATED());
    _window_deactivated = callbacks->AddCallback(
        this, (CATSubscriberMethod)&IWActiveViewerFeedbackListener::windowDeactivatedCB,
        CATFrmWindow::WINDOW_DEACTIVATED());
    _window_deleted =
        callbacks->AddCallback(this, (CATSubscriberMethod)&IWActiveViewerFeedbackListener::windowDeletedCB,
                               CATFrmWindow::WINDOW_DELETED());
    _viewer_activated =
        callbacks->AddCallback(this, (CATSubscriberMethod)&IWActiveViewerFeedbackListener::viewerActivatedCB,
                               CATFrmWindow::VIEWER_ACTIVATED());
  }
  CATApplication* application = CATApplication::MainApplication();
  // The activation events belong to the interactive application, so another kind of application is
  // not subscribed to and _p_application stays null.
  if (application && !_p_application && application->IsAKindOf("CATInteractiveApplication")) {
    _p_application = application;
    CATCallbackManager* callbacks = application->GetDefaultCallbackManager();
    _application_activated = callbacks->AddCallback(
        this, (CATSubscriberMethod)&IWActiveViewerFeedbackListener::applicationActivationCB,
        CATInteractiveApplication::APPLICATION_ACTIVATED());
    _application_deactivated = callbacks->AddCallback(
        this, (CATSubscriberMethod)&IWActiveViewerFeedbackListener::applicationDeactivationCB,
        CATInteractiveApplication::APPLICATION_DEACTIVATED());
  }
}

// Only from what is still there: a layout or an application that went took its
// subscriptions with it.
void IWActiveViewerFeedbackListener::removeSubscriptions() {
  deactivateViewersFeedback();
  forgetViewers();
  _p_current_window = nullptr;
  // The stored pointer is compared with the current layout before it is used, since the layout it
  // named may be gone. The same test protects the application below.
  if (_p_layout && _p_layout == CATFrmLayout::GetCurrentLayout()) {
    CATCallbackManager* callbacks = _p_layout->GetCallbackManager();
    for (CATCallback callback : {_window_activated, _window_deactivated, _window_deleted, _viewer_activated})
      callbacks->RemoveCallback(callback);
  }
  _p_layout = nullptr;
  _window_activated = _window_deactivated = _window_deleted = _viewer_activated = 0;
  if (_p_application && _p_application == CATApplication::MainApplication()) {
    CATCallbackManager* callbacks = _p_application->GetDefaultCallbackManager();
    callbacks->RemoveCallback(_application_activated);
    callbacks->RemoveCallback(_application_deactivated);
  }
  _p_application = nullptr;
  _application_activated = _application_deactivated = 0;
}

// ---- The mode ---------------------------------------------------------------------

void IWActiveViewerFeedbackListener::activate(int delay, bool geometry, bool tree) {
  // With no window known, for instance because there was no layout at construction, look for one
  // now. This has to come before the assignments below, since initClassVariables resets all four
  // values.
  if (!_p_current_window) initClassVariables();
  _active = true;
  _delay = delay;
  _geometry = geometry;
  _tree = tree;
  activateViewersFeedback();
}

// The window, the viewers and the layout subscriptions stay, so the listener goes on following the
// current window and activate can resume at once.
void IWActiveViewerFeedbackListener::deactivate() {
  _active = false;
  _delay = -1;
  _geometry = false;
  _tree = false;
  deactivateViewersFeedback();
  // Off means off: a time-out armed before must not start Show Information.
  deactivateTimer();
  dropWhatIsKept();
}

// Applies from the next time-out armed; one already pending keeps the delay it was added with.
void IWActiveViewerFeedbackListener::setTime(int delay) { _delay = delay; }

void IWActiveViewerFeedbackListener::setMouseOverGeometryEnabled(bool on) {
  _geometry = on;
  // While the mode is off the value is only stored, and activate uses it later. With one viewer
  // the feedback stays on, but viewerFeedbackCB still reads the switch before it accepts a path.
  if (!_active || _p_graphic_viewer == _p_navig_viewer) return;
  if (on)
    activateGraphicViewerFeedback();
  else
    deactivateGraphicViewerFeedback();
}

void IWActiveViewerFeedbackListener::setMouseOverSpecTreeEnabled(bool on) {
  _tree = on;
  if (!_active || _p_graphic_viewer == _p_navig_viewer) return;
  if (on)
    activateNavigViewerFeedback();
  else
    deactivateNavigViewerFeedback();
}

// ---- Feedback of the viewers ------------------------------------------------------

void IWActiveViewerFeedbackListener::switchFeedback(CATViewer* viewer, CATCallback& subscription, bool on) {
  // The feedback mode is written at each call, but the subscription changes only when its value
  // says it must. Calling twice with the same state therefore neither doubles the callback nor
  // removes it twice. A null viewer is ignored.
  if (!viewer) return;
  viewer->SetFeedbackMode(on ? 1 : 0);
  CATCallbackManager* callbacks = viewer->GetCallbackManager();
  if (on && !subscription) {
    subscription =
        callbacks->AddCallback(this, (CATSubscriberMethod)&IWActiveViewerFeedbackListener::viewerFeedbackCB,
                               CATViewer::VIEWER_FEEDBACK_UPDATE());
  } else if (!on && subscription) {
    callbacks->RemoveCallback(subscription);
    subscription = 0;
  }
}

void IWActiveViewerFeedbackListener::activateViewersFeedback() {
  // Both pointers are null when no window is followed, as after an excluded window became current.
  if (!_p_navig_viewer || !_p_graphic_viewer) return;
  if (_p_navig_viewer == _p_graphic_viewer) {
    // A window with one viewer follows the mouse whatever the switches say.
    activateGraphicViewerFeedback();
    return;
  }
  if (_geometry) activateGraphicViewerFeedback();
  if (_tree) activateNavigViewerFeedback();
}

void IWActiveViewerFeedbackListener::deactivateViewersFeedback() {
  deactivateGraphicViewerFeedback();
  // With one viewer the subscription is held in _graphic_feedback, so the call above has already
  // removed it.
  if (_p_navig_viewer != _p_graphic_viewer) deactivateNavigViewerFeedback();
}

void IWActiveViewerFeedbackListener::activateGraphicViewerFeedback() {
  switchFeedback(_p_graphic_viewer, _graphic_feedback, true);
}

void IWActiveViewerFeedbackListener::deactivateGraphicViewerFeedback() {
  switchFeedback(_p_graphic_viewer, _graphic_feedback, false);
}

void IWActiveViewerFeedbackListener::activateNavigViewerFeedback() {
  switchFeedback(_p_navig_viewer, _navig_feedback, true);
}

void IWActiveViewerFeedbackListener::deactivateNavigViewerFeedback() {
  switchFeedback(_p_navig_viewer, _navig_feedback, false);
}

// ---- The time-out -----------------------------------------------------------------

void IWActiveViewerFeedbackListener::activateTimer() {
  // At most one time-out is pending: to start the delay again, deactivateTimer must be called
  // first, as viewerFeedbackCB does. A negative delay arms nothing, while 0 is accepted.
  if (_timer_armed) return;
  CATApplication* application = CATApplication::MainApplication();
  if (!application || _delay < 0) return;
  application->AddTimeOut(_delay, this, nullptr, &IWActiveViewerFeedbackListener::executeShowInformation);
  _timer_armed = true;
  // Kept apart from _delay because RemoveTimeOut needs the delay used here. If 500 is armed and
  // setTime then gives 800, the removal must still pass 500.
  _armed_delay = _delay;
}

// With the delay it was added with: the delay may have changed since.
void IWActiveViewerFeedbackListener::deactivateTimer() {
  if (!_timer_armed) return;
  if (CATApplication* application = CATApplication::MainApplication())
    application->RemoveTimeOut(_armed_delay, this);
  _timer_armed = false;
  _armed_delay = -1;
}

void IWActiveViewerFeedbackListener::viewerFeedbackCB(CATCallbackEvent, void*, CATNotification* notification,
                                                      CATSubscriberData, CATCallback) {
  // Done before any test, so a movement over empty space, during a manipulation or over a shown
  // dialog also cancels the earlier pick and its time-out.
  dropWhatIsKept();
  deactivateTimer();
  if (!_p_navig_viewer || !_p_graphic_viewer) return;
  auto* event = dynamic_cast<CATVisViewerFeedbackEvent*>(notification);
  if (!event) return;
  CATViewer* viewer = event->GetViewer();
  // Feedback from a viewer that is no longer followed is not used.
  if (viewer != _p_navig_viewer && viewer != _p_graphic_viewer) return;
  CATSO* under = event->GetPathList();
  if (!under || ignoredContext(event->GetContext()) || dialogShown()) return;
  CATPathElement* first = under->GetSize() > 0 ? (*under)[0] : nullptr;
  if (!first) return;
  CATPathElement* accepted = nullptr;
  // A path with elements comes from the geometry; a first path that is empty stands for the
  // specification tree. No path at all means empty space and was left out above.
  if (first->GetSize() > 0) {
    if (_geometry) accepted = first;
  } else if (_tree) {
    // Over the specification tree the host preselects the object.
    CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
    CATPSO* preselected = editor ? editor->GetPSO() : nullptr;
    CATPathElement* path = preselected && preselected->GetSize() > 0 ? (*preselected)[0] : nullptr;
    if (path && path->GetSize() > 0) accepted = path;
  }
  if (!accepted) return;
  // The path belongs to the event or to the host's preselection, while the time-out reads it
  // later. This reference keeps it alive until resetObjectUnderMouse.
  accepted->AddRef();
  _p_path_under_mouse = accepted;
  POINT cursor{-1, -1};
  // When the call fails, the position stays at -1, -1 from dropWhatIsKept and the time-out is
  // armed all the same.
  if (GetCursorPos(&cursor)) _cursor = cursor;
  activateTimer();
}

// Chooses the object to show from the kept path: a document at its end, else the nearest element
// of a listed kind, else the document of the current editor. The result is null only when none of
// these exists.
CATBaseUnknown* IWActiveViewerFeedbackListener::analyseObjectUnderMouse() {
  resetObjectToShow();
  CATPathElement* path = _p_path_under_mouse;
  const int size = path ? path->GetSize() : 0;
  CATBaseUnknown* last = size > 0 ? (*path)[size - 1] : nullptr;
  if (last && last->IsAKindOf("CATDocument")) {
    // Kept without a reference of its own, so _object_counted stays false and resetObjectToShow
    // will not release it.
    _p_object_to_show = last;
    return _p_object_to_show;
  }
  // Goes from the picked element up to the root, so the innermost match wins. For a path ending in
  // an ASMPRODUCT instance and its body, the body at size - 1 has no listed kind and the instance
  // at size - 2 is taken. IsA compares the exact type name, so a derived type does not match;
  // Locate gives a position from 1, or 0 when absent.
  for (int i = size - 1; i >= 0; --i) {
    CATBaseUnknown* element = (*path)[i];
    if (element && _object_kinds.Locate(CATUnicodeString(element->IsA())) > 0) {
      element->AddRef();
      _p_object_to_show = element;
      _object_counted = true;
      return _p_object_to_show;
    }
  }
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  _p_object_to_show = editor ? editor->GetDocument() : nullptr;
  return _p_object_to_show;
}

void IWActiveViewerFeedbackListener::executeShowInformation(CATCommand*, int, void*) {
  // A static callback, so it takes the listener from the singleton and does nothing once
  // removeInstance has cleared it.
  IWActiveViewerFeedbackListener* listener = _p_instance;
  if (!listener) return;
  if (CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor()) {
    CATCommand* command = editor->GetActiveCommand();
    // A running command other than Select must not be interrupted. Having no editor or no active
    // command does not prevent the start.
    if (command && CATUnicodeString(command->GetName().CastToCharPtr()) != _CteDEFAULT_COMMAND_NAME) return;
  }
  if (!listener->analyseObjectUnderMouse()) return;
  CATCommandHeader* header = nullptr;
  // The command is started only when its header is found, that is, when the host knows the
  // command.
  if (SUCCEEDED(CATAfrGetCommandHeader(kShowInformationHeader, header)) && header)
    CATAfrStartCommand(kShowInformationHeader);
}

// ---- Windows and the application ---------------------------------------------------

void IWActiveViewerFeedbackListener::windowActivatedCB(CATCallbackEvent, void* publisher, CATNotification*,
                                                       CATSubscriberData, CATCallback) {
  dropWhatIsKept();
  auto* window = static_cast<CATFrmWindow*>(publisher);
  // The window already followed keeps its subscriptions. One that was deactivated passes this
  // test, because windowDeactivatedCB cleared the pointer.
  if (!window || window == _p_current_window) return;
  deactivateViewersFeedback();
  forgetViewers();
  // Set before the exclusion test, so an excluded window becomes the current one with no viewers:
  // nothing is followed until another window is activated. The list is read from index 1.
  _p_current_window = window;
  for (int i = 1; i <= _excluded_windows.Size(); ++i)
    if (window->IsAKindOf(_excluded_windows[i].CastToCharPtr())) return;
  takeViewers(window);
  if (!_p_navig_viewer || !_p_graphic_viewer) return;
  if (_active)
    activateViewersFeedback();
  else
    deactivateViewersFeedback();
}

void IWActiveViewerFeedbackListener::windowDeactivatedCB(CATCallbackEvent, void* publisher, CATNotification*,
                                                         CATSubscriberData, CATCallback) {
  dropWhatIsKept();
  // The publisher may be a window that is not followed, for instance when the new one was
  // activated before the old one was deactivated; its event must not stop the feedback of the
  // current window.
  if (publisher != _p_current_window) return;
  _p_current_window = nullptr;
  deactivateViewersFeedback();
  forgetViewers();
}

void IWActiveViewerFeedbackListener::windowDeletedCB(CATCallbackEvent event, void* publisher,
                                                     CATNotification* notification, CATSubscriberData data,
                                                     CATCallback callback) {
  // The same steps as a deactivation, so neither the window nor its viewers stay referenced. For a
  // window that is not the current one, only what is kept of the mouse is dropped.
  windowDeactivatedCB(event, publisher, notification, data, callback);
  auto* window = static_cast<CATFrmWindow*>(publisher);
  if (window && window->GetMDIState() != kMDIMaximized)
    if (CATApplication* application = CATApplication::MainApplication()) application->UpdateDisplay();
}

void IWActiveViewerFeedbackListener::viewerActivatedCB(CATCallbackEvent, void* publisher, CATNotification*,
                                                       CATSubscriberData, CATCallback) {
  auto* viewer = static_cast<CATViewer*>(publisher);
  // With one viewer both pointers must stay equal, so nothing is replaced; this also covers the
  // case where no viewer is followed.
  if (!viewer || viewer == _p_graphic_viewer || _p_graphic_viewer == _p_navig_viewer) return;
  // The old viewer is unsubscribed before the pointer changes, because _graphic_feedback belongs
  // to the viewer _p_graphic_viewer names at that moment.
  deactivateGraphicViewerFeedback();
  _p_graphic_viewer = viewer;
  if (_active && _geometry) activateGraphicViewerFeedback();
}

void IWActiveViewerFeedbackListener::applicationActivationCB(CATCallbackEvent, void*, CATNotification*,
                                                             CATSubscriberData, CATCallback) {
  // Restores the feedback that applicationDeactivationCB switched off; that callback leaves
  // _active as it was.
  if (_active) activateViewersFeedback();
  if (!dialogShown()) return;
  IWDialog* dialog = IWDialog::getInstance();
  POINT cursor{0, 0};
  RECT area{0, 0, 0, 0};
  // The edges count as inside. When the cursor or the rectangle cannot be read, the cursor counts
  // as outside.
  const bool inside = GetCursorPos(&cursor) && GetWindowRect(dialog->GetWindowHandle(), &area) &&
                      cursor.x >= area.left && cursor.x <= area.right && cursor.y >= area.top &&
                      cursor.y <= area.bottom;
  dialog->startCheckActivateState(inside);
}

void IWActiveViewerFeedbackListener::applicationDeactivationCB(CATCallbackEvent, void*, CATNotification*,
                                                               CATSubscriberData, CATCallback) {
  dropWhatIsKept();
  deactivateViewersFeedback();
  IWDialog* dialog = IWDialog::getInstance();
  if (!dialog) return;
  // Its own browser's window (the developer tools of its page) leaves it open.
  if (dialog->isOwnBrowserWindow(GetForegroundWindow()))
    dialog->stopCheckActivateState();
  else
    dialog->close();
}
