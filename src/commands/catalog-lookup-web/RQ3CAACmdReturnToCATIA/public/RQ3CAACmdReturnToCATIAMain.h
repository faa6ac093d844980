// Return to CATIA: a host command of its own (no command run, no companion).
// Its activation brings CATIA's main window to the foreground, restoring it
// when minimised; every status change ends it.
#pragma once

#include "CATCommand.h"
#include "CATString.h"

class RQ3CAACmdReturnToCATIAMain : public CATCommand {
  CATDeclareClass;

 public:
  RQ3CAACmdReturnToCATIAMain(CATCommand* parent, const CATString& name);
  ~RQ3CAACmdReturnToCATIAMain() override;

  CATStatusChangeRC Activate(CATCommand* fromClient, CATNotification* notification) override;
  CATStatusChangeRC Desactivate(CATCommand* fromClient, CATNotification* notification) override;
  CATStatusChangeRC Cancel(CATCommand* fromClient, CATNotification* notification) override;
};
