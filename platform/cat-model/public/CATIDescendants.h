// The features below a part feature (its bodies, then the other features of
// the part's root container), in the host's order.
#pragma once

#include "CATBaseUnknown.h"
#include "CATISpecObject.h"

extern const IID IID_CATIDescendants;

class CATIDescendants : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Appends the direct children answering the interface (by name, "CATIMechanicalTool").
  virtual void GetDirectChildren(const char* interfaceName, CATListValCATISpecObject_var& children) = 0;
  // Appends every descendant answering the interface, depth first.
  virtual void GetAllChildren(const char* interfaceName, CATListValCATISpecObject_var& children) = 0;
};
CATDeclareHandler(CATIDescendants, CATBaseUnknown);
