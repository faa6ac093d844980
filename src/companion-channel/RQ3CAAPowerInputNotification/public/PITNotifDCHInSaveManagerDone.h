// Raised by the inbound channel for "Msg2DCHInSaveManagerDone": the save
// window finished the cross-highlight of one CATIA selection.
#pragma once

#include "CATNotification.h"

class PITNotifDCHInSaveManagerDone : public CATNotification {
  CATDeclareClass;

 public:
  PITNotifDCHInSaveManagerDone();
  ~PITNotifDCHInSaveManagerDone() override;
};
