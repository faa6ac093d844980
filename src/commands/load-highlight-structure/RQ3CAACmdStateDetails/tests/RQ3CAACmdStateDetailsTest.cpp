// The state-details commands against the stand-in companion: the states of
// the selection shown, those of the status window's documents refreshed, the
// masks of the answer applied to the products, and an update that fails
// telling the companion so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATEventLoop.h"
#include "CATString.h"
#include "RQ3CAACmdStateDetails.h"
#include "RQ3PdmStatesTest.h"
#include "RQ3TestSupport.h"

namespace {

using Words = std::vector<std::string>;

class RQ3CAACmdStateDetailsTest : public rq3test::PdmStatesTest {
 protected:
  const RQ3CAACmdTable* library() const override { return &RQ3CAACmdStateDetailsTable(); }
  void prepareInstallation(rq3test::Installation& install) override {
    PdmStatesTest::prepareInstallation(install);
    install.message("RQ3CAAIHMMessageDialog", "11102", "The process is stopped.");
  }
  // The update as the companion starts it, with the header's text.
  void startUpdate(const char* argument) {
    companionHoldsTheLock();
    CATString text(argument);
    fctCreateRQ3CAACmdStateDetailsUpdate(argument ? &text : nullptr);
    catloop::runUntilIdle();
  }
  static bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
};

TEST_F(RQ3CAACmdStateDetailsTest, TheSelectionsStatesAreShownAndTheAnswersMasksApplied) {
  buildAssembly();
  select("Bracket.1");
  states().answer(companion::PdmStates::kStateDetails, {":ok\r\n", {{"Mask", "1"}}, nullptr});
  ASSERT_TRUE(start("Mav2DetailedStates"));

  EXPECT_EQ(words(), (Words{"LockSocketServerCommand", "StateDetailsCommand", "UnlockSocketServerCommand"}))
      << systemLog();
  // The display answers without process identifier, the session's files beside it.
  EXPECT_FALSE(request("StateDetailsCommand").hasParam("process_id"));
  EXPECT_TRUE(contains(rq3test::readFile(tempFile("CADFilesInSession.txt")), "Top.CATProduct"));
  const Words sent = states().descriptions(companion::PdmStates::kStateDetails);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(contains(sent[0], "Bracket.CATPart")) << sent[0];
  EXPECT_FALSE(contains(sent[0], "Bolt.CATPart")) << sent[0];
  EXPECT_TRUE(contains(sent[0], "<IsDocSelected>\r\n1\r\n")) << sent[0];
  // The answer's mask is on the selected product, not on the other one.
  EXPECT_EQ(maskOf(product("Bracket.1")), 1);
  EXPECT_NE(maskOf(product("Bolt.1")), 1);
}

TEST_F(RQ3CAACmdStateDetailsTest, TheStatusWindowsDocumentsAreRefreshedUnderTheRunsLock) {
  buildAssembly();
  statusWindow("Top.CATProduct", {{"BLT-7", "Bolt.CATPart"}});
  states().answer(companion::PdmStates::kStateDetails, {":ok\r\n", {{"Mask", "4"}}, nullptr});
  startUpdate(nullptr);

  // The companion holds the lock of its status window: the update takes none and
  // answers with the run's identifier.
  EXPECT_EQ(words(), Words{"StateDetailsCommand"}) << systemLog();
  EXPECT_NE(request("StateDetailsCommand").param("process_id"), "");
  const Words sent = states().descriptions(companion::PdmStates::kStateDetails);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(contains(sent[0], "Bolt.CATPart")) << sent[0];
  EXPECT_FALSE(contains(sent[0], "Bracket.CATPart")) << sent[0];
  EXPECT_EQ(maskOf(product("Bolt.1")), 4);
  EXPECT_EQ(results(), ":ok\r\n");
}

TEST_F(RQ3CAACmdStateDetailsTest, AFailedUpdateTellsTheStatusWindowToStopWaiting) {
  buildAssembly();
  // The status window's root document is not in session.
  statusWindow("Elsewhere.CATProduct", {{"BLT-7", "Bolt.CATPart"}});
  states().answer(companion::PdmStates::kStateDetails, {"", {}, nullptr});
  startUpdate(nullptr);
  EXPECT_EQ(words(), Words{"StateDetailsCommand"}) << systemLog();
  EXPECT_NE(request("StateDetailsCommand").param("process_id"), "");
  // Nothing was described: the companion finds the result file saying so.
  EXPECT_EQ(states().descriptions(companion::PdmStates::kStateDetails), Words{""});
  EXPECT_EQ(results(), ":cancel\r\n");
}

TEST_F(RQ3CAACmdStateDetailsTest, OnlyAnArgumentThatReadsAsOneAsksForTheDesignTables) {
  const struct {
    const char* argument;
    bool designTables;
  } cases[] = {{"1", true}, {" 1", true}, {"2", false}, {"x", false}, {"", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument ? c.argument : "(none)");
    CATString text(c.argument ? c.argument : "");
    RQ3CAACmdStateDetailsMain command(nullptr, "RQ3CAACmdStateDetailsUpdate", c.argument ? &text : nullptr);
    EXPECT_EQ(command.commandId(), 37);
    EXPECT_EQ(command.managesDesignTables(), c.designTables);
    EXPECT_EQ(RQ3CAACmdStateDetailsMain::_CteCLASS_NAME, "RQ3CAACmdStateDetailsUpdate::");
  }
  RQ3CAACmdStateDetailsMain display(nullptr, "RQ3CAACmdStateDetailsDisplay", nullptr);
  EXPECT_EQ(display.commandId(), 36);
  EXPECT_FALSE(display.managesDesignTables());
}

}  // namespace
