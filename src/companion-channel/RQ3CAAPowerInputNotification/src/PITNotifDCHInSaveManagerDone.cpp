/*
 * Defines a notification without data: its class name is all a subscriber gets.
 */
#include "PITNotifDCHInSaveManagerDone.h"

CATImplementClass(PITNotifDCHInSaveManagerDone, Implementation, CATNotification, CATNull);

PITNotifDCHInSaveManagerDone::PITNotifDCHInSaveManagerDone() : CATNotification(-1) {}

PITNotifDCHInSaveManagerDone::~PITNotifDCHInSaveManagerDone() = default;
