// The automation collection of a product's children.
#pragma once

#include "CATIACollection.h"

class CATIAProduct;
extern const IID IID_CATIAProducts;

class CATIAProducts : public virtual CATIACollection {
  CATDeclareInterface;

 public:
  // By 1-based number (VT_I2, VT_I4) or by instance name (VT_BSTR); the product
  // is counted for the caller. E_FAIL and null when there is no such item.
  virtual HRESULT Item(const CATVariant& index, CATIAProduct*& product) = 0;
  // Opens each file (a SAFEARRAY of VT_VARIANT holding BSTRs, or of VT_BSTR) and
  // adds an instance of its root product at the end of the children, named
  // after its part number (".1", or the next free number). method: "All".
  virtual HRESULT AddComponentsFromFiles(const CATSafeArrayVariant& files, const CATBSTR& method) = 0;
};
CATDeclareHandler(CATIAProducts, CATBaseUnknown);
