// A feature as the specification tree shows it: the texts that identify it
// and the features below it. Every feature answers it; the part feature's
// children are its bodies and the other features of the part's root
// container, any other feature's its components.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListValCATBaseUnknown_var.h"

extern const IID IID_CATINavigateObject;

class CATINavigateObject : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the texts that identify the object: its name.
  virtual CATListValCATUnicodeString* GetIdentificators() = 0;
  // A new list (the caller deletes it) of the children, in the tree's order; empty when none.
  virtual CATListValCATBaseUnknown_var* GetChildren() = 0;
};
CATDeclareHandler(CATINavigateObject, CATBaseUnknown);
