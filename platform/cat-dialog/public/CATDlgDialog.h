// A dialog box: a top-level window of its father (the host's main window for
// the system's dialog commands), hidden until shown. As every dialog it is a
// command, so the host can activate, deactivate and cancel it (CATCommand.h).
#pragma once

#include "CATDlgWindow.h"

class CATDlgDialog : public CATDlgWindow {
  CATDeclareClass;

 public:
  CATDlgDialog(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgDialog() override;

  // "CATDlgDialog" at index 0, then CATDialog's.
  CATString GetResourceFilename(int index) override;
};
