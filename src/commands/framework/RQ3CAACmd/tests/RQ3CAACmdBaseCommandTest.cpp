// The command bases: the start and end of a command run, and the host's
// command life of the one-operation, dialog and state commands.
#include <string>
#include <vector>

#include "CATApplicationFrame.h"
#include "CATCommandHeader.h"
#include "CATCommandStandIn.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CMDTestWorld.h"
#include "RQ3CAACmdBaseCommandCAA.h"
#include "RQ3CAACmdBaseCommandCATScript.h"
#include "RQ3CAACmdBaseDialogCommand.h"
#include "RQ3CAACmdBaseStateCommand.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAADebugOptions.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"

namespace {

std::vector<std::string> trace;

// What a command's work sees of its run.
struct Seen {
  int commandAtStart = -1;
  bool optionsWritten = false;
  bool openProductsWritten = false;
};
Seen seen;

// A worker that writes the two exchange files of the worker base.
class FileWorker : public RQ3CAACmdFactory {
 public:
  HRESULT run() {
    initiateProcess();
    writeCatiaOptionsFile();
    writeOpenCatProductsFile();
    return releaseProcess();
  }
};

class CMDTestCommand : public RQ3CAACmdBaseCommandCAA {
 public:
  CMDTestCommand() : RQ3CAACmdBaseCommandCAA(nullptr, "CMDTestCommand") {}
  HRESULT execute() override {
    trace.push_back("execute");
    seen.commandAtStart = PROCManager::getInstance()->get_command();
    PROCManager::getInstance()->setCommand(5);
    ENVManager::getInstance()->load(5, -2, 1);
    FileWorker().run();
    seen.optionsWritten = rq3test::fileExists(tempDir + "/catia_options.txt");
    seen.openProductsWritten = rq3test::fileExists(tempDir + "/OpenCatProducts");
    return failing ? E_FAIL : S_OK;
  }
  static std::string tempDir;
  static bool failing;
};
std::string CMDTestCommand::tempDir;
bool CMDTestCommand::failing = false;

CATBaseUnknown* fctCreateCMDTestCommand(void*) {
  auto* command = new CMDTestCommand;
  command->RequestStatusChange(CATCommandMsgRequestActivation);
  return command;
}

class CMDTestDialog : public RQ3CAACmdBaseDialogCommand {
 public:
  CMDTestDialog() : RQ3CAACmdBaseDialogCommand("CMDTestDialog", 0) {}
  ~CMDTestDialog() override { trace.push_back("dialog destroyed"); }
  void build() override {
    trace.push_back("build");
    RQ3CAACmdBaseDialogCommand::build();
  }
};

class CMDTestStateCommand : public RQ3CAACmdBaseStateCommand {
 public:
  CMDTestStateCommand() : RQ3CAACmdBaseStateCommand("CMDTestStateCommand", 0, CATCommandModeExclusive) {}
  ~CMDTestStateCommand() override {
    trace.push_back(ownsRun() ? "state command ends its run" : "state command without run");
    if (_done) _done->RequestDelayedDestruction();
  }
  void BuildGraph() override {
    trace.push_back("graph");
    _done = new CATDialogAgent("Done", 0x10, CATCommandModeUndefined);
    CATDialogState* waiting = GetInitialState("waiting");
    waiting->AddDialogAgent(_done);
    AddTransition(waiting, nullptr, IsOutputSetCondition(_done), nullptr);
  }
  void done() { _done->Accept(); }

 private:
  CATDialogAgent* _done = nullptr;
};

class RQ3CAACmdBaseCommandTest : public CMDTestWorld {
 protected:
  void SetUp() override {
    CMDTestWorld::SetUp();
    trace.clear();
    seen = Seen();
    CMDTestCommand::tempDir = install().tempDir();
    CMDTestCommand::failing = false;
    CATDictionaryAddCreation("CMDTestCommand", &fctCreateCMDTestCommand);
    _header = new CATCommandHeader("Mav2Test", "", "CMDTestCommand");
  }
  void TearDown() override {
    _header->Release();
    CATDictionaryRemoveClass("CMDTestCommand");
    CMDTestWorld::TearDown();
  }
  // The user starts the test command's header; the host runs it from the loop.
  void startFromHeader() {
    ASSERT_TRUE(catframe::userStarts("Mav2Test"));
    catloop::runUntilIdle();
  }

  CATCommandHeader* _header = nullptr;
};

TEST_F(RQ3CAACmdBaseCommandTest, ACommandFromItsHeaderRunsInitItsWorkAndRelease) {
  // A stale state of an earlier command: the run starts afresh anyway.
  PROCManager::getInstance()->setCommand(64);
  startFromHeader();
  EXPECT_EQ(trace, std::vector<std::string>{"execute"});
  EXPECT_EQ(seen.commandAtStart, 0);
  EXPECT_TRUE(seen.optionsWritten);
  EXPECT_TRUE(seen.openProductsWritten);

  // Released: the files are gone, the singletons and the companion client too, the command destroyed.
  EXPECT_FALSE(rq3test::fileExists(temp("catia_options.txt")));
  EXPECT_FALSE(rq3test::fileExists(temp("OpenCatProducts")));
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_FALSE(SOCKManager::instanceExists());
  EXPECT_TRUE(catcommand::activeCommands().empty());

  // A failing operation is released and destroyed all the same.
  CMDTestCommand::failing = true;
  startFromHeader();
  EXPECT_EQ(trace, (std::vector<std::string>{"execute", "execute"}));
  EXPECT_FALSE(rq3test::fileExists(temp("catia_options.txt")));
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_TRUE(catcommand::activeCommands().empty());
}

TEST_F(RQ3CAACmdBaseCommandTest, ReleaseKeepsTheExchangeFilesOnlyWhereTheRulesSay) {
  struct Case {
    const char* name;
    int command;
    bool debug;
    unsigned char keep;
    bool optionsKept;
    bool openProductsKept;
  };
  const Case cases[] = {
      {"plain save", 5, false, 0, false, false},
      {"debug mode", 5, true, 0, true, true},
      {"keep flag", 5, false, 1, true, true},
      {"load all documents in catalog", 100, false, 0, true, false},
      {"refresh document in catalog", 101, false, 0, true, false},
      {"CATIA options only", 87, false, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RQ3CAADebugOptions::setDebugSettingsValue(c.debug ? "DEBUG_MODE=true" : "DEBUG_MODE=false");
    beginRun(c.command);
    if (c.command == 87) PROCManager::getInstance()->setProcessCatiaOptionsFactory();
    rq3test::writeFile(temp("catia_options.txt"), "options");
    rq3test::writeFile(temp("OpenCatProducts"), "products");
    EXPECT_EQ(RQ3CAACmdBaseCommand::release(c.keep), S_OK);
    EXPECT_EQ(rq3test::fileExists(temp("catia_options.txt")), c.optionsKept);
    EXPECT_EQ(rq3test::fileExists(temp("OpenCatProducts")), c.openProductsKept);
    // The singletons go in every case.
    EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
    EXPECT_FALSE(SOCKManager::instanceExists());
    EXPECT_EQ(PROCManager::getInstance()->get_command(), 0);
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    JNLManager::getInstance()->close();
  }
}

TEST_F(RQ3CAACmdBaseCommandTest, ASecondRunIsRefusedAndTheRunningOneKeepsItsSingletons) {
  auto* save = new CMDTestStateCommand;
  catloop::runUntilIdle();
  ASSERT_EQ(load(5), S_OK);
  PROCManager* process = PROCManager::getInstance();
  ENVManager* environment = ENVManager::getInstance();
  process->setLockIdentifier(4242);
  EXPECT_EQ(RQ3CAACmdBaseCommand::init(), E_FAIL);

  // Only its holder ends a held run: not a plain release, nor a failed command's clean-up.
  SOCKManagerForProgressBar::getInstance();
  RQ3CAAToolsDesc::createInstance();
  mayLeave(kDescriptionReader);  // made for the run to keep; the teardown removes it
  EXPECT_EQ(RQ3CAACmdBaseCommand::release(0), S_OK);
  EXPECT_EQ(RQ3CAACmdBaseCommandCATScript::releaseOnFail(), S_OK);
  EXPECT_TRUE(SOCKManagerForProgressBar::isInstantiated());
  EXPECT_NE(RQ3CAAToolsDesc::getInstance(), nullptr);

  // A one-operation command runs nothing; a second state command and a dialog end at once.
  startFromHeader();
  auto* second = new CMDTestStateCommand;
  auto* dialog = new CMDTestDialog;
  dialog->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  EXPECT_EQ(trace, (std::vector<std::string>{"graph", "state command without run", "dialog destroyed"}));
  (void)second;
  EXPECT_EQ(PROCManager::getInstance(), process);
  EXPECT_EQ(ENVManager::getInstance(), environment);
  EXPECT_EQ(process->get_command(), 5);
  EXPECT_EQ(process->getLockIdentifier(), 4242);
  EXPECT_TRUE(RQ3CAACmdBaseCommand::isRunAlive());

  // The running command ends its own run; after it a new run begins.
  save->done();
  catloop::runUntilIdle();
  EXPECT_EQ(trace.back(), "state command ends its run");
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_EQ(RQ3CAACmdBaseCommand::release(0), S_OK);  // nothing to end
  startFromHeader();
  EXPECT_EQ(trace.back(), "execute");
}

TEST_F(RQ3CAACmdBaseCommandTest, TheHostsStopEndsAStateCommandAndItsRun) {
  new CMDTestStateCommand;
  catloop::runUntilIdle();
  EXPECT_TRUE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_TRUE(catcommand::stop());
  catloop::runUntilIdle();
  EXPECT_EQ(trace, (std::vector<std::string>{"graph", "state command ends its run"}));
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

TEST_F(RQ3CAACmdBaseCommandTest, ADialogShowsWhenActivatedAndReleasesOnceWhenDestroyed) {
  auto* dialog = new CMDTestDialog;
  EXPECT_EQ(dialog->GetFather(), CATApplicationFrame::GetFrame()->GetMainWindow());
  EXPECT_TRUE(dialog->isNotBuilt());
  dialog->RequestStatusChange(CATCommandMsgRequestActivation);
  catloop::runUntilIdle();
  EXPECT_EQ(trace, std::vector<std::string>{"build"});
  EXPECT_FALSE(dialog->isNotBuilt());
  EXPECT_EQ(dialog->GetVisibility(), static_cast<CATULong>(CATDlgShow));
  EXPECT_TRUE(RQ3CAACmdBaseCommand::isRunAlive());

  // Deactivation only hides it; its run goes on.
  dialog->Desactivate(nullptr, nullptr);
  EXPECT_EQ(dialog->GetVisibility(), static_cast<CATULong>(CATDlgHide));
  dialog->SetVisibility(CATDlgShow);

  // The user's stop cancels it: hidden first, destroyed later, the run released then.
  EXPECT_TRUE(catcommand::stop());
  EXPECT_EQ(dialog->GetVisibility(), static_cast<CATULong>(CATDlgHide));
  EXPECT_TRUE(RQ3CAACmdBaseCommand::isRunAlive());
  catloop::runUntilIdle();
  EXPECT_EQ(trace, (std::vector<std::string>{"build", "dialog destroyed"}));
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

}  // namespace
