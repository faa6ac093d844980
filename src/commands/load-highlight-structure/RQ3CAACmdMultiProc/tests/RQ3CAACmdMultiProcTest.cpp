// The multi-process chains as the scripting object runs them, against the
// stand-in companion: a chain whose step fails tells the status window to
// stop waiting; the highlight-parent chain shows the parents' states under
// the caller's process identifier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RQ3CAACmdMultiProc.h"
#include "RQ3PdmStatesTest.h"
#include "RQ3TestSupport.h"
#include "UTILLog.h"

namespace {

using Words = std::vector<std::string>;

class RQ3CAACmdMultiProcTest : public rq3test::PdmStatesTest {
 protected:
  void SetUp() override {
    PdmStatesTest::SetUp();
    buildAssembly();
    // The script's frame: the configuration of its command and the process log.
    companionHoldsTheLock();
    UTILLog::initLogFileName(tempFile("process.log").c_str());
  }
  void TearDown() override {
    UTILLog::closeLogFile();
    endRun();
    PdmStatesTest::TearDown();
  }
};

TEST_F(RQ3CAACmdMultiProcTest, ACheckOutChainWhoseHighlightFindsNothingLeavesCancelAndTellsTheCompanion) {
  ASSERT_EQ(load(51), S_OK);
  statusWindow("Top.CATProduct", {{"GONE-1", "Gone.CATPart"}});
  states().answer(companion::PdmStates::kStateDetails, {"", {}, nullptr});
  RQ3CAACmdMultiProcCheckOutSDMain chain;
  EXPECT_LT(chain.activate(4711), 0);
  // Neither the check-out nor the state details ran.
  EXPECT_EQ(words(), Words{"StateDetailsCommand"}) << systemLog();
  EXPECT_EQ(request("StateDetailsCommand").param("process_id"), "4711");
  EXPECT_EQ(results(), ":cancel\r\n");
  EXPECT_EQ(errorRecords(4903), 1) << systemLog();
}

TEST_F(RQ3CAACmdMultiProcTest, TheHighlightParentChainShowsTheParentsStatesUnderTheCallersIdentifier) {
  ASSERT_EQ(load(53), S_OK);
  statusWindow("Top.CATProduct", {{"BLT-7", "Bolt.CATPart"}});
  RQ3CAACmdMultiProcHighlightParentSDMain chain;
  EXPECT_GE(chain.activate(4712), 0) << systemLog();
  EXPECT_EQ(words(), Words{"StateDetailsCommand"}) << systemLog();
  EXPECT_EQ(request("StateDetailsCommand").param("process_id"), "4712");
  const Words sent = states().descriptions(companion::PdmStates::kStateDetails);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("Top.CATProduct"), std::string::npos) << sent[0];
  EXPECT_EQ(results(), ":ok\r\n");
}

}  // namespace
