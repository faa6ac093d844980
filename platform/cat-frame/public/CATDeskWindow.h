// The host's file desk window: the links of a document, shown for its editor.
#pragma once

#include "CATFrmWindow.h"

class CATDeskWindow : public CATFrmWindow {
  CATDeclareClass;

 public:
  CATDeskWindow(const CATString& name, CATFrmEditor* editor);
  ~CATDeskWindow() override;
  // The desk cannot be duplicated: null.
  CATFrmWindow* DuplicateWindow() override;
};
