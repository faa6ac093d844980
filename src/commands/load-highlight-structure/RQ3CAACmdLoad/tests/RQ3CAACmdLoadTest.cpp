// The load and the final load: each runs its installation script once, after
// its activation, with the screen locked; a failed run is cleaned up. With the
// sample installation's scripts they open what the PDM side delivered.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATModelStandIn.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdLoad.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3ECAACATScriptFactory.h"
#include "RQ3InstallationScripts.h"
#include "RQ3PostedScriptTest.h"
#include "RQ3TestSupport.h"

namespace {

class RQ3CAACmdLoadTest : public rq3test::PostedScriptTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdLoadTable(); }
  void TearDown() override {
    // What a failed script left counted among the loaded documents goes before the documents.
    RQ3ECAACATScriptFactory::emptyLoadedDocuments();
    rq3test::PostedScriptTest::TearDown();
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
    installScript(std::string(c.folder) + "/" + c.file);
    catmodel::ScriptCall run;
    ASSERT_NO_FATAL_FAILURE(runPostedScript(c.header, c.folder, c.file, S_OK, run));
    EXPECT_TRUE(shown().empty());
  }
}

TEST_F(RQ3CAACmdLoadTest, WithoutTheInstallationDirectoryNothingRunsAndTheUserIsTold) {
  installScript("CATScript/Load.CATScript");
  expectNothingRunsWithoutInstallationDirectory("Mav2Load");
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

// The PDM side delivers two parts and a drawing of them into the files folder
// with their description; each load's script opens them in CATIA through the
// scripting object, and a document that does not open fails the run.
TEST_F(RQ3CAACmdLoadTest, TheScriptsOpenTheTwoPartsAndTheDrawingThePDMSideDelivered) {
  RQ3CAACATScriptImplRegistration();  // as the host loads the scripting library
  removeAtEnd("RQ3ECAACATScriptFactory");
  rq3scripts::registerInstallationScripts();
  installScript("CATScript/Load.CATScript");
  installScript("CATScript_batch/Mav2FinalLoad.CATScript");
  const std::string files = install().varValue("Klix_files_dir");
  // The documents as the PDM side keeps them; the drawing shows the parts where they are delivered.
  catmodel::SessionBuilder& b = session();
  b.part("Shaft.CATPart").partNumber("SHF-10");
  b.part("Gear.CATPart").partNumber("GER-20");
  catmodel::SheetSpec& sheet = b.document("Layout.CATDrawing").sheet("Sheet.1");
  sheet.view("Front view").shows(files + "/Shaft.CATPart");
  sheet.view("Gear view").shows(files + "/Gear.CATPart");
  b.open(b.document("Notes.CATDrawing").unsaved());
  buildSession();
  const std::vector<std::string> delivered = {"Layout.CATDrawing", "Shaft.CATPart", "Gear.CATPart"};

  struct Case {
    const char* header;
    const char* marker;   // "runFromCor": the lock identifier the companion keeps
    const char* missing;  // a document of the description the PDM side did not deliver
    HRESULT result;
  };
  const Case cases[] = {{"Mav2Load", "", "", S_OK},
                        {"Mav2FinalLoad", "4711\r\n", "", S_OK},
                        {"Mav2FinalLoad", "4712\r\n", "Missing.CATPart", E_FAIL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " " + c.missing);
    std::string description = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DESCFILE>\r\n<NBElements>\r\n";
    std::vector<std::string> named = delivered;
    if (*c.missing) named.push_back(c.missing);
    description += std::to_string(named.size()) + "\r\n</NBElements>\r\n";
    for (const std::string& name : named) {
      const std::string type = name.substr(name.rfind('.') + 1);
      description += "<" + type + ">\r\n<Item_Info>\r\n<File_Name>\r\n" + name + "\r\n</File_Name>\r\n" +
                     "</Item_Info>\r\n</" + type + ">\r\n";
    }
    description += "</DESCFILE>\r\n";
    for (const std::string& name : delivered)
      companion().writeFile(files + "/" + name, rq3test::readFile(cad() + "/" + name));
    companion().writeFile("desc.xml", description);
    if (*c.marker) companion().writeFile("runFromCor", c.marker);
    writePreferences();
    const size_t before = catmodel::scriptsRun().size();

    ASSERT_TRUE(start(c.header));
    catloop::runFor(5);
    const auto runs = catmodel::scriptsRun();
    ASSERT_EQ(runs.size(), before + 1);
    EXPECT_EQ(runs.back().result, c.result);
    const std::vector<std::string> open = catmodel::documentsInSession();
    for (const std::string& name : delivered)
      EXPECT_NE(std::find(open.begin(), open.end(), files + "/" + name), open.end()) << name;
    // The seed part the script took the scripting object from is closed again.
    for (const std::string& name : open) EXPECT_EQ(name.find("seedpart_CAA"), std::string::npos) << name;
    EXPECT_EQ(catmodel::editors().size(), delivered.size());  // a window each
    EXPECT_FALSE(rq3test::fileExists(install().tempDir() + "/runFromCor"));
    // The PDM side's progress window says how the load ended (its messages travel on their own).
    const std::string end = SUCCEEDED(c.result) ? "CLOSE" : "CLOSE_WITH_ERROR";
    std::string closed;
    for (int wait = 0; wait < 200 && closed != end; ++wait) {
      if (wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      for (const companion::Request& r : companion().requests())
        if (r.channel == companion::Channel::ProgressBar) closed = r.payload;
    }
    EXPECT_EQ(closed, end);
    EXPECT_EQ(catmodel::screenLockCalls().back(), "unlock");
    EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
    for (CATFrmEditor* editor : catmodel::editors()) editor->Close();
    catloop::runFor(1);
  }
}

}  // namespace
