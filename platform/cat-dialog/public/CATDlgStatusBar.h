// The status bar of a dialog document. Its native window holds the panes the
// host puts in it (the message pane, the power-input field: WinDesktop.h
// windows that the host creates as its children).
#pragma once

#include "CATDialog.h"

class CATDlgStatusBar : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgStatusBar(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgStatusBar() override;
};
