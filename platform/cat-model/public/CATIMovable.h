// The placement of a product.
#pragma once

#include "CATBaseUnknown.h"
#include "CATMathTransformation.h"

extern const IID IID_CATIMovable;

class CATIMovable : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The placement in the frame of the root the product was reached from (a
  // reference is at the identity).
  virtual HRESULT GetAbsPosition(CATMathTransformation& position) = 0;
  // The placement in the frame of a context: a product above this one on its
  // path, or a reference this product's path goes through. E_FAIL when the
  // context is not above it.
  virtual HRESULT GetPosition(CATMathTransformation& position, CATIMovable* context) = 0;
  // Places the instance in the frame of its father's reference (what
  // GetPosition gives with the father as context); the father's document
  // becomes modified. E_FAIL for a product that is no instance.
  virtual HRESULT SetPosition(const CATMathTransformation& position) = 0;
};
CATDeclareHandler(CATIMovable, CATBaseUnknown);
