// The world of the tests of a work space's own operations: the model's world,
// in which each test makes the work spaces it needs.
#pragma once

#include <string>

#include "RQ3CAAVekSideFiles.h"
#include "RQ3CAAVekTestWorld.h"
#include "RQ3CAAVekWorkSpace.h"

class RQ3CAAVekWorkSpaceWorld : public RQ3CAAVekTestWorld {
 protected:
  // A work space of the session, registered under a name of its own; the
  // session's release destroys it.
  RQ3CAAVekWorkSpace* workSpace() {
    auto* ws = new RQ3CAAVekWorkSpace;
    ws->set_UID(("ws-" + std::to_string(++_made)).c_str());
    session()->addWorkSpace(ws);
    return ws;
  }

 private:
  int _made = 0;
};
