// Labels, combos, the dialog boxes' buttons and what the user does with the
// dialogs (the test side, CATDialogStandIn.h).
#include <algorithm>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATDlgCheckButton.h"
#include "CATDlgCombo.h"
#include "CATDlgDialog.h"
#include "CATDlgEditor.h"
#include "CATDlgLabel.h"
#include "CATDlgNotificationSlot.h"
#include "CATDlgWindow.h"
#include "WinUser.h"

CATImplementClass(CATDlgLabel, Implementation, CATDialog, CATNull);
CATImplementClass(CATDlgCombo, Implementation, CATDialog, CATNull);
CATImplementClass(CATDlgCheckButton, Implementation, CATDialog, CATNull);

// The notifications by class: a subscription by class name works too.
class CATDlgDiaOKNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgDiaOKNotification, Implementation, CATNotification, CATNull);
class CATDlgDiaCANCELNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgDiaCANCELNotification, Implementation, CATNotification, CATNull);
class CATDlgDiaAPPLYNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgDiaAPPLYNotification, Implementation, CATNotification, CATNull);
class CATDlgComboSelectNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgComboSelectNotification, Implementation, CATNotification, CATNull);

namespace catdialog {
namespace impl {

// Defined with CATDialog, whose constructors and destructor keep the list up to date.
std::vector<CATDialog*>& liveDialogs();

NotificationSlot::~NotificationSlot() {
  if (_notification) _notification->Release();
}

// Later calls return the same object, so a subscriber and a sender that both ask the slot mean the
// same notification. Any kind other than the three Dia ones makes the combo's.
CATNotification* NotificationSlot::get() {
  if (_notification) return _notification;
  if (_kind == "DiaOK")
    _notification = new CATDlgDiaOKNotification;
  else if (_kind == "DiaCANCEL")
    _notification = new CATDlgDiaCANCELNotification;
  else if (_kind == "DiaAPPLY")
    _notification = new CATDlgDiaAPPLYNotification;
  else
    _notification = new CATDlgComboSelectNotification;
  return _notification;
}

}  // namespace impl
}  // namespace catdialog

CATDlgLabel::CATDlgLabel(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "Static", false) {}

CATDlgLabel::~CATDlgLabel() = default;

CATDlgCheckButton::CATDlgCheckButton(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "Button", false) {}

CATDlgCheckButton::~CATDlgCheckButton() = default;

CATDlgCombo::CATDlgCombo(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "ComboBox", false) {}

CATDlgCombo::~CATDlgCombo() = default;

// An index outside the present lines appends. With two lines, index 1 replaces the second, while 2
// or -1 adds a third.
void CATDlgCombo::SetLine(const CATUnicodeString& line, int index) {
  if (index >= 0 && index < GetLineCount())
    _lines[static_cast<size_t>(index)] = line;
  else
    _lines.push_back(line);
}

void CATDlgCombo::GetLine(CATUnicodeString& line, int index) const {
  line = index >= 0 && index < GetLineCount() ? _lines[static_cast<size_t>(index)] : CATUnicodeString();
}

// The selection goes too, since its index would point at a line that no longer exists.
void CATDlgCombo::ClearLine() {
  _lines.clear();
  _selected = -1;
}

// An index outside the lines means no selection, kept as -1. No notification is sent here;
// userChooses sends it for the user.
void CATDlgCombo::SetSelect(int index) { _selected = index >= 0 && index < GetLineCount() ? index : -1; }

namespace catdialog {

// Searches from the newest dialog back, so among equal names the last one made wins. With a root,
// the match must be the root itself or lie below it.
CATDialog* find(const std::string& name, CATDialog* root) {
  const std::vector<CATDialog*>& live = impl::liveDialogs();
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    if ((*it)->GetName().str() != name) continue;
    if (!root) return *it;
    for (CATDialog* d = *it; d; d = d->GetFather())
      if (d == root) return *it;
  }
  return nullptr;
}

// Whether a user could act on the dialog: it and its fathers must be shown and enabled, up to and
// including the nearest window.
bool reachable(const CATDialog* dialog) {
  if (!dialog) return false;
  for (const CATDialog* d = dialog; d; d = d->GetFather()) {
    if (d->GetVisibility() != CATDlgShow || d->GetSensitivity() != CATDlgEnable) return false;
    // A window stands for itself, whatever its owner shows.
    if (dynamic_cast<const CATDlgWindow*>(d)) return true;
  }
  return true;
}

// Setting the native text sends WM_SETTEXT to the editor's own window procedure, which tells the
// selection change before this returns.
bool userTypes(CATDialog* editor, const std::string& text) {
  auto* field = dynamic_cast<CATDlgEditor*>(editor);
  if (!field || !reachable(field) || !field->GetWindowHandle()) return false;
  CATUnicodeString typed;
  typed.BuildFromUTF8(text.c_str(), text.size());
  SetWindowTextW(field->GetWindowHandle(), typed.GetText16().c_str());
  return true;
}

bool userChooses(CATDialog* combo, int line) {
  auto* list = dynamic_cast<CATDlgCombo*>(combo);
  if (!list || !reachable(list) || line < 0 || line >= list->GetLineCount()) return false;
  // Selected before the notification is sent, so a receiver that reads the combo finds the new
  // line. Choosing the line already selected notifies again.
  list->SetSelect(line);
  list->SendNotification(list, list->GetComboSelectNotification());
  return true;
}

// Sends the notification and nothing more: the box stays shown until its owner hides it. False
// means that the dialog is not a box or cannot be reached.
bool userClicksOK(CATDialog* box) {
  auto* dialog = dynamic_cast<CATDlgDialog*>(box);
  if (!dialog || !reachable(dialog)) return false;
  dialog->SendNotification(dialog, dialog->GetDiaOKNotification());
  return true;
}

bool userClicksApply(CATDialog* box) {
  auto* dialog = dynamic_cast<CATDlgDialog*>(box);
  if (!dialog || !reachable(dialog)) return false;
  dialog->SendNotification(dialog, dialog->GetDiaAPPLYNotification());
  return true;
}

bool userClicksCheck(CATDialog* button) {
  auto* check = dynamic_cast<CATDlgCheckButton*>(button);
  if (!check || !reachable(check)) return false;
  // Any state other than checked turns into checked, so a second click undoes the first.
  check->SetState(check->GetState() == CATDlgCheck ? CATDlgUncheck : CATDlgCheck);
  return true;
}

// Like OK, this leaves the box as it is; what cancelling does is up to whoever receives the
// notification.
bool userClicksCancel(CATDialog* box) {
  auto* dialog = dynamic_cast<CATDlgDialog*>(box);
  if (!dialog || !reachable(dialog)) return false;
  dialog->SendNotification(dialog, dialog->GetDiaCANCELNotification());
  return true;
}

}  // namespace catdialog
