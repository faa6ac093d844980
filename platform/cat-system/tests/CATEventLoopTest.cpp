/*
 * Checks an event loop that runs posted tasks, time-outs and delayed destructions on one thread,
 * while other threads may only post to it. Each test binds the loop to its own thread and resets
 * it afterwards, because the loop's state is shared between tests. Where exact times matter a
 * manual clock is used, which runFor moves on by the time asked for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CATBaseUnknown.h"
#include "CATEventLoop.h"

namespace {

class CATEventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { catloop::bindToCurrentThread(); }
  // Drops tasks still waiting, whose functions may point to this fixture, and leaves the manual
  // clock off for the next test.
  void TearDown() override { catloop::reset(); }
  std::vector<std::string> ran;
  // The time is taken when the task runs, not when it is made: 50 ms after start, "t50" is
  // recorded as "t50@50". Set start before running the loop if the recorded times matter.
  std::function<void()> note(const std::string& what) {
    return [this, what] { ran.push_back(what + "@" + std::to_string(catloop::now() - start)); };
  }
  int64_t start = 0;
};

TEST_F(CATEventLoopTest, ManualClockRunsTimeOutsAtTheirTimesAndPostsInArrivalOrder) {
  catloop::useManualClock(true);
  start = catloop::now();
  catloop::schedule(50, note("t50"));
  catloop::post(note("p1"));
  catloop::schedule(1, note("t1"));
  catloop::schedule(50, note("t50b"));  // same time: after the first, by arrival
  catloop::post(note("p2"));
  catloop::schedule(0, note("t0"));

  // Runs only what is due now and does not move the manual clock, so the time-outs at 1, 50 and 50
  // stay pending.
  EXPECT_EQ(catloop::runUntilIdle(), 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"p1@0", "p2@0", "t0@0"}));
  EXPECT_EQ(catloop::pending(), 3u);

  ran.clear();
  EXPECT_EQ(catloop::runFor(49), 1);  // the 50 ms ones are not due yet
  EXPECT_EQ(ran, (std::vector<std::string>{"t1@1"}));
  ran.clear();
  // 49 + 1 reaches exactly 50: a time-out is due at its time, not after it.
  EXPECT_EQ(catloop::runFor(1), 2);
  EXPECT_EQ(ran, (std::vector<std::string>{"t50@50", "t50b@50"}));
  EXPECT_EQ(catloop::now() - start, 50);
}

TEST_F(CATEventLoopTest, WorkAddedByATaskKeepsTheOrderOfTimes) {
  catloop::useManualClock(true);
  start = catloop::now();
  // A time-out that re-arms itself every 50 ms, as the information dialog's check does.
  std::function<void()> check;
  int checks = 0;
  // Captures by reference, so check and checks must outlive the runs. The fourth run re-arms
  // nothing, which ends the series at 200.
  check = [&] {
    ran.push_back("check@" + std::to_string(catloop::now() - start));
    if (++checks < 4) catloop::schedule(50, check);
  };
  catloop::schedule(50, check);
  catloop::schedule(120, note("once"));
  catloop::post([&] { catloop::post(note("nested")); });
  // Seven is two posts, four checks and "once", which falls at 120 between the checks at 100 and
  // 150.
  EXPECT_EQ(catloop::runFor(1000), 7);  // the posting task counts too
  EXPECT_EQ(ran, (std::vector<std::string>{"nested@0", "check@50", "check@100", "once@120", "check@150",
                                           "check@200"}));
  EXPECT_EQ(catloop::pending(), 0u);
}

TEST_F(CATEventLoopTest, CancelledTasksNeverRun) {
  catloop::useManualClock(true);
  catloop::TaskId a = catloop::schedule(10, note("a"));
  catloop::TaskId b = catloop::post(note("b"));
  EXPECT_TRUE(catloop::cancel(a));
  EXPECT_FALSE(catloop::cancel(a));
  catloop::runFor(20);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_FALSE(catloop::cancel(b));  // it ran
  EXPECT_FALSE(catloop::cancel(0));
}

TEST_F(CATEventLoopTest, AnotherThreadMayOnlyPost) {
  std::thread other([&] {
    EXPECT_FALSE(catloop::onLoopThread());
    EXPECT_EQ(catloop::runUntilIdle(), 0);  // refused: not the loop's thread
    catloop::post(note("from other thread"));
  });
  other.join();
  EXPECT_TRUE(catloop::onLoopThread());
  // The posted task runs here, on the loop's thread, so ran needs no lock.
  EXPECT_TRUE(catloop::runUntil([&] { return !ran.empty(); }, 5000));
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(CATEventLoopTest, RunUntilWaitsForPostsThatArriveLater) {
  std::atomic<bool> go{false};
  std::thread other([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < 3; ++i) catloop::post([this] { ran.push_back("post"); });
  });
  go = true;
  EXPECT_TRUE(catloop::runUntil([&] { return ran.size() == 3; }, 5000));
  other.join();
  // A condition that stays false ends the wait at the 20 ms limit.
  EXPECT_FALSE(catloop::runUntil([] { return false; }, 20));
}

struct Counted : CATBaseUnknown {
  static int destroyed;
  ~Counted() override { ++destroyed; }
};
int Counted::destroyed = 0;

TEST_F(CATEventLoopTest, DelayedDestructionHappensFromTheLoopOrAtReset) {
  Counted::destroyed = 0;
  // Hands over the reference from new; the test must not release it.
  catloop::destroyLater(new Counted);
  EXPECT_EQ(Counted::destroyed, 0);
  catloop::runUntilIdle();
  EXPECT_EQ(Counted::destroyed, 1);

  catloop::destroyLater(new Counted);
  catloop::schedule(1000, note("dropped"));
  // The waiting object is destroyed, but the time-out is dropped without running.
  catloop::reset();
  EXPECT_EQ(Counted::destroyed, 2);
  EXPECT_EQ(catloop::pending(), 0u);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(catloop::manualClock());
}

TEST_F(CATEventLoopTest, ATaskThatPostsItselfForeverIsCutOff) {
  std::function<void()> again;
  int runs = 0;
  again = [&] {
    ++runs;
    catloop::post(again);
  };
  catloop::post(again);
  // Each run leaves another task, so the queue never empties: the limit of 50 ends the call.
  EXPECT_EQ(catloop::runUntilIdle(50), 50);
  EXPECT_EQ(runs, 50);
}

TEST_F(CATEventLoopTest, RealClockRunForWaitsForTimeOuts) {
  start = catloop::now();
  catloop::schedule(20, note("t20"));
  EXPECT_EQ(catloop::runUntilIdle(), 0);
  EXPECT_EQ(catloop::runFor(100), 1);
  ASSERT_EQ(ran.size(), 1u);
  // runFor lasts its whole 100 ms, even though the only task was due at 20.
  EXPECT_GE(catloop::now() - start, 100);
}

}  // namespace
