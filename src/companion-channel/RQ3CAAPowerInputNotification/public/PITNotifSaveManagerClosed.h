// Raised by the inbound channel when the companion's save window was closed
// ("Msg2SaveManagerClosed"); the result is 1 when the user cancelled it.
#pragma once

#include "CATNotification.h"

class PITNotifSaveManagerClosed : public CATNotification {
  CATDeclareClass;

 public:
  PITNotifSaveManagerClosed();
  ~PITNotifSaveManagerClosed() override;

  int getResult();
  void setResult(int result);

 private:
  int _result;
};
