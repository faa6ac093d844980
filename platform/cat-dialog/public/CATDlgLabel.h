// A label: a title inside its father (CATDialog::SetTitle, or its resource text).
#pragma once

#include "CATDialog.h"

class CATDlgLabel : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgLabel(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgLabel() override;
};
