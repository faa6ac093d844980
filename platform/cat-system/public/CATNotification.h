// The root of the host's notifications: objects sent to the subscribers of an
// event (CATCallbackManager.h). A notification's class is its contract: its
// class name (and the names of its bases) are the events it is dispatched as.
#pragma once

#include "CATBaseUnknown.h"

class CATNotification : public CATBaseUnknown {
  CATDeclareClass;

 public:
  // The value is kept as given (the system's notifications pass -1).
  explicit CATNotification(int mode = 1);
  ~CATNotification() override;

  int GetMode() const { return _mode; }

 private:
  int _mode;
};
