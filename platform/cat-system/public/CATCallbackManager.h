// The host's callback manager: subscriptions to events by name, and their
// dispatch. The application's default manager (CATApplication::
// GetDefaultCallbackManager) carries the notifications that the add-in raises
// for itself.
//
// Dispatching is synchronous: every subscription of the event, in the order
// they were made, is called before DispatchCallbacks returns. A subscription
// made during a dispatch is not called by it; one removed during a dispatch is
// not called after its removal. Loop thread only.
#pragma once

#include <memory>
#include <vector>

#include "CATEventSubscriber.h"

class CATCallbackManager : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CATCallbackManager();
  ~CATCallbackManager() override;
  CATCallbackManager(const CATCallbackManager&) = delete;
  CATCallbackManager& operator=(const CATCallbackManager&) = delete;

  // Subscribes to the event (a notification's class name, or any event name):
  // the subscription's number, 0 when the subscriber, method or event is null.
  CATCallback AddCallback(CATEventSubscriber* subscriber, CATSubscriberMethod method, CATCallbackEvent event,
                          CATSubscriberData data = nullptr);
  CATCallback AddCallback(CATSubscriberFunction function, CATCallbackEvent event,
                          CATSubscriberData data = nullptr);

  // Ends a subscription of this manager; unknown numbers are ignored.
  void RemoveCallback(CATCallback callback);
  // Ends every subscription of the subscriber (of one event only, when given).
  void RemoveCallbacksOn(CATEventSubscriber* subscriber, CATCallbackEvent event = nullptr);

  // Calls the subscribers of every event the notification is a kind of (its
  // class name and those of its bases) with the notification and the
  // publisher. The notification stays the caller's. Returns how many were called.
  int DispatchCallbacks(CATNotification* notification, void* publisher);
  // Calls the subscribers of this event name only.
  int DispatchCallbacks(CATCallbackEvent event, CATNotification* notification, void* publisher);

  // The live subscriptions (of one event, when given).
  int GetCallbackCount(CATCallbackEvent event = nullptr) const;

  struct Subscription;

 private:
  std::vector<std::unique_ptr<Subscription>> _subscriptions;
  std::shared_ptr<bool> _alive;
  int dispatch(CATCallbackEvent event, const CATNotification* kindOf, CATNotification* notification,
               void* publisher);
};
