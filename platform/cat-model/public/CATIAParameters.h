// The automation collection of knowledge parameters (a product's user properties).
#pragma once

#include "CATIACollection.h"

extern const IID IID_CATIAParameters;

class CATIAParameters : public virtual CATIACollection {
  CATDeclareInterface;

 public:
  // By 1-based number (VT_I2, VT_I4): the parameter itself (counted), which
  // answers CATICkeParm. E_FAIL and null when there is no such item.
  virtual HRESULT Item(const CATVariant& index, CATBaseUnknown*& parameter) = 0;
};
CATDeclareHandler(CATIAParameters, CATBaseUnknown);
