/*
 * Delivers named events and notifications to subscribed methods and plain functions. Each manager
 * holds its subscriptions in the order they were made, and both DispatchCallbacks overloads end in
 * dispatch. That first collects the ids that match, then finds each one again just before its
 * call, so a callback may add or remove subscriptions or delete the manager while the round is
 * running. A process-wide set of live managers lets a dying subscriber withdraw from those that
 * still exist.
 */
#include "CATCallbackManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "CATNotification.h"

// ---- CATNotification -------------------------------------------------------------------

CATImplementClass(CATNotification, Implementation, CATBaseUnknown, CATNull);

CATNotification::CATNotification(int mode) : _mode(mode) {}

CATNotification::~CATNotification() = default;

// ---- Subscribers and the managers they may be subscribed to ------------------------------

namespace {

std::set<CATCallbackManager*>& liveManagers() {
  // Allocated once and not freed, so managers and subscribers that end during static destruction
  // still find a valid set.
  static std::set<CATCallbackManager*>* s = new std::set<CATCallbackManager*>;
  return *s;
}

CATCallback nextCallback() {
  // The first id is 1, which leaves 0 free for AddCallback to report a refused subscription. The
  // counter is shared between managers.
  static CATCallback n = 0;
  return ++n;
}

}  // namespace

CATImplementClass(CATEventSubscriber, Implementation, CATBaseUnknown, CATNull);

CATEventSubscriber::CATEventSubscriber() = default;

// A copy starts without subscriptions: managers find a subscriber by its address, and the copy has
// a new one.
CATEventSubscriber::CATEventSubscriber(const CATEventSubscriber& other) : CATBaseUnknown(other) {}

CATEventSubscriber& CATEventSubscriber::operator=(const CATEventSubscriber& other) {
  CATBaseUnknown::operator=(other);
  return *this;
}

CATEventSubscriber::~CATEventSubscriber() {
  // Copy: removing may not change the set, but a manager may die in between.
  std::vector<CATCallbackManager*> managers(liveManagers().begin(), liveManagers().end());
  for (CATCallbackManager* m : managers)
    if (liveManagers().count(m)) m->RemoveCallbacksOn(this);
}

// ---- CATCallbackManager ------------------------------------------------------------------

struct CATCallbackManager::Subscription {
  CATCallback id = 0;
  // Either subscriber and method are set, or function alone; dispatch chooses the form of call by
  // whether function is null.
  CATEventSubscriber* subscriber = nullptr;
  CATSubscriberMethod method = nullptr;
  CATSubscriberFunction function = nullptr;
  // A copy of the text, so the subscription does not depend on how long the caller's string lives.
  std::string event;
  CATSubscriberData data = nullptr;
};

CATImplementClass(CATCallbackManager, Implementation, CATBaseUnknown, CATNull);

// Held through a shared pointer so that a dispatch in progress can still read the flag after the
// manager is gone.
CATCallbackManager::CATCallbackManager() : _alive(std::make_shared<bool>(true)) {
  liveManagers().insert(this);
}

CATCallbackManager::~CATCallbackManager() {
  *_alive = false;
  // A subscriber that dies after this no longer tries to reach the manager.
  liveManagers().erase(this);
}

CATCallback CATCallbackManager::AddCallback(CATEventSubscriber* subscriber, CATSubscriberMethod method,
                                            CATCallbackEvent event, CATSubscriberData data) {
  if (!subscriber || !method || !event) return 0;
  auto s = std::make_unique<Subscription>();
  s->id = nextCallback();
  s->subscriber = subscriber;
  s->method = method;
  s->event = event;
  s->data = data;
  // Appending matters: the order of this list is the order of the calls.
  _subscriptions.push_back(std::move(s));
  return _subscriptions.back()->id;
}

CATCallback CATCallbackManager::AddCallback(CATSubscriberFunction function, CATCallbackEvent event,
                                            CATSubscriberData data) {
  if (!function || !event) return 0;
  auto s = std::make_unique<Subscription>();
  s->id = nextCallback();
  s->function = function;
  s->event = event;
  s->data = data;
  _subscriptions.push_back(std::move(s));
  return _subscriptions.back()->id;
}

void CATCallbackManager::RemoveCallback(CATCallback callback) {
  _subscriptions.erase(
      std::remove_if(_subscriptions.begin(), _subscriptions.end(),
                     [&](const std::unique_ptr<Subscription>& s) { return s->id == callback; }),
      _subscriptions.end());
}

// A null event removes the subscriber's subscriptions to every event. The null check on the
// subscriber is needed because function subscriptions store a null subscriber and would match it.
void CATCallbackManager::RemoveCallbacksOn(CATEventSubscriber* subscriber, CATCallbackEvent event) {
  if (!subscriber) return;
  _subscriptions.erase(std::remove_if(_subscriptions.begin(), _subscriptions.end(),
                                      [&](const std::unique_ptr<Subscription>& s) {
                                        return s->subscriber == subscriber && (!event || s->event == event);
                                      }),
                       _subscriptions.end());
}

// Matches by class: a subscription is due when its event text names a class the notification is a
// kind of, so subscribing to a base class also catches derived ones.
int CATCallbackManager::DispatchCallbacks(CATNotification* notification, void* publisher) {
  if (!notification) return 0;
  return dispatch(nullptr, notification, notification, publisher);
}

// Matches by exact event text. The notification is only handed on, so it may be null here.
int CATCallbackManager::DispatchCallbacks(CATCallbackEvent event, CATNotification* notification,
                                          void* publisher) {
  if (!event) return 0;
  return dispatch(event, nullptr, notification, publisher);
}

int CATCallbackManager::dispatch(CATCallbackEvent event, const CATNotification* kindOf,
                                 CATNotification* notification, void* publisher) {
  // Ids, not iterators, because callbacks may change the list. If 3 and 5 are due and the callback
  // of 3 removes 5, the search for 5 fails and the result is 1. Subscriptions added during the
  // round wait for the next one.
  std::vector<CATCallback> due;
  for (const auto& s : _subscriptions) {
    bool match = kindOf ? kindOf->IsAKindOf(s->event.c_str()) != 0 : s->event == event;
    if (match) due.push_back(s->id);
  }
  std::shared_ptr<bool> alive = _alive;
  int called = 0;
  for (CATCallback id : due) {
    // Must come before the search, since the list dies with the manager.
    if (!*alive) break;
    auto it = std::find_if(_subscriptions.begin(), _subscriptions.end(),
                           [&](const std::unique_ptr<Subscription>& s) { return s->id == id; });
    if (it == _subscriptions.end()) continue;
    // Copies: the call may end this very subscription.
    const Subscription s = **it;
    ++called;
    if (s.function)
      s.function(s.event.c_str(), publisher, notification, s.data, s.id);
    else
      (s.subscriber->*s.method)(s.event.c_str(), publisher, notification, s.data, s.id);
  }
  return called;
}

// A null event counts all subscriptions.
int CATCallbackManager::GetCallbackCount(CATCallbackEvent event) const {
  if (!event) return static_cast<int>(_subscriptions.size());
  return static_cast<int>(
      std::count_if(_subscriptions.begin(), _subscriptions.end(),
                    [&](const std::unique_ptr<Subscription>& s) { return s->event == event; }));
}
