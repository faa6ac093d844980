// The library's creation function and registration, and the command.
#include "RQ3CAACmdReturnToCATIAMain.h"

#include "RQ3CAACmdReturnToCATIA.h"
#include "RQ3CAAUtilsOSWindows.h"

// Defines what the header's RQ3CAACMD_DECLARE_LIBRARY announced, from the same row.
RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdReturnToCATIA, RQ3CAACmdReturnToCATIA_COMMANDS)

CATImplementClass(RQ3CAACmdReturnToCATIAMain, Implementation, CATCommand, CATNull);

RQ3CAACmdReturnToCATIAMain::RQ3CAACmdReturnToCATIAMain(CATCommand* parent, const CATString& name)
    : CATCommand(parent, name) {}

RQ3CAACmdReturnToCATIAMain::~RQ3CAACmdReturnToCATIAMain() = default;

CATStatusChangeRC RQ3CAACmdReturnToCATIAMain::Activate(CATCommand*, CATNotification*) {
  HWND main = nullptr;
  // A window that cannot be found is not reported; the command still completes.
  if (SUCCEEDED(RQ3CAAUtilsOSWindows::getApplicationHandle(main)) && main)
    RQ3CAAUtilsOSWindows::toFront(main);
  // The destruction is delayed, so the object is still valid while the host is inside this call.
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

// Losing the focus to another command ends this one too, as it keeps no state worth resuming.
CATStatusChangeRC RQ3CAACmdReturnToCATIAMain::Desactivate(CATCommand*, CATNotification*) {
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}

// Nothing has to be undone, so cancelling only asks for the destruction.
CATStatusChangeRC RQ3CAACmdReturnToCATIAMain::Cancel(CATCommand*, CATNotification*) {
  RequestDelayedDestruction();
  return CATStatusChangeRCCompleted;
}
