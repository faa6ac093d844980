// Base fixture of the tests that need the host's windows, dialogs or frame:
// each test starts with an empty desktop (no window, no monitor, no queued
// answer), no notify answer queued, no host (and so an empty event loop on the
// real clock), no browser records (webview::reset), no CATIA session
// (catmodel::reset), no settings folder (catsettings::reset) and no record of
// started processes (win::processes::reset); they are removed again at its
// end. It is a TempDirTest, so TEMP and TMP point into the test's own folder.
#pragma once

#include "RQ3TestSupport.h"

namespace rq3test {

class HostTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace rq3test
