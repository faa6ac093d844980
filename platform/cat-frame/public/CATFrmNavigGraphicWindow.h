// The host's window of a document opened interactively: the specification
// tree beside the 3D view, each in a viewer of its own (they live with the window).
#pragma once

#include "CATFrmWindow.h"

class CATFrmNavigGraphicWindow : public CATFrmWindow {
  CATDeclareClass;

 public:
  CATFrmNavigGraphicWindow(const CATString& name, CATFrmEditor* editor);
  ~CATFrmNavigGraphicWindow() override;
  // A window of the same class, editor and base name.
  CATFrmWindow* DuplicateWindow() override;

  // The 3D view (the window's GetViewer) and the specification tree.
  CATViewer* GetGraphicViewer() { return GetViewer(); }
  CATViewer* GetNavigViewer() { return _tree; }

 private:
  CATViewer* _tree;  // owned
};
