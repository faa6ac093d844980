// The host's notify window: a modal box with a message, a title, an icon and
// buttons chosen by its style. Answers come from the queue that the test fills
// (CATDialogStandIn.h); what was shown is recorded there.
#pragma once

#include "CATDlgWindow.h"
#include "CATUnicodeString.h"

// Style bits.
#define CATDlgNfyOKCancel (CATDlgStyle(1) << 21)
#define CATDlgNfyYesNo (CATDlgStyle(1) << 23)
#define CATDlgNfyYesNoCancel (CATDlgStyle(1) << 24)
#define CATDlgNfyQuestion (CATDlgStyle(1) << 25)
#define CATDlgNfyInformation (CATDlgStyle(1) << 26)
#define CATDlgNfyWarning (CATDlgStyle(1) << 27)
#define CATDlgNfyError (CATDlgStyle(1) << 28)

// The button that closed the box; 0 when no box could be shown.
enum CATDlgNotifyAnswer {
  CATDlgNotifyNone = 0,
  CATDlgNotifyOK = 1,
  CATDlgNotifyCancel = 2,
  CATDlgNotifyYes = 3,
  CATDlgNotifyNo = 4
};

class CATDlgNotify : public CATDlgWindow {
  CATDeclareClass;

 public:
  CATDlgNotify(CATDialog* father, const CATString& name, CATDlgStyle style);
  ~CATDlgNotify() override;

  // Shows the box and waits for the user's answer (1 OK, 2 Cancel, 3 Yes, 4 No);
  // 0 when the user gave no answer (nothing was queued), or the box's default
  // button when the program has boxes answered so (CATDialogStandIn.h).
  int DisplayBlocked(const CATUnicodeString& message, const CATUnicodeString& title);
};
