// What the instance-property dialog's operations share: the journal, the
// error codes and the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3instprop {

inline const int kCommandId = 107;

// Error codes of the library: a failed call, the worker not made.
inline const int kErrCallFailed = 6401;
inline const int kErrNullObject = 6402;

// Messages shown to the user.
inline const int kMsgStopped = 11102;
inline const int kMsgWebClientActive = 11138;
inline const int kMsgNoSelection = 20118;
inline const int kMsgNoInstance = 11149;
inline const int kMsgWrongValue = 11536;
inline const int kListWriteFailures = 11232;
inline const int kMsgNotCreated = 11534;
inline const int kMsgNotUpdated = 11535;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3instprop
