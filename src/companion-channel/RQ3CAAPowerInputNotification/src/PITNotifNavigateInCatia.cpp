/*
 * Defines a notification without data; subscribers recognise it by its class name.
 */
#include "PITNotifNavigateInCatia.h"

CATImplementClass(PITNotifNavigateInCatia, Implementation, CATNotification, CATNull);

PITNotifNavigateInCatia::PITNotifNavigateInCatia() : CATNotification(-1) {}

PITNotifNavigateInCatia::~PITNotifNavigateInCatia() = default;
