// What the add-CATShape operations share: the journal, the error codes and
// the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3catshape {

inline const int kCommandId = 32;

// Error codes of the library: the worker that cannot be made, a failed call.
inline const int kErrNoWorker = 4702;
inline const int kErrCallFailed = 4703;

// Messages shown to the user.
inline const int kMsgStopped = 11102;
inline const int kMsgNothingSelected = 11133;
inline const int kMsgSeveralSelected = 11134;
inline const int kMsgWrongSelection = 11138;
inline const int kMsgIgnoreNode = 11155;
inline const int kListNotUsable = 11213;
inline const int kMsgNotAProduct = 11164;
inline const int kMsgExportAsReference = 11119;
inline const int kListDummyPart = 11206;
inline const int kMsgDummyPart = 11180;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3catshape
