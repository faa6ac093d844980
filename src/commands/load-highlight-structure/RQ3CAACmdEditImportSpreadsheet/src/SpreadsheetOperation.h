// What the spreadsheet editing command's operations share: the journal, the
// error code and the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3sprdsht {

inline const int kCommandId = 41;

// Every failure of the library; the argument names the call or object.
inline const int kErrFailed = 5002;

// Messages shown to the user.
inline const int kMsgStopped = 11102;
inline const int kListErrors = 11218;
inline const int kMsgNotConfigured = 11190;
inline const int kMsgNoSpreadsheet = 11191;
inline const int kMsgNotAMenu = 11192;
inline const int kMsgNoDataFile = 11193;
inline const int kMsgNotReferenced = 11194;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3sprdsht
