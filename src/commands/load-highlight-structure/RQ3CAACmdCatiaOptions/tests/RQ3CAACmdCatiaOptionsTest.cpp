// The CATIA-options command: its script runs from a time-out after the
// activation, with the screen locked; a CATIA started with "-batch" ends with
// exit code 0 afterwards, whatever came of the script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCommandStandIn.h"
#include "CATDialogStandIn.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "ENVManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdCatiaOptions.h"
#include "RQ3Installation.h"
#include "RQ3PostedScriptTest.h"
#include "RQ3TestSupport.h"
#include "WinPath.h"
#include "WinProcessRecord.h"

namespace {

class RQ3CAACmdCatiaOptionsTest : public rq3test::PostedScriptTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdCatiaOptionsTable(); }
  void SetUp() override {
    PostedScriptTest::SetUp();
    if (HasFatalFailure()) return;
    rq3test::writeFile(install().path("CATScript_batch/Catia_Options.CATScript"), "");
  }
};

TEST_F(RQ3CAACmdCatiaOptionsTest, TheScriptRunsAfterTheActivationAndABatchCatiaEndsWithZero) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    HRESULT script;
    bool installation;
    size_t runs;
    std::vector<UINT> exits;
  };
  // The last two cases hold the closing step to its rule: close() is called outside the
  // installation check, so the exit with 0 is expected for a failed script and for one that never
  // ran.
  const Case cases[] = {
      {"interactive", {"-env", "CATIA"}, S_OK, true, 1, {}},
      {"batch", {"-env", "CATIA", "-batch"}, S_OK, true, 1, {0}},
      {"batch, the script fails", {"-batch"}, E_FAIL, true, 1, {0}},
      {"batch, no installation", {"-batch"}, S_OK, false, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    catmodel::reset();
    win::processes::reset();
    catdialog::reset();
    cathost::setArguments(c.arguments);
    rq3test::ScopedEnv env;
    if (!c.installation) env.unset("KLIXV5_DIR");
    // This has to follow both the arguments and the unset variable, or the manager would keep the
    // previous case's values.
    ENVManager::destroyInstance();  // the environment is read afresh
    bool locked = false;
    catmodel::registerScript("Catia_Options.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
      locked = CATScriptUtilities::IsScreenLocked() != FALSE;
      return c.script;
    });

    ASSERT_TRUE(start("Mav2CatiaOptions"));
    // Activated; the command waits for its time-out.
    ASSERT_EQ(catcommand::activeCommands().size(), 1u);
    // An empty list here proves that Activate only posted the time-out.
    EXPECT_TRUE(catmodel::scriptsRun().empty());
    catloop::runFor(1);
    catloop::runUntilIdle();

    const auto runs = catmodel::scriptsRun();
    ASSERT_EQ(runs.size(), c.runs);
    if (c.runs) {
      EXPECT_EQ(win::hostPath(runs[0].library), win::hostPath(install().dir() + "\\/CATScript_batch"));
      EXPECT_EQ(runs[0].program, "Catia_Options.CATScript");
      EXPECT_EQ(runs[0].function, "CATMain");
      EXPECT_TRUE(runs[0].arguments.empty());
      EXPECT_TRUE(locked);
      EXPECT_EQ(catmodel::screenLockCalls(), (std::vector<std::string>{"lock", "unlock"}));
    } else {
      EXPECT_TRUE(wasShown("Variable KLIXV5_DIR is not defined"));
    }
    EXPECT_EQ(win::processes::exits(), c.exits);
    // The command is gone; a failed script left no run behind.
    EXPECT_TRUE(catcommand::activeCommands().empty());
    EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  }
}

TEST_F(RQ3CAACmdCatiaOptionsTest, ACommandCancelledBeforeItsTimeOutRunsNothing) {
  cathost::setArguments({"-batch"});
  ASSERT_TRUE(start("Mav2CatiaOptions"));
  ASSERT_EQ(cathost::pendingTimeOuts().size(), 1u);
  EXPECT_EQ(cathost::pendingTimeOuts()[0].milliseconds, 1);
  // Stopping destroys the command while _waiting is still 1, so its destructor removes the
  // time-out.
  EXPECT_TRUE(catcommand::stop());
  catloop::runUntilIdle();
  EXPECT_TRUE(catcommand::activeCommands().empty());
  EXPECT_TRUE(cathost::pendingTimeOuts().empty()) << "the time-out went with its command";
  // Ten milliseconds is well past the 1 ms time-out, so one left behind would have fired by now.
  // No exit is expected despite "-batch", since only the time-out reaches close().
  catloop::runFor(10);
  EXPECT_TRUE(catmodel::scriptsRun().empty());
  EXPECT_TRUE(win::processes::exits().empty());
}

}  // namespace
