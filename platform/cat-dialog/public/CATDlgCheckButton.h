// A check button: a title beside a box that is checked or not. The program sets
// its state; the user clicks it when it is sensitive (catdialog::userClicksCheck).
#pragma once

#include "CATDialog.h"

// States.
#define CATDlgUncheck 0
#define CATDlgCheck 1

class CATDlgCheckButton : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgCheckButton(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgCheckButton() override;

  // CATDlgCheck or CATDlgUncheck (any other value unchecks).
  void SetState(CATULong state) { _checked = state == CATDlgCheck; }
  CATULong GetState() const { return _checked ? CATDlgCheck : CATDlgUncheck; }

 private:
  bool _checked = false;
};
