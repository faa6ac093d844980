// A top-level dialog window: the base of documents, notify windows and dialog boxes.
#pragma once

#include "CATDialog.h"

class CATDlgWindow : public CATDialog {
  CATDeclareClass;

 public:
  ~CATDlgWindow() override;

 protected:
  CATDlgWindow(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass);
};
