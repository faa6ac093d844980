// A viewer of a document window: its 3D view, or the specification tree of a
// window that shows both (CATFrmNavigGraphicWindow.h). The stand-in keeps its
// background colour (red, green and blue from 0 to 1; a new viewer has the
// host's default background) and its feedback of the mouse.
//
// Feedback: with the feedback mode on (SetFeedbackMode(1)), each move of the
// mouse over the viewer (catframe::userMovesMouse) dispatches
// VIEWER_FEEDBACK_UPDATE on the viewer's callback manager, with the viewer as
// publisher and a CATVisViewerFeedbackEvent telling what lies under the mouse;
// with it off (0, at first) the viewer tells nothing. A viewer lives as long
// as its window.
#pragma once

#include "CATBaseUnknown.h"
#include "CATCallbackManager.h"

class CATViewer : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CATViewer();
  ~CATViewer() override;
  CATViewer(const CATViewer&) = delete;
  CATViewer& operator=(const CATViewer&) = delete;

  void GetBackgroundColor(float& red, float& green, float& blue) const {
    red = _red;
    green = _green;
    blue = _blue;
  }
  void SetBackgroundColor(float red, float green, float blue) {
    _red = red;
    _green = green;
    _blue = blue;
  }

  // 1 on, 0 off (any other value counts as on).
  void SetFeedbackMode(int mode) { _feedback = mode; }
  int GetFeedbackMode() const { return _feedback; }

  static CATCallbackEvent VIEWER_FEEDBACK_UPDATE();
  // Made on first use; it lives as long as the viewer.
  CATCallbackManager* GetCallbackManager();

 private:
  float _red = 0.2f, _green = 0.2f, _blue = 0.4f;
  int _feedback = 0;
  CATCallbackManager* _callbacks = nullptr;  // owned
};
