// The journal and error records of the highlight library: the context is the
// class's "Class::" followed by the operation.
#pragma once

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "JNLManager.h"

namespace rq3highlight {

// Error codes of the highlight library.
const int kErrNullInput = 4501;
const int kErrNullObject = 4502;
const int kErrCallFailed = 4503;

// Messages shown to the user.
const int kMsgNoWindowOrNotFound = 11539;
const int kMsgActivationList = 11220;
const int kMsgActivationSelected = 11502;
const int kMsgActivationCheckOut = 11503;
const int kMsgActivationReplace = 11504;
const int kMsgActivationDocument = 11199;

inline void error(const CATUnicodeString& context, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(context, code, argument);
}

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3highlight
