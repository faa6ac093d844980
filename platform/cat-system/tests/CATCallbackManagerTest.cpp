/*
 * Checks how a callback manager routes events to subscribed methods and plain functions, and what
 * happens when subscriptions end before or during a dispatch. The notification classes form a
 * small hierarchy to match by class name, and the subscribers record the calls they get, so a test
 * can compare them with the number DispatchCallbacks returns. Each test builds its own manager;
 * the list filled by the plain function is shared, so the test using it clears it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATCallbackManager.h"
#include "CATNotification.h"

// Notifications as the system declares its own: base CATNotification, no late type.
class SaveClosed : public CATNotification {
  CATDeclareClass;

 public:
  SaveClosed() : CATNotification(-1) {}
  int result = 0;
};
CATImplementClass(SaveClosed, Implementation, CATNotification, CATNull);

class LockCatia : public CATNotification {
  CATDeclareClass;

 public:
  LockCatia() : CATNotification(-1) {}
};
CATImplementClass(LockCatia, Implementation, CATNotification, CATNull);

class SpecialLock : public LockCatia {
  CATDeclareClass;
};
// The base named here must match the C++ base: the first test relies on a SpecialLock counting as
// a LockCatia and as a CATNotification.
CATImplementClass(SpecialLock, Implementation, LockCatia, CATNull);

namespace {

// The event is kept as a string of its own, so a later comparison does not depend on the text
// passed during the dispatch. The pointers are kept for identity checks.
struct Seen {
  std::string event;
  void* publisher;
  CATNotification* notification;
  void* data;
  CATCallback callback;
};

class Subscriber : public CATEventSubscriber {
 public:
  std::vector<Seen> seen;
  CATCallbackManager* removeFrom = nullptr;  // ends its own subscription when called
  void OnEvent(CATCallbackEvent event, void* publisher, CATNotification* n, CATSubscriberData data,
               CATCallback cb) {
    // Recorded before the removal, so the call that ends the subscription still counts.
    seen.push_back({event, publisher, n, data, cb});
    if (removeFrom) removeFrom->RemoveCallback(cb);
  }
};

std::vector<std::string> calls;
void plainFunction(CATCallbackEvent event, void*, CATNotification*, CATSubscriberData data, CATCallback) {
  // Reads data as a C string, so a subscription of this function must pass terminated text, never
  // null: event "CATNotification" with "b" gives "CATNotification:b".
  calls.push_back(std::string(event) + ":" + static_cast<const char*>(data));
}

TEST(CATCallbackManagerTest, NotificationsReachTheSubscribersOfTheirClassOnly) {
  CATCallbackManager manager;
  Subscriber closed, lock;
  int publisher = 0;
  char data[] = "d";
  // The cast hides the method's own type, so the compiler no longer checks its parameters: OnEvent
  // must keep the signature the manager calls with.
  CATCallback c1 =
      manager.AddCallback(&closed, (CATSubscriberMethod)&Subscriber::OnEvent, SaveClosed::ClassName(), data);
  CATCallback c2 = manager.AddCallback(&lock, (CATSubscriberMethod)&Subscriber::OnEvent, "LockCatia");
  EXPECT_NE(c1, 0u);
  EXPECT_NE(c1, c2);

  SaveClosed n;
  n.result = 1;
  // The result counts the calls made: one, as lock subscribed to another class.
  EXPECT_EQ(manager.DispatchCallbacks(&n, &publisher), 1);
  ASSERT_EQ(closed.seen.size(), 1u);
  EXPECT_TRUE(lock.seen.empty());
  EXPECT_EQ(closed.seen[0].event, "SaveClosed");
  EXPECT_EQ(closed.seen[0].publisher, &publisher);
  EXPECT_EQ(closed.seen[0].notification, &n);
  EXPECT_EQ(closed.seen[0].data, data);
  EXPECT_EQ(closed.seen[0].callback, c1);

  // A subclass is a kind of its bases: it reaches their subscribers too.
  SpecialLock special;
  Subscriber any;
  manager.AddCallback(&any, (CATSubscriberMethod)&Subscriber::OnEvent, "CATNotification");
  // Two calls: lock through the base LockCatia, any through the root CATNotification. SaveClosed
  // is only a sibling, so closed keeps its one earlier call.
  EXPECT_EQ(manager.DispatchCallbacks(&special, nullptr), 2);
  EXPECT_EQ(lock.seen.size(), 1u);
  EXPECT_EQ(any.seen.size(), 1u);
  EXPECT_EQ(closed.seen.size(), 1u);
  EXPECT_EQ(manager.DispatchCallbacks(nullptr, nullptr), 0);
}

TEST(CATCallbackManagerTest, RemovedSubscriptionsAndDeadSubscribersAreNotCalled) {
  CATCallbackManager manager;
  LockCatia n;
  auto* subscriber = new Subscriber;
  CATCallback id = manager.AddCallback(subscriber, (CATSubscriberMethod)&Subscriber::OnEvent, "LockCatia");
  // The same subscriber gets a second, separate subscription, which must survive the removal of
  // the first: the total goes from 2 to 1.
  manager.AddCallback(subscriber, (CATSubscriberMethod)&Subscriber::OnEvent, "SaveClosed");
  EXPECT_EQ(manager.GetCallbackCount(), 2);
  manager.RemoveCallback(id);
  manager.RemoveCallback(id);  // unknown now: ignored
  EXPECT_EQ(manager.DispatchCallbacks(&n, nullptr), 0);
  EXPECT_EQ(manager.GetCallbackCount("SaveClosed"), 1);

  subscriber->Release();  // its subscriptions end with it
  EXPECT_EQ(manager.GetCallbackCount(), 0);
  SaveClosed closed;
  EXPECT_EQ(manager.DispatchCallbacks(&closed, nullptr), 0);
}

TEST(CATCallbackManagerTest, ADispatchCallsWhatWasSubscribedWhenItBegan) {
  CATCallbackManager manager;
  Subscriber once, second;
  once.removeFrom = &manager;  // removes itself when called
  manager.AddCallback(&once, (CATSubscriberMethod)&Subscriber::OnEvent, "LockCatia");
  CATCallback secondId = manager.AddCallback(&second, (CATSubscriberMethod)&Subscriber::OnEvent, "LockCatia");
  LockCatia n;
  // The first dispatch gives 2 although once removes itself midway, so the removal must not make
  // the walk miss second. The next one finds second alone.
  EXPECT_EQ(manager.DispatchCallbacks(&n, nullptr), 2);
  EXPECT_EQ(manager.DispatchCallbacks(&n, nullptr), 1);
  EXPECT_EQ(once.seen.size(), 1u);
  EXPECT_EQ(second.seen.size(), 2u);

  (void)secondId;
}

// Ends another subscription from inside a dispatch. Set manager before any event is sent, as On
// uses it unchecked.
struct Remover : CATEventSubscriber {
  CATCallbackManager* manager = nullptr;
  CATCallback victim = 0;
  void On(CATCallbackEvent, void*, CATNotification*, CATSubscriberData, CATCallback) {
    manager->RemoveCallback(victim);
  }
};

TEST(CATCallbackManagerTest, ASubscriptionEndedDuringADispatchIsSkipped) {
  CATCallbackManager manager;
  Remover remover;
  Subscriber victim;
  remover.manager = &manager;
  // Subscribed before its victim so that it is called first; the other way round the victim would
  // already have been called. The result below counts the remover's call alone.
  manager.AddCallback(&remover, (CATSubscriberMethod)&Remover::On, "LockCatia");
  remover.victim = manager.AddCallback(&victim, (CATSubscriberMethod)&Subscriber::OnEvent, "LockCatia");
  LockCatia n;
  EXPECT_EQ(manager.DispatchCallbacks(&n, nullptr), 1);
  EXPECT_TRUE(victim.seen.empty());
}

TEST(CATCallbackManagerTest, FunctionsAndNamedEvents) {
  CATCallbackManager manager;
  calls.clear();
  char a[] = "a", b[] = "b";
  manager.AddCallback(&plainFunction, "PITToolbarPITCreatedEvt", a);
  manager.AddCallback(&plainFunction, "CATNotification", b);
  // The cast gives the null a function type and so selects the overload for plain functions. A
  // refused subscription gets id 0.
  EXPECT_EQ(manager.AddCallback(static_cast<CATSubscriberFunction>(nullptr), "x"), 0u);
  EXPECT_EQ(manager.AddCallback(&plainFunction, nullptr), 0u);

  // A named event reaches its own subscribers only, whatever notification it carries.
  EXPECT_EQ(manager.DispatchCallbacks("PITToolbarPITCreatedEvt", nullptr, nullptr), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"PITToolbarPITCreatedEvt:a"}));
  LockCatia n;
  EXPECT_EQ(manager.DispatchCallbacks(&n, nullptr), 1);
  EXPECT_EQ(calls.back(), "CATNotification:b");
}

TEST(CATCallbackManagerTest, NotificationsCarryTheirClassAndMode) {
  SaveClosed n;
  EXPECT_STREQ(n.IsA(), "SaveClosed");
  EXPECT_TRUE(n.IsAKindOf("CATNotification"));
  EXPECT_FALSE(n.IsAKindOf("LockCatia"));
  EXPECT_EQ(n.GetMode(), -1);
  EXPECT_EQ(SaveClosed::MetaObject()->GetBase(), CATNotification::MetaObject());
  // The class makes no instance of itself, although SaveClosed has a default constructor.
  EXPECT_EQ(SaveClosed::CreateItself(), nullptr);
}

}  // namespace
