// Viewers and their feedback of the mouse.
#include "CATSO.h"
#include "CATViewer.h"
#include "CATVisViewerFeedbackEvent.h"

CATImplementClass(CATViewer, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(CATVisViewerFeedbackEvent, Implementation, CATNotification, CATNull);

CATViewer::CATViewer() = default;

CATViewer::~CATViewer() {
  // The manager is made on demand, so a viewer whose manager was never asked for has nothing to
  // release here.
  if (_callbacks) _callbacks->Release();
}

CATCallbackEvent CATViewer::VIEWER_FEEDBACK_UPDATE() { return "CATViewer::VIEWER_FEEDBACK_UPDATE"; }

CATCallbackManager* CATViewer::GetCallbackManager() {
  // Made at the first request and kept until the viewer ends; later calls return the same manager,
  // so subscriptions stay together.
  if (!_callbacks) _callbacks = new CATCallbackManager;
  return _callbacks;
}

CATVisViewerFeedbackEvent::CATVisViewerFeedbackEvent(CATViewer* viewer, CATSO* pathsUnderMouse, int context)
    : _viewer(viewer), _paths(pathsUnderMouse), _context(context) {
  // The event takes its own reference on the paths, given back in the destructor; the viewer is a
  // bare pointer without one.
  if (_paths) _paths->AddRef();
}

CATVisViewerFeedbackEvent::~CATVisViewerFeedbackEvent() {
  if (_paths) _paths->Release();
}
