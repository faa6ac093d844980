// What the update-status operations share: the journal, the error codes and
// the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3status {

inline const int kCommandId = 34;

// Error codes of the library: a missing object, a failed call.
inline const int kErrNullObject = 4801;
inline const int kErrCallFailed = 4802;

// Messages shown to the user.
inline const int kMsgStopped = 11102;
inline const int kMsgWrongSelection = 11138;
inline const int kMsgNothingSelected = 11146;
inline const int kMsgNoSideFile = 11148;
inline const int kListNoProduct = 11221;
inline const int kMsgNoProductTitle = 11137;
inline const int kMsgNoProduct = 11507;
inline const int kAnswerNo = 4;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3status
