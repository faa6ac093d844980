// What the synchronize-active-shapes operations share: the journal, the error
// codes and the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3sync {

inline const int kCommandId = 33;

// Error codes of the library: a missing object, a failed call.
inline const int kErrNullObject = 4602;
inline const int kErrCallFailed = 4603;

// Messages shown to the user.
inline const int kMsgStopped = 11102;
inline const int kMsgWebClientActive = 11138;
inline const int kMsgIgnoreNode = 11155;
inline const int kMsgNotEveryShape = 11165;
inline const int kListNotUsable = 11213;
inline const int kMsgNotAProduct = 11164;
inline const int kMsgNotFromPdm = 11501;
inline const int kMsgExportAsReference = 11119;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3sync
