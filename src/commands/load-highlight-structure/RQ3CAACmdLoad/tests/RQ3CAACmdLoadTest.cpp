// The load and the final load: each runs its installation script once, after
// its activation, with the screen locked; a failed run is cleaned up.
#include <string>
#include <vector>

#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "ENVManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdLoad.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CommandTest.h"
#include "RQ3TestSupport.h"
#include "WinPath.h"

namespace {

class RQ3CAACmdLoadTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdLoadTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message("RQ3CAAIHMMessageDialog", "11158", "Variable %1 is not defined");
  }
  void SetUp() override {
    rq3test::CommandTest::SetUp();
    catloop::useManualClock(true);
  }
  void installScript(const std::string& relativePath) {
    rq3test::writeFile(install().path(relativePath), "");
  }
};

TEST_F(RQ3CAACmdLoadTest, EachCommandRunsItsScriptFromTheTimeOutWithTheScreenLocked) {
  struct Case {
    const char* header;
    const char* folder;
    const char* file;
  };
  const Case cases[] = {{"Mav2Load", "CATScript", "Load.CATScript"},
                        {"Mav2FinalLoad", "CATScript_batch", "Mav2FinalLoad.CATScript"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const size_t before = catmodel::scriptsRun().size();
    const size_t locksBefore = catmodel::screenLockCalls().size();
    installScript(std::string(c.folder) + "/" + c.file);
    bool locked = false;
    catmodel::registerScript(c.file, [&](const catmodel::ScriptCall&, CATVariant&) {
      locked = CATScriptUtilities::IsScreenLocked() != FALSE;
      return S_OK;
    });
    ASSERT_TRUE(start(c.header));
    // Nothing inside the activation: the script waits for its time-out of 1 ms.
    EXPECT_EQ(catmodel::scriptsRun().size(), before);
    ASSERT_EQ(cathost::pendingTimeOuts().size(), 1u);
    EXPECT_EQ(cathost::pendingTimeOuts()[0].milliseconds, 1);
    catloop::runFor(1);
    auto runs = catmodel::scriptsRun();
    ASSERT_EQ(runs.size(), before + 1);
    runs.erase(runs.begin(), runs.begin() + static_cast<long>(before));
    EXPECT_EQ(win::hostPath(runs[0].library), win::hostPath(install().dir() + "\\/" + c.folder));
    EXPECT_EQ(runs[0].program, c.file);
    EXPECT_EQ(runs[0].function, "CATMain");
    EXPECT_EQ(runs[0].libraryType, 1);
    EXPECT_TRUE(runs[0].arguments.empty());
    EXPECT_TRUE(locked);
    const auto locks = catmodel::screenLockCalls();
    EXPECT_EQ(std::vector<std::string>(locks.begin() + static_cast<long>(locksBefore), locks.end()),
              (std::vector<std::string>{"lock", "unlock"}));
    EXPECT_TRUE(shown().empty());
  }
}

TEST_F(RQ3CAACmdLoadTest, WithoutTheInstallationDirectoryNothingRunsAndTheUserIsTold) {
  installScript("CATScript/Load.CATScript");
  env().unset("KLIXV5_DIR");
  ENVManager::destroyInstance();
  ASSERT_TRUE(start("Mav2Load"));
  catloop::runFor(5);
  EXPECT_TRUE(catmodel::scriptsRun().empty());
  EXPECT_TRUE(catmodel::screenLockCalls().empty());
  EXPECT_TRUE(wasShown("Variable KLIXV5_DIR is not defined")) << ::testing::PrintToString(shown());
}

TEST_F(RQ3CAACmdLoadTest, WithoutTheTemporaryDirectoriesNothingRuns) {
  installScript("CATScript/Load.CATScript");
  env().unset("TEMP");
  env().unset("TMP");
  ASSERT_TRUE(start("Mav2Load"));
  catloop::runFor(5);
  EXPECT_TRUE(catmodel::scriptsRun().empty());
  EXPECT_TRUE(catmodel::screenLockCalls().empty());
  EXPECT_FALSE(shown().empty());
}

TEST_F(RQ3CAACmdLoadTest, AMissingScriptFailsAndIsCleanedUpWithTheScreenUnlocked) {
  // What a failed script would leave: the description reader's tools.
  RQ3CAAToolsDesc::createInstance();
  ASSERT_TRUE(start("Mav2FinalLoad"));
  catloop::runFor(5);
  const auto runs = catmodel::scriptsRun();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].program, "Mav2FinalLoad.CATScript");
  EXPECT_EQ(runs[0].result, E_FAIL);
  EXPECT_EQ(RQ3CAAToolsDesc::getInstance(), nullptr);
  EXPECT_EQ(catmodel::screenLockCalls(), (std::vector<std::string>{"lock", "unlock"}));
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

}  // namespace
