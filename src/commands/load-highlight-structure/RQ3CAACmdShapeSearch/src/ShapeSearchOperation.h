// What the shape search's operations share: the journal, the error codes and
// the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3shape {

inline const int kCommandId = 115;

// Error codes of the library: a failed call, a missing object.
inline const int kErrCallFailed = 6901;
inline const int kErrNullObject = 6902;

// Messages shown to the user.
inline const int kMsgStopped = 11102;
inline const int kMsgWrongDocument = 11542;
inline const int kListSelection = 11233;
inline const int kMsgSeveralSelected = 20067;
inline const int kMsgDummyPart = 11543;
inline const int kMsgNoPart = 20068;
inline const int kMsgSelectAPart = 20011;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3shape
