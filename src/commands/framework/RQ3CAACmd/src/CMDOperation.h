// What the command framework's operations share: their frame (EMHOperation,
// whose context is the class's "Class::" followed by the operation), the
// journal and the error codes.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3cmd {

inline JNLManager* journal() { return JNLManager::getInstance(); }

// Error codes of the command framework.
inline const int kErrFileNotOpened = 4001;
inline const int kErrCallFailed = 4003;

}  // namespace rq3cmd
