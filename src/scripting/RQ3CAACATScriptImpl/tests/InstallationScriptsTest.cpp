// The sample installation's highlight script, started by its header as the PDM
// side starts it: what the status window lists is selected in CATIA through
// the scripting object of the installation's seed part; without the list the
// run fails and the command cleans up after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCSO.h"
#include "CATEventLoop.h"
#include "CATFrmEditor.h"
#include "CATModelStandIn.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3IACAACATScriptFactory.h"
#include "RQ3InstallationScripts.h"
#include "RQ3TestSupport.h"
#include "ScriptFactoryTestWorld.h"

namespace {

class InstallationScriptsTest : public scripttest::ScriptFactoryTestWorld {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdCATScriptTable(); }
  void SetUp() override {
    ScriptFactoryTestWorld::SetUp();
    if (HasFatalFailure()) return;
    catloop::useManualClock(true);
    rq3scripts::registerInstallationScripts();
    rq3test::writeFile(install().path("CATScript_batch/Mav2HighlightSelected.CATScript"), "");
    catmodel::SessionBuilder& b = session();
    b.product("Top.CATProduct")
        .partNumber("TOP-1")
        .instance(b.part("Bracket.CATPart").partNumber("BRK-100"), "Bracket.1");
    buildSession();
    ASSERT_NE(open("Top.CATProduct"), nullptr);
  }
  static std::vector<std::string> selected() {
    std::vector<std::string> out;
    CATCSO* cso = CATFrmEditor::GetCurrentEditor() ? CATFrmEditor::GetCurrentEditor()->GetCSO() : nullptr;
    for (int i = 0; cso && i < cso->GetSize(); ++i) out.push_back(catmodel::describe((*cso)[i]));
    return out;
  }
};

TEST_F(InstallationScriptsTest, TheHighlightScriptSelectsWhatTheStatusWindowLists) {
  for (bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "no list");
    if (listed)
      rq3test::writeFile(tempFile("documentsOfStatusWindow.xml"),
                         "<Context>\nTop.CATProduct\n</Context>\n<selection>\n<partnumber>\nBRK-100\n"
                         "</partnumber>\n<filename>\nBracket.CATPart\n</filename>\n</selection>\n");
    const size_t before = catmodel::scriptsRun().size();
    ASSERT_TRUE(start("Mav2HighlightSelected"));
    catloop::runFor(5);
    const auto runs = catmodel::scriptsRun();
    ASSERT_EQ(runs.size(), before + 1);
    EXPECT_EQ(runs.back().program, "Mav2HighlightSelected.CATScript");
    if (listed) {
      EXPECT_EQ(runs.back().result, S_OK);
      EXPECT_EQ(selected(), std::vector<std::string>{"TOP-1/Bracket.1"});
    } else {
      EXPECT_LT(runs.back().result, 0);
    }
    // The seed part the script took the scripting object from is closed again.
    for (const std::string& name : catmodel::documentsInSession())
      EXPECT_EQ(name.find("seedpart_CAA"), std::string::npos) << name;
    EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  }
}

TEST_F(InstallationScriptsTest, AScriptThatLeavesItsCommandFrameOpenDoesNotShutOutTheNextScript) {
  // The script begins its command's frame through the scripting object and
  // returns without error, and without releaseCommand.
  rq3test::writeFile(install().path("CATScript/Refresh.CATScript"), "");
  catmodel::registerScript("Refresh.CATScript", [](const catmodel::ScriptCall&, CATVariant&) {
    RQ3IACAACATScriptFactory* factory = factoryOf("Bracket.CATPart");
    if (!factory) return E_FAIL;
    factory->initCommand();
    factory->procManagerSetCommand(19);
    factory->JNLOpen(19, -2);
    factory->Release();
    return S_OK;
  });
  ASSERT_TRUE(start("Mav2Refresh"));
  catloop::runFor(5);
  ASSERT_EQ(catmodel::scriptsRun().size(), 1u);
  EXPECT_EQ(catmodel::scriptsRun()[0].result, S_OK);
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_EQ(count(journalFiles(".syslog"),
                  "The script Refresh.CATScript ended without releasing its command run: the run is ended"),
            1);

  // The next script command runs its script, which brackets its work.
  rq3test::writeFile(tempFile("documentsOfStatusWindow.xml"),
                     "<Context>\nTop.CATProduct\n</Context>\n<selection>\n<partnumber>\nBRK-100\n"
                     "</partnumber>\n<filename>\nBracket.CATPart\n</filename>\n</selection>\n");
  ASSERT_TRUE(start("Mav2HighlightSelected"));
  catloop::runFor(5);
  const auto runs = catmodel::scriptsRun();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].program, "Mav2HighlightSelected.CATScript");
  EXPECT_EQ(runs[1].result, S_OK);
  EXPECT_EQ(selected(), std::vector<std::string>{"TOP-1/Bracket.1"});
  EXPECT_TRUE(shown().empty());
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

}  // namespace
