// What the activate-terminal-nodes operations share: the journal, the error
// codes and the messages shown to the user.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3atn {

inline const int kCommandId = 94;

// Error codes of the library: a failed call, the worker that cannot be made.
inline const int kErrCallFailed = 5701;
inline const int kErrNoWorker = 5702;

// Messages shown to the user.
inline const int kMsgStopped = 11102;
inline const int kMsgWebClientActive = 11138;
inline const int kMsgNotAConfiguration = 11512;
inline const int kMsgNothingActivated = 11518;
inline const int kListNoSelection = 11225;
inline const int kMsgNoSelectionTitle = 20251;
inline const int kMsgNoSelectionWhole = 11513;
inline const int kMsgNoSelectionStop = 11514;
inline const int kListWarnings = 11226;
inline const int kMsgNodesWithoutIdentity = 11515;
inline const int kAnswerYes = 3;

inline const char kDocumentsFile[] = "documents.txt";
inline const char kShapeName[] = "Shape 1";

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3atn
