// The mask of one product (every "ASMPRODUCT"): an integer kept in an
// extension feature of the product, stored in the document's applicative
// container "MSKContainer". Values combine 1 locked, 2 not configured, 4 dummy
// part and 8 catalog component; 0, a negative value or no extension mean no mask.
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_MSKIProductMask;

class MSKIProductMask : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Stores the value (0 like any other), creating the extension (and the
  // document's container) on first use; S_OK when the value changed (the
  // product's tree node is redrawn), S_FALSE when it was the value already.
  virtual HRESULT setMask(int value) = 0;
  // 0 and S_OK for a product without mask.
  virtual HRESULT getMask(int* value) = 0;
  // Removes the extension; S_OK when there was one (the node is redrawn), S_FALSE otherwise.
  virtual HRESULT removeAllMasks() = 0;
};
CATDeclareHandler(MSKIProductMask, CATBaseUnknown);
