// The type of a knowledge parameter.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeType;

class CATICkeType : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // "String", "Boolean", "Integer", "Real", or a magnitude's name ("Length").
  virtual CATUnicodeString Name() const = 0;
  // TRUE for "Real" only: a magnitude is a real with a unit (it answers CATICkeMagnitude).
  virtual CATBoolean IsPlainReal() const = 0;
};
CATDeclareHandler(CATICkeType, CATBaseUnknown);
