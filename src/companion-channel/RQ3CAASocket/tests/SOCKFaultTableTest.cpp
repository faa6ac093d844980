// The companion client against a companion that misbehaves on the wire. A reply
// is whatever the first receive of at most 1024 bytes delivers, up to its first
// zero byte: there is no framing to wait for. Connecting and receiving block
// without a time-out of their own, so a companion that never answers holds the
// client until it goes away; each case here ends that wait itself (the
// companion stops) and bounds the whole call, so that no case can hang the run.
// The world's teardown checks that no descriptor and no start of the socket
// library is left behind.
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "SOCKTestWorld.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Longer than any case may take: a call still blocked then is a hang.
const milliseconds kBound(20000);
// How long the companion holds a client before it acts.
const milliseconds kHold(300);
const char kWord[] = "AskCATDebugOptions";

struct Outcome {
  std::string reply;
  bool connected = false;
  milliseconds blocked{0};
};

class SOCKFaultTableTest : public SOCKTestWorld {
 protected:
  // The debug-option request (answered, its reply used) on a thread of its own;
  // `later` runs kHold after the call began, while it still blocks.
  Outcome ask(const std::function<void()>& later = nullptr) {
    SOCKManager* s = client();
    const Clock::time_point start = Clock::now();
    std::future<std::string> call = std::async(std::launch::async, [s] {
      CATUnicodeString reply("left over");
      s->getDebugOptions(reply);
      return std::string(reply.CastToCharPtr());
    });
    if (later) {
      EXPECT_EQ(call.wait_for(kHold), std::future_status::timeout)
          << "the client did not wait for the companion";
      later();
    }
    if (call.wait_for(kBound) != std::future_status::ready) {
      ADD_FAILURE() << "the client still blocks after " << kBound.count() << " ms";
      companion().stop();
    }
    Outcome outcome;
    outcome.reply = call.get();
    outcome.blocked = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    outcome.connected = s->isCorvaneRunning();
    return outcome;
  }
  void stopCompanion() { companion().stop(); }
};

TEST_F(SOCKFaultTableTest, RepliesAreWhatTheFirstReceiveDelivers) {
  const std::string k1024(1024, 'k');
  const std::string options = "DEBUG_MODE=true CATIA_MEMORY_OUTPUT=true";
  const int hold = static_cast<int>(kHold.count());
  struct Case {
    const char* name;
    std::function<void(companion::Companion&)> script;
    std::string reply;
    milliseconds atLeast{0};  // the companion held the client this long
    milliseconds atMost = kBound;
  };
  const Case cases[] = {
      {"accepts, stays silent, then closes",
       [&](companion::Companion& c) { c.on(kWord).delay(hold).closeConnection(); }, "",
       kHold - milliseconds(50)},
      {"a partial reply, then the close",
       [](companion::Companion& c) { c.on(kWord).reply("DEBUG_MODE=tr").closeConnection(); },
       "DEBUG_MODE=tr"},
      // No framing: the client does not wait for what follows the first bytes (a second later).
      {"a reply in two segments",
       [&](companion::Companion& c) { c.on(kWord).reply(options).trickle(16, 1000); }, "DEBUG_MODE=true ",
       milliseconds(0), milliseconds(900)},
      {"one byte every 100 ms", [&](companion::Companion& c) { c.on(kWord).reply(options).trickle(1, 100); },
       "D", milliseconds(0), milliseconds(900)},
      {"1 MiB", [](companion::Companion& c) { c.on(kWord).filledReply(1 << 20, 'k'); }, k1024},
      {"100 MiB", [](companion::Companion& c) { c.on(kWord).filledReply(100 << 20, 'k').closeConnection(); },
       k1024},
      {"a zero byte ends it", [](companion::Companion& c) { c.on(kWord).reply(std::string("ab\0cd", 5)); },
       "ab"},
      {"binary bytes pass as the code page's characters",
       [](companion::Companion& c) { c.on(kWord).reply("\x01\x80\xE9\xFF%3D"); }, "\x01\x80\xE9\xFF="},
      {"a reset after the first byte", [](companion::Companion& c) { c.on(kWord).reply("x").reset(); }, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    companion().clearRules();
    c.script(companion());
    const Outcome outcome = ask();
    EXPECT_EQ(outcome.reply, c.reply);
    // Whatever was received, the client closed the connection.
    EXPECT_FALSE(outcome.connected);
    EXPECT_GE(outcome.blocked, c.atLeast);
    EXPECT_LE(outcome.blocked, c.atMost);
  }
}

TEST_F(SOCKFaultTableTest, ARefusedConnectionFailsAtOnceAndALaterRequestTriesAgain) {
  stopCompanion();
  const Outcome outcome = ask();
  EXPECT_EQ(outcome.reply, "");
  EXPECT_FALSE(outcome.connected);
  EXPECT_EQ(win::winsock::startups(), win::winsock::cleanups() + 1) << "only the client's own start is held";
  EXPECT_NE(log().find("client can't be connected"), std::string::npos);
  EXPECT_EQ(ask().reply, "");
}

TEST_F(SOCKFaultTableTest, AResetBeforeTheFirstByteDropsTheConnectionAndTheNextRequestConnectsAnew) {
  companion().on(kWord).reset();
  const Outcome outcome = ask();
  EXPECT_EQ(outcome.reply, "");
  EXPECT_FALSE(outcome.connected) << "the broken connection is dropped";
  EXPECT_NE(log().find("\t ... not answer received"), std::string::npos);
  // The next request reaches the companion on a connection of its own.
  companion().clearRules();
  companion().on(kWord).reply("DEBUG_MODE=true");
  EXPECT_EQ(ask().reply, "DEBUG_MODE=true");
  EXPECT_EQ(companion().connections().size(), 2u);
  // A one-way request after a reset is not lost either.
  companion().clearRules();
  companion().on(kWord).reset();
  ask();
  client()->updateQVCommand();
  ASSERT_TRUE(companion().waitForRequests(4));
  EXPECT_EQ(companion().requests().back().word, "RefreshQVHostedPageCommandQV");
}

TEST_F(SOCKFaultTableTest, ACompanionThatNeverAcceptsHoldsTheClientUntilItGoesAway) {
  // The connect completes in the listen queue and the request is sent; the
  // receive waits until the queued connection is reset with the companion.
  companion().pauseAccepting(true);
  const Outcome outcome = ask([&] { stopCompanion(); });
  EXPECT_GE(outcome.blocked, kHold);
  EXPECT_EQ(outcome.reply, "");
  EXPECT_FALSE(outcome.connected) << "the broken connection is dropped";
}

// The presence check never waits: a companion that does not accept is slow,
// not gone; one that stopped listening is gone.
TEST_F(SOCKFaultTableTest, ThePresenceCheckTellsAGoneCompanionFromASlowOneWithoutWaiting) {
  SOCKManager* s = client();
  EXPECT_FALSE(s->isServerGone());
  ASSERT_GT(companion().fillBacklog(), 0);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s->isServerGone()) << "a full listen queue is a busy companion";
  EXPECT_LT(Clock::now() - start, milliseconds(500)) << "no check waits";
  stopCompanion();
  bool gone = false;
  for (int i = 0; i < 50 && !gone; ++i) {
    gone = s->isServerGone();
    if (!gone) std::this_thread::sleep_for(milliseconds(20));
  }
  EXPECT_TRUE(gone);
  EXPECT_NE(log().find("the companion refuses connections: it is gone"), std::string::npos);
  EXPECT_FALSE(s->isCorvaneRunning()) << "the request connection was never touched";
}

TEST_F(SOCKFaultTableTest, AFullListenBacklogHoldsTheConnectUntilTheCompanionAnswersOrGoesAway) {
  companion().on(kWord).reply("DEBUG_MODE=true");
  ASSERT_GT(companion().fillBacklog(), 0);
  Outcome outcome = ask([&] { companion().pauseAccepting(false); });
  EXPECT_GE(outcome.blocked, kHold);
  EXPECT_EQ(outcome.reply, "DEBUG_MODE=true");
  EXPECT_FALSE(outcome.connected);

  ASSERT_GT(companion().fillBacklog(), 0);
  outcome = ask([&] { stopCompanion(); });
  EXPECT_GE(outcome.blocked, kHold);
  EXPECT_EQ(outcome.reply, "");
  EXPECT_FALSE(outcome.connected);
  EXPECT_NE(log().find("client can't be connected"), std::string::npos);
}

}  // namespace
