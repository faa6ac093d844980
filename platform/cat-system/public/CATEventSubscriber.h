// The root of the host's event subscribers: an object whose methods can be
// called back when an event is dispatched (CATCallbackManager.h). A subscriber
// that dies is taken out of every callback manager it subscribed to.
#pragma once

#include <cstdint>

#include "CATBaseUnknown.h"

class CATNotification;

// An event: its name. Notifications are dispatched as their class names.
typedef const char* CATCallbackEvent;
typedef void* CATSubscriberData;
// A subscription, as its manager numbers it; 0 is none.
typedef uintptr_t CATCallback;

class CATEventSubscriber : public CATBaseUnknown {
  CATDeclareClass;

 public:
  CATEventSubscriber();
  CATEventSubscriber(const CATEventSubscriber&);
  CATEventSubscriber& operator=(const CATEventSubscriber&);
  ~CATEventSubscriber() override;
};

// A method of a subscriber called back: the event, the publisher, the
// notification, the data given at subscription and the subscription. A
// subscriber class passes its own methods cast to this type:
//   (CATSubscriberMethod)&MyCommand::OnClosed
typedef void (CATEventSubscriber::*CATSubscriberMethod)(CATCallbackEvent event, void* publisher,
                                                        CATNotification* notification, CATSubscriberData data,
                                                        CATCallback callback);
// The same for a plain function.
typedef void (*CATSubscriberFunction)(CATCallbackEvent event, void* publisher, CATNotification* notification,
                                      CATSubscriberData data, CATCallback callback);
