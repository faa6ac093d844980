// A frame: a container of other dialogs, laid out by attachments or by a grid
// (CATDialog.h). The style bits are kept as given.
#pragma once

#include "CATDialog.h"

// Style bits.
#define CATDlgGridLayout (CATDlgStyle(1))
#define CATDlgFraNoTitle (CATDlgStyle(1) << 18)
#define CATDlgFraNoFrame (CATDlgStyle(1) << 19)

class CATDlgFrame : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgFrame(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgFrame() override;
};
