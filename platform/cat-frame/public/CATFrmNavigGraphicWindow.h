// The host's window of a document opened interactively: the specification
// tree beside the 3D view, each in a viewer of its own (they live with the window).
#pragma once

#include "CATFrmWindow.h"

class CATNavigBox;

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
  // The specification tree shown in the tree viewer (CATNavigBox.h).
  CATNavigBox* GetNavigBox() { return _box; }

 private:
  CATViewer* _tree;   // owned
  CATNavigBox* _box;  // owned
};
