// A knowledge value (CATICkeParm::Value): a real in the storage unit of its
// magnitude, an integer, a boolean or a text.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeInst;

class CATICkeInst : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Conversions as the host makes them: a text that is no number gives 0.
  virtual double AsReal() const = 0;
  virtual int AsInteger() const = 0;
  virtual CATBoolean AsBoolean() const = 0;
  virtual CATUnicodeString AsString() const = 0;
};
CATDeclareHandler(CATICkeInst, CATBaseUnknown);
