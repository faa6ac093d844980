// A combo: a list of lines of which one (or none) is selected. Drop-down
// (CATDlgCmbDropDown) shows the selected line and opens the list when the user
// clicks it; either way the user chooses a line (catdialog::userChooses).
//
// The select notification (the combo's own object, made when first asked
// for) is sent by the combo to itself (it climbs the fathers) when the user
// chooses a line; the program's own SetSelect sends nothing.
#pragma once

#include <vector>

#include "CATDialog.h"
#include "CATDlgNotificationSlot.h"
#include "CATUnicodeString.h"

// Style bits.
#define CATDlgCmbDropDown (CATDlgStyle(1) << 1)
#define CATDlgCmbEntry (CATDlgStyle(1) << 2)

class CATDlgCombo : public CATDialog {
  CATDeclareClass;

 public:
  CATDlgCombo(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgCombo() override;

  // Appends the line; an index 0 .. GetLineCount() - 1 replaces that line instead.
  void SetLine(const CATUnicodeString& line, int index = -1);
  int GetLineCount() const { return static_cast<int>(_lines.size()); }
  // Empty outside 0 .. GetLineCount() - 1.
  void GetLine(CATUnicodeString& line, int index) const;
  // No line, none selected.
  void ClearLine();

  // The program's choice, without notification; an index that is no line selects none.
  void SetSelect(int index);
  // The selected line; -1 for none.
  int GetSelect() const { return _selected; }

  // How many characters the shown line is wide.
  void SetVisibleTextWidth(int characters) { _width = characters; }
  int GetVisibleTextWidth() const { return _width; }

  CATNotification* GetComboSelectNotification() { return _select.get(); }

 private:
  std::vector<CATUnicodeString> _lines;
  int _selected = -1;
  int _width = 0;
  catdialog::impl::NotificationSlot _select{"ComboSelect"};
};
