// What the command framework's operations share: their frame (EMHOperation,
// whose context is the class's "Class::" followed by the operation), the
// journal, the error codes and the framework's own message.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3cmd {

inline JNLManager* journal() { return JNLManager::getInstance(); }

// Error codes of the command framework.
inline const int kErrFileNotOpened = 4001;
inline const int kErrCallFailed = 4003;

// The message of a script command refused while another command runs.
inline const int kMsgCommandRunning = 11562;

}  // namespace rq3cmd
