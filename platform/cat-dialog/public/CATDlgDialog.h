// A dialog box: a top-level window of its father (the host's main window for
// the system's dialog commands), hidden until shown. As every dialog it is a
// command, so the host can activate, deactivate and cancel it (CATCommand.h).
//
// Its OK, Apply and Cancel buttons send the box's OK, Apply and Cancel
// notifications (its own objects, made when first asked for) to the box
// itself, which climb its fathers, when the user clicks them
// (catdialog::userClicksOK, userClicksApply, userClicksCancel); the host does
// nothing else: the box's owner decides what they mean. The style is kept as
// given.
#pragma once

#include "CATDlgNotificationSlot.h"
#include "CATDlgWindow.h"

class CATDlgDialog : public CATDlgWindow {
  CATDeclareClass;

 public:
  CATNotification* GetDiaOKNotification() { return _ok.get(); }
  CATNotification* GetDiaCANCELNotification() { return _cancel.get(); }
  CATNotification* GetDiaAPPLYNotification() { return _apply.get(); }

  CATDlgDialog(CATDialog* father, const CATString& name, CATDlgStyle style = 0);
  ~CATDlgDialog() override;

  // "CATDlgDialog" at index 0, then CATDialog's.
  CATString GetResourceFilename(int index) override;

 private:
  catdialog::impl::NotificationSlot _ok{"DiaOK"}, _cancel{"DiaCANCEL"}, _apply{"DiaAPPLY"};
};
