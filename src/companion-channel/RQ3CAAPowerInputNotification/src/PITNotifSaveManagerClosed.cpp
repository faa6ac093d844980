/*
 * Defines a notification that carries one number, 0 until setResult changes it, so the sender sets
 * it before dispatching.
 */
#include "PITNotifSaveManagerClosed.h"

CATImplementClass(PITNotifSaveManagerClosed, Implementation, CATNotification, CATNull);

PITNotifSaveManagerClosed::PITNotifSaveManagerClosed() : CATNotification(-1), _result(0) {}

PITNotifSaveManagerClosed::~PITNotifSaveManagerClosed() = default;

int PITNotifSaveManagerClosed::getResult() { return _result; }

void PITNotifSaveManagerClosed::setResult(int result) { _result = result; }
