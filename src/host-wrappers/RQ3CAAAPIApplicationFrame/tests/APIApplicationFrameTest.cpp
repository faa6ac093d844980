#include <gtest/gtest.h>

#include "APIApplicationFrame.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"

namespace {

class APIApplicationFrameTest : public rq3test::HostTest {};

TEST_F(APIApplicationFrameTest, ReleaseFromLevelInfoNeverAsksTheApplicationObject) {
  cathost::HostBuilder().levelInfo(5, 28, 2).systemConfiguration(5, 31, 0, "win_b64").build();
  CATUnicodeString release = "stale";
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), S_OK);
  EXPECT_EQ(release, "28");
  EXPECT_EQ(cathost::applicationObjectCalls(), 0);
}

TEST_F(APIApplicationFrameTest, ReleaseFallsBackToTheSystemConfiguration) {
  cathost::HostBuilder().withoutLevelInfo().systemConfiguration(5, 31, 0, "win_b64").build();
  CATUnicodeString release;
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), S_OK);
  EXPECT_EQ(release, "31");
}

TEST_F(APIApplicationFrameTest, NoReleaseAnywhereGivesAnEmptyTextAndFailure) {
  CATUnicodeString release = "stale";
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), E_FAIL);  // no host at all
  EXPECT_EQ(release, "");
  cathost::HostBuilder().withoutLevelInfo().withoutApplicationObject().build();
  release = "stale";
  EXPECT_EQ(APIApplicationFrame::getCATIARelease(release), E_FAIL);
  EXPECT_EQ(release, "");
}

TEST_F(APIApplicationFrameTest, BatchModeIsAnInvisibleApplication) {
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());  // no frame
  cathost::HostBuilder().build();
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());
  cathost::HostBuilder().visible(false).build();
  EXPECT_TRUE(APIApplicationFrame::isInBatchMode());
  cathost::HostBuilder().visible(false).withoutApplicationObject().build();
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());
  cathost::HostBuilder().visible(false).withoutFrame().build();
  EXPECT_FALSE(APIApplicationFrame::isInBatchMode());
}

}  // namespace
