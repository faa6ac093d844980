// The flexibility of a sub-assembly instance (its children move on their own).
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"

extern const IID IID_CATIBlockMovable;

class CATIBlockMovable : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATBoolean IsFlexible() = 0;
};
CATDeclareHandler(CATIBlockMovable, CATBaseUnknown);
