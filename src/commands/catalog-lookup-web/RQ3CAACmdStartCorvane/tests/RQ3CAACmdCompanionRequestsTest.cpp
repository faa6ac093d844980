// The ten commands that hand one piece of work to the companion, against the
// stand-in companion: each request with its parameters, and the lock taken
// and given back as each command's rule says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATEventLoop.h"
#include "RQ3CAACmdAboutIntegration.h"
#include "RQ3CAACmdCheckInQV.h"
#include "RQ3CAACmdCheckOutQV.h"
#include "RQ3CAACmdCreateCATPartDataset.h"
#include "RQ3CAACmdCreateCATProductDataset.h"
#include "RQ3CAACmdDisconnectGateway.h"
#include "RQ3CAACmdOpenKLIXLoader.h"
#include "RQ3CAACmdShowInCorvaneFromQV.h"
#include "RQ3CAACmdStartCorvane.h"
#include "RQ3CAACmdUserSettings.h"
#include "RQ3CommandTest.h"
#include "RQ3Installation.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// The library() hook names a single table, so SetUp adds the other nine and all ten commands run
// against one companion.
class RQ3CAACmdCompanionRequestsTest : public rq3test::CommandTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdStartCorvaneTable(); }
  // wasShown compares displayed text, so the messages that the tests look for need known wording
  // here. %1 is filled in when the message is shown.
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message("RQ3CAAIHMMessageDialog", "11102", "The process is stopped.")
        .message("RQ3CAAIHMMessageDialog", "11181", "The temporary directory named by %1 does not exist.");
  }
  void SetUp() override {
    CommandTest::SetUp();
    for (const RQ3CAACmdTable* table :
         {&RQ3CAACmdOpenKLIXLoaderTable(), &RQ3CAACmdUserSettingsTable(), &RQ3CAACmdAboutIntegrationTable(),
          &RQ3CAACmdDisconnectGatewayTable(), &RQ3CAACmdCreateCATPartDatasetTable(),
          &RQ3CAACmdCreateCATProductDatasetTable(), &RQ3CAACmdShowInCorvaneFromQVTable(),
          &RQ3CAACmdCheckInQVTable(), &RQ3CAACmdCheckOutQVTable()})
      useLibrary(*table);
    answerBusyAndLock();
  }

  // The user's header, or the class made by name as whoever starts a
  // headerless command does; the loop runs until the command has ended.
  void run(const std::string& header, CATCreationFunction create) {
    if (create) {
      ASSERT_NE(create(nullptr), nullptr);
      catloop::runUntilIdle();
    } else {
      ASSERT_TRUE(start(header));
    }
  }
};

TEST_F(RQ3CAACmdCompanionRequestsTest, EachCommandSendsItsRequestUnderItsLockRule) {
  // Only the two commands expected to unlock get a scripted answer here.
  companion().on("ShowClientEnvPanelCommand").reply("done");
  companion().on("AboutIntegrationCommand").reply("done");
  enum Lock { kLocked, kRunningReport, kNoLock };
  struct Case {
    const char* header;  // "" for a headerless command
    CATCreationFunction create;
    Lock lock;
    const char* word;
    std::vector<std::string> keys;  // the request's parameters, in order
    // Values that differ from run to run, such as the panel's position, are checked by key alone.
    Params values;                  // those of fixed value ("process_id" is the lock)
    // False means that the command's own request is the last one, with no unlock after it.
    bool unlocked;
  };
  const std::vector<std::string> panel = {"monitor", "position_x", "position_y", "width", "height"};
  const Case cases[] = {
      {"Mav2Corvane", nullptr, kLocked, "ShowClientEnvPanelCommand", panel, {}, true},
      {"Mav2OpenKLIXLoader", nullptr, kLocked, "DoDisplayLoaderAction", {"process_id"}, {}, false},
      {"Mav2UserSettings", nullptr, kLocked, "UserSettingsCommand", {"process_id"}, {}, false},
      {"Mav2AboutIntegration", nullptr, kLocked, "AboutIntegrationCommand", {"process_id"}, {}, true},
      {"Mav2DisconnectGateway",
       nullptr,
       kNoLock,
       "CloseKPRLessServer",
       {"CATIA_UUID"},
       {{"CATIA_UUID", "CATIA"}},
       false},
      {"",
       fctCreateRQ3CAACmdCreateCATPartDatasetMain,
       kLocked,
       "DoCreateCATPartDatasetAction",
       {"client", "process_id"},
       {{"client", "QV"}},
       false},
      {"",
       fctCreateRQ3CAACmdCreateCATProductDatasetMain,
       kLocked,
       "DoCreateCATProductDatasetAction",
       {"client", "process_id"},
       {{"client", "QV"}},
       false},
      {"",
       fctCreateRQ3CAACmdShowInCorvaneFromQVMain,
       kLocked,
       "ShowInCorvaneFromQV",
       {"process_id"},
       {},
       false},
      {"",
       fctCreateRQ3CAACmdCheckInQVMain,
       kRunningReport,
       "DoCheckInAction",
       {"client"},
       {{"client", "QV"}},
       false},
      {"",
       fctCreateRQ3CAACmdCheckOutQVMain,
       kRunningReport,
       "DoCheckOutAction",
       {"client"},
       {{"client", "QV"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Each case starts with an empty record, so the positions used below count from its own first
    // request.
    companion().clearRecord();
    run(c.header, c.create);
    // Mav2Corvane expects three words: lock, request, unlock. Mav2DisconnectGateway expects its
    // request alone, and the other commands with no unlock expect two.
    std::vector<std::string> expected;
    if (c.lock == kLocked) expected.push_back("LockSocketServerCommand");
    if (c.lock == kRunningReport) expected.push_back("CATIAIsRunningCommand");
    expected.push_back(c.word);
    if (c.unlocked) expected.push_back("UnlockSocketServerCommand");
    // Asserted, because the indexing below relies on at least this many requests being there.
    ASSERT_TRUE(waitForCompanionRequests(expected.size()));
    // Waiting for the expected number alone would miss a surplus request, such as an unlock that
    // should not be sent.
    catloop::runFor(20);  // nothing more comes
    EXPECT_EQ(companionWords(), expected);

    const std::vector<companion::Request> seen = companionRequests();
    // Without a lock or running report the request comes first; otherwise it follows that one
    // word.
    const companion::Request& request = seen[c.lock == kNoLock ? 0 : 1];
    std::vector<std::string> keys;
    for (const auto& p : request.params) keys.push_back(p.first);
    // Compares the order of the parameters as well as their names.
    EXPECT_EQ(keys, c.keys);
    for (const auto& p : c.values) EXPECT_EQ(request.param(p.first), p.second);
    // Only a lock request carries the identifier that the remaining checks compare with.
    if (c.lock != kLocked) continue;
    const std::string lock = seen[0].param("process_id");
    EXPECT_FALSE(lock.empty());
    // The panel's request takes the lock but has no process_id of its own, so this check applies
    // only where the key is present.
    if (request.hasParam("process_id")) {
      EXPECT_EQ(request.param("process_id"), lock);
    }
    if (c.unlocked) {
      // The unlock must name the same lock that was taken, or the companion would be asked to free
      // another one.
      EXPECT_EQ(seen.back().param("process_id"), lock);
    }
  }
}

// Without the ok line of the companion's answer the panel ends as a failure,
// told to the user; the lock is given back all the same.
TEST_F(RQ3CAACmdCompanionRequestsTest, APanelWithoutTheOkLineIsTold) {
  // The reply itself is still "done"; the failure lies only in the result file, so the test shows
  // that the file decides.
  companion().on("ShowClientEnvPanelCommand").file("results", ":failed\r\n").reply("done");
  run("Mav2Corvane", nullptr);
  // Three requests, because the unlock must follow even though the worker ended with E_FAIL.
  ASSERT_TRUE(waitForCompanionRequests(3));
  EXPECT_EQ(companionWords(),
            (std::vector<std::string>{"LockSocketServerCommand", "ShowClientEnvPanelCommand",
                                      "UnlockSocketServerCommand"}));
  EXPECT_TRUE(wasShown("The process is stopped."));
}

TEST_F(RQ3CAACmdCompanionRequestsTest, TheGatewayIsNotToldToStopWhenItDoesNotAnswer) {
  // Stopped before the command starts, so there is nothing to answer it. The user must not see a
  // message about that either.
  companion().stop();
  run("Mav2DisconnectGateway", nullptr);
  catloop::runFor(50);
  EXPECT_TRUE(companion().requests().empty());
  EXPECT_TRUE(shown().empty());
}

// The commands that look at the temporary directories first ask nothing of
// the companion without them.
TEST_F(RQ3CAACmdCompanionRequestsTest, WithoutTempTheyAskNothing) {
  // Removed after SetUp, so the environment is built normally and only the commands meet the
  // missing variable.
  env().unset("TEMP");
  run("Mav2Corvane", nullptr);
  run("Mav2OpenKLIXLoader", nullptr);
  // This command takes no lock, yet it must be held back by the missing directory as well.
  run("Mav2DisconnectGateway", nullptr);
  run("", fctCreateRQ3CAACmdShowInCorvaneFromQVMain);
  catloop::runFor(50);
  EXPECT_TRUE(companion().requests().empty());
  // The variable's name has taken the place of %1 in message 11181.
  EXPECT_TRUE(wasShown("The temporary directory named by TEMP does not exist."));
}

}  // namespace
