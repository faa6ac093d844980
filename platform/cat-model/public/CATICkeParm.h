// A knowledge parameter. Valuation, units and access modes come with the
// knowledge parameters.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeType.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeParm;

class CATICkeParm : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The full name: a path with "\" separators whose last segment is the name.
  virtual CATUnicodeString Name() const = 0;
  // The value as the host displays it ("true"/"false" for a boolean); empty
  // when the parameter has no value.
  virtual CATUnicodeString Show() const = 0;
  virtual CATICkeType_var Type() const = 0;
  // 1 when the parameter has a value.
  virtual int IsSet() const = 0;
};
CATDeclareHandler(CATICkeParm, CATBaseUnknown);
