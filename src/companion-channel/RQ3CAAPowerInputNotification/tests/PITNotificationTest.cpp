/*
 * Checks the four save-window notifications as classes and as messages. Each test gets a fresh
 * host, whose application is both the publisher and the owner of the callback manager. The
 * delivery tests subscribe record() under class names, raise notifications and compare what was
 * stored in g_seen, which SetUp empties.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATApplication.h"
#include "CATCallbackManager.h"
#include "CATHostStandIn.h"
#include "PITNotifDCHInSaveManagerDone.h"
#include "PITNotifLockCatia.h"
#include "PITNotifNavigateInCatia.h"
#include "PITNotifSaveManagerClosed.h"
#include "RQ3HostTest.h"

namespace {

// What a subscriber saw: the event, the publisher, the notification's class and
// (for a closed save window) its result.
struct Seen {
  std::string event;
  void* publisher;
  std::string className;
  int result;
};
std::vector<Seen> g_seen;

void record(CATCallbackEvent event, void* publisher, CATNotification* notification, CATSubscriberData,
            CATCallback) {
  // -1 marks a notification without a result, distinct from the 0 and 1 a closed save window
  // carries.
  int result = -1;
  // The class is checked before the cast, since one callback serves all four classes.
  if (notification && notification->IsAKindOf(PITNotifSaveManagerClosed::ClassName()))
    result = static_cast<PITNotifSaveManagerClosed*>(notification)->getResult();
  g_seen.push_back(
      {event, publisher, notification ? notification->GetMetaObject()->GetClassName() : "", result});
}

class PITNotificationTest : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    // A global list, because the callback is a plain function; it would otherwise keep the entries
    // of the previous test.
    g_seen.clear();
    _app = cathost::HostBuilder().build();
  }
  void TearDown() override {
    // The host goes before the base is torn down, the reverse of SetUp. _app must not be used
    // after this.
    cathost::removeHost();
    rq3test::HostTest::TearDown();
  }

  // Raises the notification as the inbound channel does: on the application's
  // default callback manager, with the application as publisher.
  int raise(CATNotification* notification) {
    CATApplication* app = CATApplication::MainApplication();
    int called = app->GetDefaultCallbackManager()->DispatchCallbacks(notification, app);
    // Gives up the caller's reference, so pass only objects made with new and do not touch them
    // afterwards. The return value is the number of callbacks that were called.
    notification->Release();
    return called;
  }

  CATApplication* _app = nullptr;
};

TEST_F(PITNotificationTest, EachClassIsANotificationOfItsOwnName) {
  // These live on the stack and are only inspected; raise() would release them.
  PITNotifSaveManagerClosed closed;
  PITNotifLockCatia lock;
  PITNotifNavigateInCatia navigate;
  PITNotifDCHInSaveManagerDone done;
  const std::vector<std::pair<CATNotification*, std::string>> all = {{&closed, "PITNotifSaveManagerClosed"},
                                                                     {&lock, "PITNotifLockCatia"},
                                                                     {&navigate, "PITNotifNavigateInCatia"},
                                                                     {&done, "PITNotifDCHInSaveManagerDone"}};
  for (const auto& [notification, name] : all) {
    SCOPED_TRACE(name);
    EXPECT_EQ(notification->GetMetaObject()->GetClassName(), name);
    EXPECT_EQ(std::string(notification->IsA()), name);  // late type CATNull: the class name
    EXPECT_TRUE(notification->IsAKindOf(name.c_str()));
    EXPECT_TRUE(notification->IsAKindOf("CATNotification"));
    // The -1 that each constructor hands to CATNotification.
    EXPECT_EQ(notification->GetMode(), -1);
  }
  // Being a kind of CATNotification does not make one of these classes a kind of its sibling.
  EXPECT_FALSE(lock.IsAKindOf("PITNotifNavigateInCatia"));
  // The classes cannot be created through their meta-object function; a sender uses new.
  EXPECT_EQ(PITNotifLockCatia::CreateItself(), nullptr);
  EXPECT_EQ(PITNotifSaveManagerClosed::CreateItself(), nullptr);
  EXPECT_EQ(std::string(PITNotifDCHInSaveManagerDone::ClassName()), "PITNotifDCHInSaveManagerDone");
}

TEST_F(PITNotificationTest, SaveManagerClosedCarriesItsResult) {
  PITNotifSaveManagerClosed closed;
  EXPECT_EQ(closed.getResult(), 0);
  closed.setResult(1);
  EXPECT_EQ(closed.getResult(), 1);
}

TEST_F(PITNotificationTest, ReachOnlyTheSubscribersOfTheirClassThroughTheDefaultCallbackManager) {
  CATCallbackManager* manager = _app->GetDefaultCallbackManager();
  ASSERT_NE(manager, nullptr);
  // Four subscriptions with the same callback, one for each class name.
  for (const char* name : {"PITNotifSaveManagerClosed", "PITNotifLockCatia", "PITNotifNavigateInCatia",
                           "PITNotifDCHInSaveManagerDone"})
    ASSERT_NE(manager->AddCallback(&record, name), 0u);

  auto* cancelled = new PITNotifSaveManagerClosed;
  cancelled->setResult(1);
  // 1 and not 4: of the four subscriptions only the one for this class is called.
  EXPECT_EQ(raise(cancelled), 1);
  EXPECT_EQ(raise(new PITNotifSaveManagerClosed), 1);
  EXPECT_EQ(raise(new PITNotifLockCatia), 1);
  EXPECT_EQ(raise(new PITNotifNavigateInCatia), 1);
  EXPECT_EQ(raise(new PITNotifDCHInSaveManagerDone), 1);

  ASSERT_EQ(g_seen.size(), 5u);
  EXPECT_EQ(g_seen[0].event, "PITNotifSaveManagerClosed");
  EXPECT_EQ(g_seen[0].result, 1);
  // The second closed window is a new object with the default 0, not the 1 of the cancelled one
  // before it.
  EXPECT_EQ(g_seen[1].result, 0);
  EXPECT_EQ(g_seen[2].event, "PITNotifLockCatia");
  EXPECT_EQ(g_seen[2].className, "PITNotifLockCatia");
  EXPECT_EQ(g_seen[3].event, "PITNotifNavigateInCatia");
  EXPECT_EQ(g_seen[4].event, "PITNotifDCHInSaveManagerDone");
  for (const Seen& s : g_seen) EXPECT_EQ(s.publisher, static_cast<void*>(_app));
}

TEST_F(PITNotificationTest, ASubscriberOfOneClassMissesTheOthers) {
  CATCallbackManager* manager = _app->GetDefaultCallbackManager();
  manager->AddCallback(&record, PITNotifSaveManagerClosed::ClassName());
  // The only subscription is for the closed window, so nobody is called and nothing is recorded.
  EXPECT_EQ(raise(new PITNotifLockCatia), 0);
  EXPECT_EQ(raise(new PITNotifNavigateInCatia), 0);
  EXPECT_EQ(raise(new PITNotifDCHInSaveManagerDone), 0);
  EXPECT_TRUE(g_seen.empty());

  manager->AddCallback(&record, PITNotifLockCatia::ClassName());
  // Still 1 with two subscriptions on the manager, as the new one is for the lock alone.
  EXPECT_EQ(raise(new PITNotifSaveManagerClosed), 1);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].event, "PITNotifSaveManagerClosed");
}

}  // namespace
