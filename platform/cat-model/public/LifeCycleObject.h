// The deletion of an object of a document's data. Answered by applicative
// containers: removing one takes it, with every feature it still holds, out
// of its document (saved without it from then on); the document becomes
// modified. A handle a caller still counts answers failures afterwards.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_LifeCycleObject;

class LifeCycleObject : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // forCloseContext is accepted and not used.
  virtual void remove(int forCloseContext = 0) = 0;
};
CATDeclareHandler(LifeCycleObject, CATBaseUnknown);
