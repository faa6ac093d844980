// A dialog document: the host's main window, with its status bar.
#pragma once

#include "CATDlgStatusBar.h"
#include "CATDlgWindow.h"

class CATDlgDocument : public CATDlgWindow {
  CATDeclareClass;

 public:
  // father is null for the application's own document.
  CATDlgDocument(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgDocument() override;

  CATDlgStatusBar* GetStatusBar() const { return _statusBar; }

 private:
  CATDlgStatusBar* _statusBar;  // a child: deleted with the document
};
