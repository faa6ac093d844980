// A toolbar of the host's frame: a dialog inside its father's window (the
// application's main window), shown at first, that holds other dialogs.
#pragma once

#include "CATDialog.h"

class CATDlgToolBar : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgToolBar(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgToolBar() override;
};
