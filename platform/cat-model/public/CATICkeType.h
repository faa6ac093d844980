// The type of a knowledge parameter.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeType;

class CATICkeType : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // "String", "Boolean", "Integer", "Real", or a magnitude's name.
  virtual CATUnicodeString Name() const = 0;
};
CATDeclareHandler(CATICkeType, CATBaseUnknown);
