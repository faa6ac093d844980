// Raised by the inbound channel for "Msg2DCH" with the argument "1": the user
// may select in CATIA while the companion's save window is open.
#pragma once

#include "CATNotification.h"

class PITNotifNavigateInCatia : public CATNotification {
  CATDeclareClass;

 public:
  PITNotifNavigateInCatia();
  ~PITNotifNavigateInCatia() override;
};
