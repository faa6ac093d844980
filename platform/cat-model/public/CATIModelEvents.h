// The events of a model object: a notification dispatched on it reaches the
// views that show the object. The stand-in records each dispatch
// (catmodel::events("modify"): document the object's name, format the kind).
#pragma once

#include "CATBaseUnknown.h"

class CATNotification;

extern const IID IID_CATIModelEvents;

class CATIModelEvents : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual void Dispatch(CATNotification& notification) = 0;
};
CATDeclareHandler(CATIModelEvents, CATBaseUnknown);
