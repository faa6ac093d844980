// The purge: its installation script runs once after the activation, with
// the screen locked, and the screen is unlocked whatever the script answers.
// The sample installation's script empties the staging directory of what no
// open document holds, never reaching past a link.
#include <filesystem>
#include <string>
#include <vector>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "ENVManager.h"
#include "RQ3CAACmdPurge.h"
#include "RQ3CommandTest.h"
#include "RQ3ECAACATScriptFactory.h"
#include "RQ3InstallationScripts.h"
#include "RQ3TestSupport.h"
#include "WinPath.h"

namespace {

class RQ3CAACmdPurgeTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdPurgeTable(); }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message("RQ3CAAIHMMessageDialog", "11158", "Variable %1 is not defined");
  }
  void SetUp() override {
    rq3test::CommandTest::SetUp();
    catloop::useManualClock(true);
  }
};

TEST_F(RQ3CAACmdPurgeTest, TheScriptRunsWithTheScreenLockedAndUnlockedAfterwardsWhateverItAnswers) {
  rq3test::writeFile(install().path("CATScript/PurgeStagingDir.CATScript"), "");
  for (HRESULT answer : {S_OK, E_FAIL}) {
    SCOPED_TRACE(answer);
    const size_t before = catmodel::scriptsRun().size();
    const size_t locksBefore = catmodel::screenLockCalls().size();
    bool locked = false;
    catmodel::registerScript("PurgeStagingDir.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
      locked = CATScriptUtilities::IsScreenLocked() != FALSE;
      return answer;
    });
    ASSERT_TRUE(start("Mav2PurgeStagingDir"));
    EXPECT_EQ(catmodel::scriptsRun().size(), before);
    ASSERT_EQ(cathost::pendingTimeOuts().size(), 1u);
    EXPECT_EQ(cathost::pendingTimeOuts()[0].milliseconds, 1);
    catloop::runFor(1);
    auto runs = catmodel::scriptsRun();
    ASSERT_EQ(runs.size(), before + 1);
    runs.erase(runs.begin(), runs.begin() + static_cast<long>(before));
    EXPECT_EQ(win::hostPath(runs[0].library), win::hostPath(install().dir() + "\\/CATScript"));
    EXPECT_EQ(runs[0].program, "PurgeStagingDir.CATScript");
    EXPECT_EQ(runs[0].function, "CATMain");
    EXPECT_TRUE(locked);
    EXPECT_FALSE(CATScriptUtilities::IsScreenLocked());
    const auto locks = catmodel::screenLockCalls();
    EXPECT_EQ(std::vector<std::string>(locks.begin() + static_cast<long>(locksBefore), locks.end()),
              (std::vector<std::string>{"lock", "unlock"}));
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(RQ3CAACmdPurgeTest, WithoutTheInstallationDirectoryNothingRuns) {
  rq3test::writeFile(install().path("CATScript/PurgeStagingDir.CATScript"), "");
  env().unset("KLIXV5_DIR");
  ENVManager::destroyInstance();
  ASSERT_TRUE(start("Mav2PurgeStagingDir"));
  catloop::runFor(5);
  EXPECT_TRUE(catmodel::scriptsRun().empty());
  EXPECT_TRUE(catmodel::screenLockCalls().empty());
  EXPECT_TRUE(wasShown("Variable KLIXV5_DIR is not defined")) << ::testing::PrintToString(shown());
}

TEST_F(RQ3CAACmdPurgeTest, TheSampleScriptKeepsOnlyWhatTheOpenDocumentsHold) {
  RQ3CAACATScriptImplRegistration();  // as the host loads the scripting library
  removeAtEnd("RQ3ECAACATScriptFactory");
  rq3scripts::registerInstallationScripts();
  rq3test::writeFile(install().path("CATScript/PurgeStagingDir.CATScript"), "");
  session().part("Shaft.CATPart");
  session().part("Gear.CATPart");
  buildSession();
  // The staging directory: two documents open in CATIA with a side file, one
  // in a folder of its own, and what earlier saves left.
  const std::string staging = install().varValue("Klix_files_dir");
  const std::vector<std::string> kept = {"Shaft.CATPart", "Shaft.CATPart.dat", "current/Gear.CATPart"};
  const std::vector<std::string> purged = {"Old.CATPart", "Old.CATPart.dat", "notes.txt",
                                           "save-12/Old.CATProduct"};
  for (const std::string& name : kept) {
    const std::string source = cad() + "/" + name.substr(name.rfind('/') + 1);
    rq3test::writeFile(staging + "/" + name,
                       rq3test::fileExists(source) ? rq3test::readFile(source) : "side file");
  }
  for (const std::string& name : purged) rq3test::writeFile(staging + "/" + name, "left over");
  // A link to a folder of the user's goes, what it points to stays.
  const std::string elsewhere = dir() + "/elsewhere";
  rq3test::writeFile(elsewhere + "/mine.txt", "the user's");
  std::filesystem::create_directory_symlink(elsewhere, staging + "/linked");
  for (const char* open : {"/Shaft.CATPart", "/current/Gear.CATPart"}) {
    CATDocument* document = nullptr;
    ASSERT_TRUE(SUCCEEDED(CATDocumentServices::OpenDocument((staging + open).c_str(), document)));
  }

  ASSERT_TRUE(start("Mav2PurgeStagingDir"));
  catloop::runFor(5);
  ASSERT_EQ(catmodel::scriptsRun().size(), 1u);
  EXPECT_EQ(catmodel::scriptsRun()[0].result, S_OK);
  for (const std::string& name : kept) EXPECT_TRUE(rq3test::fileExists(staging + "/" + name)) << name;
  for (const std::string& name : purged) EXPECT_FALSE(rq3test::fileExists(staging + "/" + name)) << name;
  EXPECT_FALSE(rq3test::fileExists(staging + "/save-12"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(staging + "/linked")));
  EXPECT_EQ(rq3test::readFile(elsewhere + "/mine.txt"), "the user's");
  EXPECT_TRUE(rq3test::fileExists(staging));
  EXPECT_TRUE(shown().empty());
}

}  // namespace
