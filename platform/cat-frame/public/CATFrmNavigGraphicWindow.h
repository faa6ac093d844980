// The host's window of a document opened interactively: the specification
// tree beside the 3D viewer (both to come with the visualisation model).
#pragma once

#include "CATFrmWindow.h"

class CATFrmNavigGraphicWindow : public CATFrmWindow {
  CATDeclareClass;

 public:
  CATFrmNavigGraphicWindow(const CATString& name, CATFrmEditor* editor);
  ~CATFrmNavigGraphicWindow() override;
  // A window of the same class, editor and base name.
  CATFrmWindow* DuplicateWindow() override;
};
