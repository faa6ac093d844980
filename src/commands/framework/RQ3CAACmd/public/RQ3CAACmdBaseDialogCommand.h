// A command that is a dialog box, child of the host's main window. Its run
// begins when the host activates it (init, the run held by the dialog, then
// execute: build the controls, show the dialog) and ends when the dialog is
// destroyed (release in the destructor, for a run it began); nothing else may
// end it meanwhile. Deactivation only hides the dialog; cancel hides it and
// ends it. A dialog whose init is refused (another run is alive) ends at once
// without being shown.
#pragma once

#include "CATDlgDialog.h"
#include "WinTypes.h"

class RQ3CAACmdBaseDialogCommand : public CATDlgDialog {
  CATDeclareClass;

 public:
  // Name "RQ3CAACmdBaseDialogCommand", style 0.
  RQ3CAACmdBaseDialogCommand();
  RQ3CAACmdBaseDialogCommand(const CATString& name, CATDlgStyle style);
  ~RQ3CAACmdBaseDialogCommand() override;

  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;
  CATStatusChangeRC Desactivate(CATCommand* fromClient, CATNotification* notification) override;
  CATStatusChangeRC Cancel(CATCommand* fromClient, CATNotification* notification) override;

  // build, then shows the dialog; 0.
  virtual HRESULT execute();
  // Clears the not-built flag: derived dialogs build their controls, then call it.
  virtual void build();

  unsigned char isNotBuilt() const { return _not_built; }

 private:
  RQ3CAACmdBaseDialogCommand(const RQ3CAACmdBaseDialogCommand&) = delete;
  RQ3CAACmdBaseDialogCommand& operator=(const RQ3CAACmdBaseDialogCommand&) = delete;

  unsigned char _not_built;
  // The run this dialog began (its init succeeded): its destructor ends it.
  unsigned char _owns_run;
};
