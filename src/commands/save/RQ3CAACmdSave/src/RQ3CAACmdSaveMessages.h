// Messages of the save beyond those its steps share with other commands.
#pragma once

namespace rq3save {

// The PDM side went away: the save cannot reach it any more and ends as cancelled.
const int kMsgCompanionGone = 11549;
// A file the PDM side reads could not be written whole; argument: its name.
const int kMsgExchangeFileNotWritten = 11550;

}  // namespace rq3save
