/*
 * Defines a notification without data, told apart by its class.
 */
#include "PITNotifLockCatia.h"

CATImplementClass(PITNotifLockCatia, Implementation, CATNotification, CATNull);

PITNotifLockCatia::PITNotifLockCatia() : CATNotification(-1) {}

PITNotifLockCatia::~PITNotifLockCatia() = default;
