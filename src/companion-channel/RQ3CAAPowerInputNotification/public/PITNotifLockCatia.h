// Raised by the inbound channel for "Msg2DCH" with any argument but "1": the
// companion's save window takes the user, CATIA is locked.
#pragma once

#include "CATNotification.h"

class PITNotifLockCatia : public CATNotification {
  CATDeclareClass;

 public:
  PITNotifLockCatia();
  ~PITNotifLockCatia() override;
};
