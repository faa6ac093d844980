// A top-level dialog window: the base of documents, notify windows and dialog boxes.
#pragma once

#include "CATDialog.h"

class CATDlgWindow : public CATDialog {
  CATDeclareClass;

 public:
  ~CATDlgWindow() override;

 protected:
  CATDlgWindow(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass);
  // topLevel false: a window inside its father's window (a document window of
  // the application's main window), hidden at first too.
  CATDlgWindow(CATDialog* father, const CATString& name, CATDlgStyle style, const char* windowClass,
               bool topLevel);
};
