/*
 * Checks that time-outs, posted work, raised notifications and delayed destructions reach their
 * receivers through the application's event loop, in order and on the loop's thread. The fixture
 * builds a host without a frame and switches the loop to a manual clock, so that due times can be
 * compared exactly with the start time. Time-out functions append to a shared list, which the
 * tests read after they have run the loop. The later tests subscribe to the application's default
 * callback manager and check that its subscriptions end with the host.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CATApplication.h"
#include "CATCallbackManager.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CATNotification.h"
#include "RQ3HostTest.h"

namespace {

struct Fired {
  CATCommand* client;
  int milliseconds;
  void* data;
  // The loop's time when the call ran; tests subtract start from it to get the delay.
  int64_t at;
};
std::vector<Fired> fired;

void onTimeOut(CATCommand* client, int milliseconds, void* data) {
  fired.push_back({client, milliseconds, data, catloop::now()});
}

class CATApplicationLoopTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fired.clear();
    app = cathost::HostBuilder().withoutFrame().build();
    // The clock is switched before start is read, as both must come from the same clock for the
    // differences to mean anything.
    catloop::useManualClock(true);
    start = catloop::now();
  }
  CATApplication* app = nullptr;
  int64_t start = 0;
  // Clients are only compared and handed back: two distinct addresses do.
  int clients[2] = {0, 0};
  CATCommand* const a = reinterpret_cast<CATCommand*>(&clients[0]);
  CATCommand* const b = reinterpret_cast<CATCommand*>(&clients[1]);
};

TEST_F(CATApplicationLoopTest, TimeOutsFireOnceFromTheLoopInTheirOrder) {
  char data[] = "name copy";
  app->AddTimeOut(50, a, data, &onTimeOut);
  app->AddTimeOut(1, b, nullptr, &onTimeOut);
  app->AddTimeOut(-1, a, nullptr, &onTimeOut);  // never fires: not added
  // A time-out without a function is not added either, so two of the four calls leave something
  // pending.
  app->AddTimeOut(5, a, nullptr, nullptr);
  ASSERT_EQ(cathost::pendingTimeOuts().size(), 2u);
  // The pending list keeps the order of adding: the 50 ms entry is first although the 1 ms one is
  // due earlier.
  EXPECT_EQ(cathost::pendingTimeOuts()[0].due - start, 50);
  EXPECT_TRUE(fired.empty());  // nothing runs before the loop does

  catloop::runFor(100);
  ASSERT_EQ(fired.size(), 2u);
  // Firing goes by due time, not by order of adding: b at 1, then a at 50.
  EXPECT_EQ(fired[0].client, b);
  EXPECT_EQ(fired[0].at - start, 1);
  EXPECT_EQ(fired[1].client, a);
  EXPECT_EQ(fired[1].milliseconds, 50);
  EXPECT_EQ(fired[1].data, data);
  EXPECT_EQ(fired[1].at - start, 50);
  EXPECT_TRUE(cathost::pendingTimeOuts().empty());
}

TEST_F(CATApplicationLoopTest, RemoveTimeOutDropsTheClientsTimeOutsOfThatDelay) {
  app->AddTimeOut(50, a, nullptr, &onTimeOut);
  app->AddTimeOut(50, a, nullptr, &onTimeOut);
  app->AddTimeOut(20, a, nullptr, &onTimeOut);
  app->AddTimeOut(50, b, nullptr, &onTimeOut);
  // One call drops both 50 ms time-outs of a. Client and delay must both match, so a's 20 ms and
  // b's 50 ms ones stay.
  app->RemoveTimeOut(50, a);
  app->RemoveTimeOut(70, b);  // no such time-out
  catloop::runFor(100);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].client, a);
  EXPECT_EQ(fired[0].milliseconds, 20);
  EXPECT_EQ(fired[1].client, b);
}

// Records the call first, then arms itself again while fewer than three calls are recorded: the
// first and second calls re-arm, the third does not. The record must come first for that count to
// hold.
void rearm(CATCommand* client, int milliseconds, void* data) {
  onTimeOut(client, milliseconds, data);
  if (fired.size() < 3) CATApplication::MainApplication()->AddTimeOut(50, client, data, &rearm);
}

TEST_F(CATApplicationLoopTest, ATimeOutMayArmItsSuccessor) {
  app->AddTimeOut(50, a, nullptr, &rearm);
  catloop::runFor(1000);
  ASSERT_EQ(fired.size(), 3u);
  // Each new delay counts from the call that armed it: 50, 100, 150.
  EXPECT_EQ(fired[2].at - start, 150);
}

TEST_F(CATApplicationLoopTest, OnlyTheLoopsThreadMayAddTimeOuts) {
  std::thread other([&] { app->AddTimeOut(1, a, nullptr, &onTimeOut); });
  // The join makes sure the call is over before the list is read, so an empty list means it was
  // refused and not merely late.
  other.join();
  EXPECT_TRUE(cathost::pendingTimeOuts().empty());
}

TEST_F(CATApplicationLoopTest, TheHostsEndDropsItsTimeOuts) {
  app->AddTimeOut(10, a, nullptr, &onTimeOut);
  cathost::removeHost();
  catloop::useManualClock(true);
  // The run goes well past the 10 ms at which the dropped time-out was due.
  catloop::runFor(100);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(catloop::pending(), 0u);
}

}  // namespace

class Closed : public CATNotification {
  CATDeclareClass;

 public:
  Closed() : CATNotification(-1) {}
};
CATImplementClass(Closed, Implementation, CATNotification, CATNull);

namespace {

struct Listener : CATEventSubscriber {
  std::vector<void*> publishers;
  void On(CATCallbackEvent, void* publisher, CATNotification*, CATSubscriberData, CATCallback) {
    publishers.push_back(publisher);
  }
};

TEST_F(CATApplicationLoopTest, TheDefaultCallbackManagerBelongsToTheApplication) {
  CATCallbackManager* manager = app->GetDefaultCallbackManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(app->GetDefaultCallbackManager(), manager);
  Listener listener;
  // The subscription names the notification's class, "Closed"; the dispatch below passes no event
  // name of its own.
  manager->AddCallback(&listener, (CATSubscriberMethod)&Listener::On, "Closed");

  // What another thread sends reaches the subscribers through the loop, as the inbound channel's does.
  std::thread other([] {
    catloop::post([] {
      Closed n;
      CATApplication* application = CATApplication::MainApplication();
      application->GetDefaultCallbackManager()->DispatchCallbacks(&n, application);
    });
  });
  other.join();
  // The post has been made by now, since the thread is joined, yet nothing is delivered until this
  // thread runs the loop.
  EXPECT_TRUE(listener.publishers.empty());
  EXPECT_TRUE(catloop::runUntil([&] { return !listener.publishers.empty(); }));
  EXPECT_EQ(listener.publishers[0], app);

  // A new host has a new manager: the old subscriptions are gone with the old one.
  CATApplication* next = cathost::HostBuilder().withoutFrame().build();
  Closed n;
  // Zero although the listener subscribed under this very name: that was with the first host's
  // manager.
  EXPECT_EQ(next->GetDefaultCallbackManager()->DispatchCallbacks(&n, next), 0);
}

TEST_F(CATApplicationLoopTest, RaisedNotificationsComeInOrderWithTimeOutsAndDestructions) {
  struct Order : CATEventSubscriber {
    std::vector<std::string> seen;
    void On(CATCallbackEvent, void*, CATNotification*, CATSubscriberData, CATCallback) {
      seen.push_back("closed");
    }
  };
  // The lambdas below must convert to plain function pointers and so cannot capture; they reach
  // the local listener through this static pointer, set before the loop can call them.
  static Order* order;
  Order listener;
  order = &listener;
  app->GetDefaultCallbackManager()->AddCallback(&listener, (CATSubscriberMethod)&Order::On, "Closed");
  // A delay of 0 still waits for the loop, as the empty list checked below shows.
  app->AddTimeOut(0, a, nullptr, [](CATCommand*, int, void*) { order->seen.push_back("time-out"); });
  cathost::raiseNotification(new Closed);
  auto* doomed = new CATCommand(nullptr, "doomed");
  doomed->GetCallbackManager()->AddCallback([](CATCallbackEvent, void*, CATNotification*, CATSubscriberData,
                                               CATCallback) { order->seen.push_back("destroyed"); },
                                            CATCommand::Delete());
  doomed->RequestDelayedDestruction();
  cathost::raiseNotification(new Closed);
  EXPECT_TRUE(listener.seen.empty());
  catloop::runUntilIdle();
  // The four arrive in the order they were asked for; the destruction keeps its place between the
  // two notifications.
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"time-out", "closed", "destroyed", "closed"}));

  // A raised notification the loop never delivers is still let go (the sanitizer build sees a leak
  // otherwise).
  cathost::raiseNotification(new Closed);
}

}  // namespace
