// What the life-cycle library's sources share: the error codes, the messages
// and the journal.
#pragma once

#include "EMHOperation.h"
#include "JNLManager.h"

namespace rq3lifecycle {

// The values shared by the worker's steps: error codes go to EMHOperation::fail, kMsg numbers to
// the message windows. A refused element uses both kinds of line number under kListReasons:
// kMsgCheckIn or kMsgCheckOut with its name, then one kReason value saying why it was left out.
inline const int kErrNullObject = 4202;
inline const int kErrCallFailed = 4203;

inline const int kMsgStopped = 11102;
inline const int kMsgNothingSelected = 11133;
inline const int kMsgCannotHandleOne = 11138;
inline const int kMsgCannotHandleAny = 11174;
inline const int kListReasons = 11210;
inline const int kMsgCheckIn = 11139;
inline const int kMsgCheckOut = 11140;
// Reasons.
inline const int kReasonExportAsReference = 11119;
inline const int kReasonNotPdm = 11141;
inline const int kReasonIgnoreNode = 11155;
inline const int kReasonCgr = 20320;
inline const int kReasonConsult = 20321;
inline const int kReasonLifeCycle = 20322;
inline const int kReasonDummyPartCheckIn = 20323;
inline const int kReasonNoDocument = 20324;

inline JNLManager* journal() { return JNLManager::getInstance(); }

}  // namespace rq3lifecycle
