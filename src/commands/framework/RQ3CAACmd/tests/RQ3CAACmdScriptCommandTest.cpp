// Script commands: made by name, each runs its script once from the host's
// event loop, one at a time; a failed run is cleaned up.
#include <string>
#include <vector>

#include "CATCommandHeader.h"
#include "CATCommandStandIn.h"
#include "CATDictionary.h"
#include "CATFrameStandIn.h"
#include "CATModelStandIn.h"
#include "CATScriptUtilities.h"
#include "CMDTestWorld.h"
#include "RQ3CAACmdBaseCommandCATScript.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3CAAToolsDesc.h"
#include "SOCKManagerForProgressBar.h"

namespace {

class RQ3CAACmdScriptCommandTest : public CMDTestWorld {
 protected:
  void SetUp() override {
    CMDTestWorld::SetUp();
    catloop::useManualClock(true);
    CATRegisterLibrary("RQ3CAACmdCATScript", RQ3CAACmdCATScriptRegistration);
  }
  void TearDown() override {
    for (CATCommandHeader* h : _headers) h->Release();
    CMDTestWorld::TearDown();
  }

  // A script file of the installation ("CATScript/Load.CATScript").
  void installScript(const std::string& relativePath) {
    rq3test::writeFile(install().path(relativePath), "");
  }
  // The header of the toolbar entry that starts the command of that name.
  void header(const std::string& name) {
    _headers.push_back(new CATCommandHeader(("Hdr" + name).c_str(), "RQ3CAACmdCATScript", name.c_str()));
  }
  // The user clicks the entry; the loop runs until the scripts' time-outs have fired.
  void userStarts(const std::string& name) {
    header(name);
    ASSERT_TRUE(catframe::userStarts("Hdr" + name));
  }
  static std::vector<std::string> programsRun() {
    std::vector<std::string> out;
    for (const auto& run : catmodel::scriptsRun()) out.push_back(run.program);
    return out;
  }

  std::vector<CATCommandHeader*> _headers;
};

TEST_F(RQ3CAACmdScriptCommandTest, EachNameFindsItsScriptAndFolder) {
  struct Case {
    const char* name;
    const char* folder;
    const char* file;
  };
  const Case cases[] = {
      {"BrowseMML", "/CATScript", "BrowseMML.CATScript"},
      {"CreateAllSpreadSheets", "/CATScript", "CreateAllSpreadSheets.CATScript"},
      {"CTXMenuCmdCheckOut", "/CATScript_batch", "Mav2CheckOutContextualMenu.CATScript"},
      {"RQ3CAAToolbarCmdHighlightInCor", "/CATScript", "Mav2HighlightInCor.CATScript"},
      {"RQ3CAAToolbarCmdReplaceByRevision", "/CATScript", "Mav2ReplaceByRevision.CATScript"},
      {"ImportAllAssemblies", "/CATScript", "ImportAllAssemblies.CATScript"},
      {"Insert", "/CATScript", "Insert.CATScript"},
      {"Load_merge_SelectedLevel", "/CATScript", "Load_merge_SelectedLevel.CATScript"},
      {"Load_merge_Target", "/CATScript", "Load_merge_Target.CATScript"},
      {"Load_merge", "/CATScript", "Load_merge.CATScript"},
      {"Load", "/CATScript", "Load.CATScript"},
      {"PurgeStagingDir", "/CATScript", "PurgeStagingDir.CATScript"},
      {"Read_linked_documents", "/CATScript", "Read_linked_documents.CATScript"},
      {"Refresh", "/CATScript", "Refresh.CATScript"},
      {"Replace", "/CATScript", "Replace.CATScript"},
      {"ReplaceLoadAsCgr", "/CATScript", "Mav2ReplaceLoadAsCgr.CATScript"},
      {"Update_TitleBlock", "/CATScript", "Update_TitleBlock.CATScript"},
      {"PasteFromQVHosted", "/CATScript", "Mav2PasteFromQVHosted.CATScript"},
      {"FinalLoad", "/CATScript_batch", "Mav2FinalLoad.CATScript"},
      {"FinalLoadMerge", "/CATScript_batch", "Mav2FinalLoadMerge.CATScript"},
      {"FinalInsert", "/CATScript_batch", "Mav2FinalInsert.CATScript"},
      {"FinalReplace", "/CATScript_batch", "Mav2FinalReplace.CATScript"},
      {"Mav2HighlightItemRevision", "/CATScript", "Mav2HighlightItemRevision.CATScript"},
      {"Mav2HighlightInCatia", "/CATScript", "Mav2HighlightInCatia.CATScript"},
      {"Mav2HighlightSelected", "/CATScript_batch", "Mav2HighlightSelected.CATScript"},
      {"Mav2MultiProcCheckOutSD", "/CATScript_batch", "Mav2MultiProcCheckOutSD.CATScript"},
      {"Mav2MultiProcRefreshSD", "/CATScript_batch", "Mav2MultiProcRefreshSD.CATScript"},
      {"Mav2MultiProcReplaceByRevisionSD", "/CATScript_batch", "Mav2MultiProcReplaceByRevisionSD.CATScript"},
      {"Mav2MultiProcHighlightParentSD", "/CATScript_batch", "Mav2MultiProcHighlightParentSD.CATScript"},
      {"QVAddComponent", "/CATScript_batch", "Mav2QVAddComponent.CATScript"},
  };
  CATLoadRegisteredLibrary("RQ3CAACmdCATScript");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CATUnicodeString folder, file;
    EXPECT_EQ(RQ3CAACmdBaseCommandCATScript::getCATScriptFromCommandId(c.name, folder, file), S_OK);
    EXPECT_EQ(win::hostPath(folder.CastToCharPtr()), win::hostPath(install().dir() + "\\" + c.folder));
    EXPECT_EQ(file.ConvertToUTF8(), c.file);
    // Registered under its name, with the script command it makes.
    EXPECT_NE(CATDictionaryFindCreation(c.name), nullptr);
  }
  // Names are compared exactly; "Corvane" is registered but has no script.
  for (const char* name : {"Corvane", "load", "Load ", "LoadX"}) {
    SCOPED_TRACE(name);
    CATUnicodeString folder = "x", file = "y";
    EXPECT_EQ(RQ3CAACmdBaseCommandCATScript::getCATScriptFromCommandId(name, folder, file), E_FAIL);
    EXPECT_TRUE(folder.IsNull());
    EXPECT_TRUE(file.IsNull());
  }
  EXPECT_NE(CATDictionaryFindCreation("Corvane"), nullptr);
}

TEST_F(RQ3CAACmdScriptCommandTest, AnInvalidInstallationRunsNothingAndSaysSo) {
  env().unset("KLIXV5_DIR");
  ENVManager::destroyInstance();
  CATUnicodeString folder, file;
  EXPECT_EQ(RQ3CAACmdBaseCommandCATScript::getCATScriptFromCommandId("Load", folder, file), E_FAIL);
  EXPECT_TRUE(folder.IsNull());
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_NE(shown()[0].find("Variable KLIXV5_DIR is not defined"), std::string::npos);
}

TEST_F(RQ3CAACmdScriptCommandTest, AStartedCommandRunsItsScriptOnceAfterItsActivation) {
  installScript("CATScript/Load.CATScript");
  bool lockedDuringTheRun = false;
  catmodel::registerScript("Load.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    lockedDuringTheRun = CATScriptUtilities::IsScreenLocked() != FALSE;
    return S_OK;
  });
  userStarts("Load");
  catloop::runUntilIdle();
  // Activated and ended; the script waits for its time-out.
  EXPECT_EQ(catcommand::activations(), std::vector<std::string>{"Load"});
  EXPECT_TRUE(catcommand::activeCommands().empty());
  ASSERT_EQ(cathost::pendingTimeOuts().size(), 1u);
  EXPECT_EQ(cathost::pendingTimeOuts()[0].milliseconds, 1);
  EXPECT_TRUE(catmodel::scriptsRun().empty());

  catloop::runFor(1);
  const auto runs = catmodel::scriptsRun();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(win::hostPath(runs[0].library), win::hostPath(install().dir() + "\\/CATScript"));
  EXPECT_EQ(runs[0].program, "Load.CATScript");
  EXPECT_EQ(runs[0].function, "CATMain");
  EXPECT_TRUE(runs[0].arguments.empty());
  EXPECT_TRUE(runs[0].allowUI);
  EXPECT_TRUE(lockedDuringTheRun);
  EXPECT_EQ(catmodel::screenLockCalls(), (std::vector<std::string>{"lock", "unlock"}));
  catloop::runFor(10);
  EXPECT_EQ(catmodel::scriptsRun().size(), 1u);

  // "Corvane" is made and activated, and runs nothing.
  userStarts("Corvane");
  catloop::runFor(5);
  EXPECT_EQ(catcommand::activations(), (std::vector<std::string>{"Load", "Corvane"}));
  EXPECT_EQ(catmodel::scriptsRun().size(), 1u);
  EXPECT_TRUE(shown().empty());
}

TEST_F(RQ3CAACmdScriptCommandTest, AScriptCommandArrivingWhileAScriptRunsIsDropped) {
  installScript("CATScript/Load.CATScript");
  installScript("CATScript/Refresh.CATScript");
  installScript("CATScript_batch/Mav2FinalLoad.CATScript");
  header("FinalLoad");
  // While "Load" runs, the host's loop goes on: the time-out of "Refresh" fires,
  // and the script starts a third script command, which is made and activated.
  catmodel::registerScript("Load.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    EXPECT_TRUE(RQ3CAACmdBaseCommandCATScript::isRunning());
    EXPECT_EQ(CATAfrStartCommand("HdrFinalLoad"), S_OK);
    catloop::runFor(10);
    EXPECT_TRUE(RQ3CAACmdBaseCommandCATScript::isRunning());
    return S_OK;
  });
  userStarts("Load");
  userStarts("Refresh");
  catloop::runFor(10);
  EXPECT_EQ(programsRun(), std::vector<std::string>{"Load.CATScript"});
  EXPECT_EQ(catcommand::activations(), (std::vector<std::string>{"Load", "Refresh", "FinalLoad"}));
  EXPECT_FALSE(RQ3CAACmdBaseCommandCATScript::isRunning());

  // Once the run is over, the next one runs.
  userStarts("FinalLoad");
  catloop::runFor(10);
  EXPECT_EQ(programsRun(), (std::vector<std::string>{"Load.CATScript", "Mav2FinalLoad.CATScript"}));
}

TEST_F(RQ3CAACmdScriptCommandTest, AFailedScriptClosesTheProgressWindowWithAnErrorAndEndsItsRun) {
  companion().on("IsCorEngFreeCommand").reply("FREE");
  installScript("CATScript_batch/Mav2FinalLoad.CATScript");
  // The script begins its command's run, opens the progress window, reads the
  // load's description and fails.
  catmodel::registerScript("Mav2FinalLoad.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    beginRun(79);
    SOCKManagerForProgressBar::getInstance();
    RQ3CAAToolsDesc::createInstance();
    return E_FAIL;
  });
  userStarts("FinalLoad");
  catloop::runFor(10);
  ASSERT_EQ(programsRun(), std::vector<std::string>{"Mav2FinalLoad.CATScript"});
  ASSERT_TRUE(companion().waitForRequests(2));
  EXPECT_EQ(companion().requests().back().word, "CLOSE_WITH_ERROR");
  EXPECT_FALSE(SOCKManagerForProgressBar::isInstantiated());
  EXPECT_EQ(RQ3CAAToolsDesc::getInstance(), nullptr);
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_EQ(catmodel::screenLockCalls(), (std::vector<std::string>{"lock", "unlock"}));
  for (const auto& r : companion().requests()) EXPECT_NE(r.word, "UnlockSocketServerCommand");
}

TEST_F(RQ3CAACmdScriptCommandTest, AFailedScriptWithoutProgressWindowGivesBackOnlyItsRunsOwnLock) {
  companion().on("UnlockSocketServerCommand").reply("unlocked");
  for (const char* script : {"CATScript/Refresh.CATScript", "CATScript/Insert.CATScript"})
    installScript(script);
  // Not installed, so without a run: there is no lock of its own to give back.
  userStarts("Load");
  catloop::runFor(10);
  EXPECT_EQ(companion().requestCount(), 0u);

  // A run holding its lock gives that one back.
  catmodel::registerScript("Refresh.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    beginRun(79);
    PROCManager::getInstance()->setLockIdentifier(4242);
    return E_FAIL;
  });
  userStarts("Refresh");
  catloop::runFor(10);
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(companion().requests()[0].word, "UnlockSocketServerCommand");
  EXPECT_EQ(companion().requests()[0].param("process_id"), "4242");
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());

  // A run without lock of its own (the companion holds it for its work) sends nothing.
  catmodel::registerScript("Insert.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    beginRun(79);
    return E_FAIL;
  });
  userStarts("Insert");
  catloop::runFor(10);
  EXPECT_EQ(companion().requestCount(), 1u);
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

TEST_F(RQ3CAACmdScriptCommandTest, ARunTheScriptLeftAliveIsEndedWhenItReturnsAndTheNextScriptRuns) {
  companion().on("UnlockSocketServerCommand").reply("unlocked");
  for (const char* script : {"CATScript/Refresh.CATScript", "CATScript/Insert.CATScript"})
    installScript(script);
  // The script begins its command's run with its own lock and returns without ending it.
  catmodel::registerScript("Refresh.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    beginRun(19);
    PROCManager::getInstance()->setLockIdentifier(4242);
    RQ3CAAToolsDesc::createInstance();
    return S_OK;
  });
  userStarts("Refresh");
  catloop::runFor(10);
  ASSERT_EQ(programsRun(), std::vector<std::string>{"Refresh.CATScript"});
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_EQ(RQ3CAAToolsDesc::getInstance(), nullptr);
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(companion().requests()[0].word, "UnlockSocketServerCommand");
  EXPECT_EQ(companion().requests()[0].param("process_id"), "4242");
  EXPECT_EQ(count(journalFiles(".syslog"),
                  "The script Refresh.CATScript ended without releasing its command run: the run is ended"),
            1);
  EXPECT_EQ(catmodel::screenLockCalls(), (std::vector<std::string>{"lock", "unlock"}));

  // The next script command runs its script; a run that a command object holds stays its holder's.
  int holder = 0;
  catmodel::registerScript("Insert.CATScript", [&](const catmodel::ScriptCall&, CATVariant&) {
    EXPECT_EQ(RQ3CAACmdBaseCommand::initHeld(&holder), S_OK);
    return S_OK;
  });
  userStarts("Insert");
  catloop::runFor(10);
  EXPECT_EQ(programsRun(), (std::vector<std::string>{"Refresh.CATScript", "Insert.CATScript"}));
  EXPECT_EQ(RQ3CAACmdBaseCommand::runHolder(), &holder);
  EXPECT_TRUE(shown().empty());
  RQ3CAACmdBaseCommand::releaseHeld(&holder, 1);
}

TEST_F(RQ3CAACmdScriptCommandTest, AScriptCommandArrivingWhileARunIsAliveIsRefusedAndTouchesNothing) {
  installScript("CATScript/Load.CATScript");
  beginRun(79);
  PROCManager* process = PROCManager::getInstance();
  ENVManager* environment = ENVManager::getInstance();
  process->setLockIdentifier(4242);
  SOCKManagerForProgressBar::getInstance();
  RQ3CAAToolsDesc::createInstance();
  mayLeave(kDescriptionReader);  // made for the run to keep; the teardown removes it

  // At its activation: no time-out is posted, and the user is told why.
  userStarts("Load");
  catloop::runUntilIdle();
  EXPECT_EQ(catcommand::activations(), std::vector<std::string>{"Load"});
  EXPECT_TRUE(cathost::pendingTimeOuts().empty());
  EXPECT_EQ(shown(), std::vector<std::string>{"Another command is still running."});
  // A time-out that fires while the run is alive (the run began after the activation) runs nothing.
  RQ3CAACmdBaseCommandCATScript::execute(nullptr, 1, new CATString("Refresh"));
  catloop::runFor(10);
  EXPECT_EQ(shown().size(), 2u);
  EXPECT_EQ(count(xmlJournal(), "Script command Load refused: another command is running"), 1);
  EXPECT_EQ(count(xmlJournal(), "Script command Refresh refused: another command is running"), 1);

  EXPECT_TRUE(programsRun().empty());
  EXPECT_TRUE(catmodel::screenLockCalls().empty());
  EXPECT_TRUE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_EQ(PROCManager::getInstance(), process);
  EXPECT_EQ(ENVManager::getInstance(), environment);
  EXPECT_EQ(process->getLockIdentifier(), 4242);
  EXPECT_TRUE(SOCKManagerForProgressBar::isInstantiated());
  EXPECT_NE(RQ3CAAToolsDesc::getInstance(), nullptr);

  // Once the run has ended, the same command runs its script.
  endRun();
  userStarts("Load");
  catloop::runFor(10);
  EXPECT_EQ(programsRun(), std::vector<std::string>{"Load.CATScript"});
}

}  // namespace
