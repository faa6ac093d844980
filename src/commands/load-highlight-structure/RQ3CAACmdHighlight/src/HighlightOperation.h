// What the highlight library's operations share: their frame (EMHOperation,
// whose context is the class's "Class::" followed by the operation), the
// journal, the error codes and the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3highlight {

// Error codes of the highlight library.
inline const int kErrNullInput = 4501;
inline const int kErrNullObject = 4502;
inline const int kErrCallFailed = 4503;

// Messages shown to the user.
inline const int kMsgNoWindowOrNotFound = 11539;
inline const int kMsgActivationList = 11220;
inline const int kMsgActivationSelected = 11502;
inline const int kMsgActivationCheckOut = 11503;
inline const int kMsgActivationReplace = 11504;
inline const int kMsgActivationDocument = 11199;
inline const int kMsgRefusedInWebClient = 11138;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3highlight
