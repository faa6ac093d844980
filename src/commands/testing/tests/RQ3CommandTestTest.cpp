// The command tests' world itself: a library installed from its table, the
// session and windows, a run begun and ended, and the failures it reports for
// what a test leaves behind.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDictionary.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATListOfCATFrmWindow.h"
#include "CATModelStandIn.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAACmdBaseCommandCAA.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CommandTest.h"
#include "VekSession.h"

namespace {

// A command whose one operation records the command identifier of its run.
class CommandTestProbe : public RQ3CAACmdBaseCommandCAA {
 public:
  CommandTestProbe(CATCommand* parent, const CATString& name) : RQ3CAACmdBaseCommandCAA(parent, name) {}
  HRESULT execute() override {
    // Both rows of the table use this class; the name tells which of them was started.
    runs.push_back(GetName().CastToCharPtr());
    return S_OK;
  }
  // Static because the host creates the command objects and the test never holds one. SetUp
  // empties it for each test.
  static std::vector<std::string> runs;
};
std::vector<std::string> CommandTestProbe::runs;

}  // namespace

// The first row brings a header identifier, the second an empty one, so makeHeaders gives no
// header for it.
#define CommandTestProbes_COMMANDS(X)                               \
  X(CommandTestProbe, CommandTestProbe, "Mav2CommandTestProbe", -1) \
  X(CommandTestProbe, CommandTestProbeNoHeader, "", -1)

// Expanded outside the unnamed namespaces; library() below hands the resulting table to the
// fixture.
RQ3CAACMD_DECLARE_LIBRARY(CommandTestProbes, CommandTestProbes_COMMANDS);
RQ3CAACMD_DEFINE_LIBRARY(CommandTestProbes, CommandTestProbes_COMMANDS)

namespace {

// The dictionary entry needs a creation function; the test only looks the entry up and expects no
// object from it.
CATBaseUnknown* noExtension() { return nullptr; }

class RQ3CommandTestTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &CommandTestProbesTable(); }
  void SetUp() override {
    CommandTest::SetUp();
    CommandTestProbe::runs.clear();
  }
  // The failures the world's check reports now.
  std::vector<std::string> checkFailures() {
    // The reporter catches failures only while it is in scope, so the check runs in an inner block
    // and the results are read after it. Without it, an expected failure would fail the calling
    // test itself.
    testing::TestPartResultArray results;
    {
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      checkModelLayerReleased();
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
    return out;
  }
  static int windows() { return CATFrmLayout::GetCurrentLayout()->GetWindowList().Size(); }
};

TEST_F(RQ3CommandTestTest, TheLibraryOfTheWorldIsInstalledWithItsHeaders) {
  EXPECT_TRUE(start("Mav2CommandTestProbe"));
  EXPECT_EQ(CommandTestProbe::runs, std::vector<std::string>{"CommandTestProbe"});
  // start() has run the loop until idle, so the command's run is already over.
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
  // A row without header is started through a header of the test's own.
  EXPECT_FALSE(start("Mav2CommandTestProbeNoHeader"));
  // The header names the library and the command from the table, while its own identifier is free
  // to choose.
  header("Mav2Other", "CommandTestProbes", "CommandTestProbeNoHeader");
  EXPECT_TRUE(start("Mav2Other"));
  EXPECT_EQ(CommandTestProbe::runs,
            (std::vector<std::string>{"CommandTestProbe", "CommandTestProbeNoHeader"}));
}

TEST_F(RQ3CommandTestTest, TheSessionItsWindowsAndARun) {
  session().product("Top.CATProduct").instance(session().part("Bracket.CATPart"), "Bracket.1");
  buildSession();
  ASSERT_NE(open("Top.CATProduct"), nullptr);
  ASSERT_NE(open("Bracket.CATPart"), nullptr);
  EXPECT_EQ(windows(), 2);
  closeWindows();
  EXPECT_EQ(windows(), 0);

  // PROCManager counts command 5 as a save, and the journal level comes from the preferences that
  // beginRun writes.
  beginRun(5);
  ASSERT_TRUE(RQ3CAACmdBaseCommand::isRunAlive());
  EXPECT_TRUE(PROCManager::getInstance()->isCommandSave());
  EXPECT_EQ(JNLManager::getInstance()->get_journal_level(), JNLManager::_CteLEVEL_YES);
  endRun();
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

TEST_F(RQ3CommandTestTest, ALockedRunTakesTheCompanionsLock) {
  // The answers must be ready first, since beginLockedRun sends the lock request during the load.
  answerBusyAndLock();
  beginLockedRun(5, 1700000002);
  // words() is the companion's own list with the busy checks still in it, so the lock is looked
  // for at the end.
  EXPECT_EQ(companion().words().back(), "LockSocketServerCommand");
  endRun();
}

TEST_F(RQ3CommandTestTest, WhatATestLeavesFailsItUnlessItMayLeaveIt) {
  // One kind of leftover: how to produce it, the bit that excuses it and the start of the expected
  // message. The lambdas capture nothing, so they fit a plain function pointer.
  struct Case {
    const char* what;
    void (*leave)();
    int leftover;
    const char* failure;
  };
  const Case cases[] = {
      {"a model session", [] { VekSession::getInstance(); }, kModelSession, "a model session is left"},
      {"the reader's tools", [] { RQ3CAAToolsDesc::createInstance(); }, kDescriptionReader,
       "the description reader's tools are left"},
      {"a run", [] { RQ3CAACmdBaseCommand::init(); }, kCommandRun, "a command run is still alive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.leave();
    const std::vector<std::string> failures = checkFailures();
    // Exactly one failure shows that the other two checks stayed quiet about this leftover.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(c.failure), std::string::npos) << failures[0];
    // The leftover is still there; only the permission changes, and the same check now passes.
    mayLeave(c.leftover);
    EXPECT_TRUE(checkFailures().empty());
    // Removes the leftover so that the next case starts from nothing and again counts one failure.
    tearDownModelLayer();
  }
  // The last round has cleared up as well, so all three are gone although leaving them is now
  // allowed.
  EXPECT_EQ(VekSession::_p_session_singleton, nullptr);
  EXPECT_EQ(RQ3CAAToolsDesc::_p_instance, nullptr);
  EXPECT_FALSE(RQ3CAACmdBaseCommand::isRunAlive());
}

TEST_F(RQ3CommandTestTest, TheDictionaryClassesOfTheTestGoAtItsEnd) {
  CATDictionaryAdd("CATSession", "CommandTestIProbe", "CommandTestEProbe", &noExtension);
  removeAtEnd("CommandTestEProbe");
  ASSERT_NE(CATDictionaryFind("CATSession", "CommandTestIProbe"), nullptr);
  // Called directly so that the removal can be seen inside the test; the call at the end finds the
  // list empty.
  tearDownModelLayer();
  EXPECT_EQ(CATDictionaryFind("CATSession", "CommandTestIProbe"), nullptr);
}

}  // namespace
