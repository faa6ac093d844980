// What a viewer tells on each move of the mouse while its feedback mode is on
// (CATViewer.h): the viewer, the paths of the objects under the mouse and the
// context of the move. The event is the viewer's; a subscriber only reads it.
#pragma once

#include "CATNotification.h"

class CATSO;
class CATViewer;

class CATVisViewerFeedbackEvent : public CATNotification {
  CATDeclareClass;

 public:
  // The set is counted by the event.
  CATVisViewerFeedbackEvent(CATViewer* viewer, CATSO* pathsUnderMouse, int context);
  ~CATVisViewerFeedbackEvent() override;

  CATViewer* GetViewer() const { return _viewer; }
  // The paths under the mouse, the nearest first (borrowed): an empty set over
  // empty space; one empty path over the specification tree, whose object the
  // current editor's preselected set holds (CATFrmEditor::GetPSO). Null when
  // the move tells no elements.
  CATSO* GetPathList() const { return _paths; }
  // 0 for a plain move; the host's other contexts (a manipulation, a drag, a
  // rubber band ...) by their numbers.
  int GetContext() const { return _context; }

 private:
  CATViewer* _viewer;
  CATSO* _paths;  // counted
  int _context;
};
