// Creation of a component by the host: a code extension of a late type that
// makes new objects of it (CATInstantiateComponent.h).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATICreateInstance;

class CATICreateInstance : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new object (a CATBaseUnknown*, counted for the caller).
  virtual HRESULT CreateInstance(void** object) = 0;
};
