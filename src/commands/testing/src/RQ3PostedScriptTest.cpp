/*
 * Checks commands that only post a script: first that starting the header runs nothing, then that
 * advancing the clock runs the script once under a screen lock. The clock is run by hand, so the
 * state between the two can be examined. The second check covers the missing installation
 * directory.
 */
#include "RQ3PostedScriptTest.h"

#include <vector>

#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "ENVManager.h"
#include "RQ3Installation.h"
#include "WinPath.h"

namespace rq3test {

void PostedScriptTest::prepareInstallation(Installation& installation) {
  installation.message("RQ3CAAIHMMessageDialog", "11158", "Variable %1 is not defined");
}

void PostedScriptTest::SetUp() {
  CommandTest::SetUp();
  if (HasFatalFailure()) return;
  catloop::useManualClock(true);
}

void PostedScriptTest::runPostedScript(const std::string& header, const std::string& folder,
                                       const std::string& file, HRESULT answer, catmodel::ScriptCall& run) {
  // Earlier runs of the same test stay in the record: with 2 before, the new one is at index 2.
  const size_t before = catmodel::scriptsRun().size();
  const size_t locksBefore = catmodel::screenLockCalls().size();
  bool locked = false;
  catmodel::registerScript(file, [&locked, answer](const catmodel::ScriptCall&, CATVariant&) {
    // The lock exists only while the script runs, so it has to be read in here.
    locked = CATScriptUtilities::IsScreenLocked() != FALSE;
    return answer;
  });
  ASSERT_TRUE(start(header));
  // Nothing inside the activation: the script waits for its time-out of 1 ms.
  EXPECT_EQ(catmodel::scriptsRun().size(), before);
  ASSERT_EQ(cathost::pendingTimeOuts().size(), 1u);
  EXPECT_EQ(cathost::pendingTimeOuts()[0].milliseconds, 1);
  catloop::runFor(1);
  const auto runs = catmodel::scriptsRun();
  ASSERT_EQ(runs.size(), before + 1);
  run = runs[before];
  // The expected path mixes both separators, so both sides are converted before comparing.
  EXPECT_EQ(win::hostPath(run.library), win::hostPath(install().dir() + "\\/" + folder));
  EXPECT_EQ(run.program, file);
  EXPECT_EQ(run.function, "CATMain");
  EXPECT_EQ(run.libraryType, 1);
  EXPECT_TRUE(run.arguments.empty());
  EXPECT_TRUE(locked);
  EXPECT_FALSE(CATScriptUtilities::IsScreenLocked());
  const auto locks = catmodel::screenLockCalls();
  EXPECT_EQ(std::vector<std::string>(locks.begin() + static_cast<long>(locksBefore), locks.end()),
            (std::vector<std::string>{"lock", "unlock"}));
}

void PostedScriptTest::expectNothingRunsWithoutInstallationDirectory(const std::string& header) {
  env().unset("KLIXV5_DIR");
  // The manager may have been created while the variable was set; the next use makes a new one.
  ENVManager::destroyInstance();
  ASSERT_TRUE(start(header));
  // 5 ms is well past the 1 ms time-out, so a posted script would have run by now.
  catloop::runFor(5);
  // The whole record must be empty, so no script may have run earlier in the test.
  EXPECT_TRUE(catmodel::scriptsRun().empty());
  EXPECT_TRUE(catmodel::screenLockCalls().empty());
  EXPECT_TRUE(wasShown("Variable KLIXV5_DIR is not defined")) << ::testing::PrintToString(shown());
}

}  // namespace rq3test
