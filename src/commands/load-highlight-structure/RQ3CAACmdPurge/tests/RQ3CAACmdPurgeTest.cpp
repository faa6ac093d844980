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
#include "CATModelStandIn.h"
#include "RQ3CAACmdPurge.h"
#include "RQ3ECAACATScriptFactory.h"
#include "RQ3InstallationScripts.h"
#include "RQ3PostedScriptTest.h"
#include "RQ3TestSupport.h"

namespace {

class RQ3CAACmdPurgeTest : public rq3test::PostedScriptTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdPurgeTable(); }
};

TEST_F(RQ3CAACmdPurgeTest, TheScriptRunsWithTheScreenLockedAndUnlockedAfterwardsWhateverItAnswers) {
  rq3test::writeFile(install().path("CATScript/PurgeStagingDir.CATScript"), "");
  for (HRESULT answer : {S_OK, E_FAIL}) {
    SCOPED_TRACE(answer);
    catmodel::ScriptCall run;
    ASSERT_NO_FATAL_FAILURE(
        runPostedScript("Mav2PurgeStagingDir", "CATScript", "PurgeStagingDir.CATScript", answer, run));
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(RQ3CAACmdPurgeTest, WithoutTheInstallationDirectoryNothingRuns) {
  rq3test::writeFile(install().path("CATScript/PurgeStagingDir.CATScript"), "");
  expectNothingRunsWithoutInstallationDirectory("Mav2PurgeStagingDir");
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
