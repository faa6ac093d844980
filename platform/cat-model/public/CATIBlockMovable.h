// The flexibility of a sub-assembly instance (its children move on their own).
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"

extern const IID IID_CATIBlockMovable;

class CATIBlockMovable : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATBoolean IsFlexible() = 0;
  // The instance becomes rigid (its children move with it) or flexible; the
  // document of its father becomes modified. E_FAIL for a product that is no
  // instance.
  virtual HRESULT SetRigid() = 0;
  virtual HRESULT SetFlexible() = 0;
};
CATDeclareHandler(CATIBlockMovable, CATBaseUnknown);
