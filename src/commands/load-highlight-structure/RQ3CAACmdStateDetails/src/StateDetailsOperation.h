// What the state-details library's sources share: the error codes, the
// messages and the journal.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3states {

inline const int kErrNullObject = 4402;
inline const int kErrCallFailed = 4403;

inline const int kMsgStopped = 11102;
inline const int kMsgRefusedInWebClient = 11138;
inline const int kMsgAnalyseWholeProduct = 11146;
inline const int kMsgCatalogQuestion = 11537;
inline const int kListInvalid = 11214;
inline const int kMsgInvalidSelection = 11149;
inline const int kMsgExportAsReference = 11119;

inline const int kDisplay = 36;
inline const int kUpdate = 37;
inline const int kHighlightParentChain = 53;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3states
