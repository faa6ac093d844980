// An extension feature (CATIOsmExtendable): it knows the feature it extends.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIOsmExtension;

class CATIOsmExtension : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The extended feature as the interface (counted). For a product instance it
  // is the instance as reached from the root of the document that holds it.
  // E_FAIL and null once that feature is gone.
  virtual HRESULT GetBaseObject(const IID& iid, void** base) = 0;
};
CATDeclareHandler(CATIOsmExtension, CATBaseUnknown);
