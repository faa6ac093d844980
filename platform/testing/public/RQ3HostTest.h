// Base fixture of the tests that need the host's windows, dialogs or frame:
// each test starts with an empty desktop (no window, no monitor, no queued
// answer), no notify answer queued, no host (and so an empty event loop on the
// real clock), no browser records (webview::reset), no CATIA session
// (catmodel::reset), no settings folder (catsettings::reset) and no record of
// started processes (win::processes::reset); they are removed again at its
// end. Exits of the process are held (win::processes::holdExits): code that
// ends CATIA records its exit code and the test goes on. It is a TempDirTest,
// so TEMP and TMP point into the test's own folder.
#pragma once

#include <string>
#include <vector>

#include "RQ3TestSupport.h"

namespace rq3test {

class HostTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An add-in library started as the host starts it: the message catalogue
  // <catalogue>.CATNls holding the texts, found through CATMsgCatalogPath; the
  // library registered and loaded; the host built and its add-ins started.
  // Answers the number of add-ins started.
  int startAddInsOf(const char* library, void (*registration)(), const std::string& catalogue,
                    const std::string& texts);
  // The headers the add-in of that class made, one line each (catframe::describeHeader).
  static std::vector<std::string> addInHeaderLines(const char* addInClass);
};

}  // namespace rq3test
