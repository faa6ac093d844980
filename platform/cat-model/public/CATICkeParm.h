// A knowledge parameter: user properties, parameters valued in feature
// attributes, electrical values. Valuation and access modes come with the
// knowledge parameters.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeInst.h"
#include "CATICkeType.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeParm;

class CATICkeParm : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The full name: a path with "\" separators whose last segment is the name.
  virtual CATUnicodeString Name() const = 0;
  // The value as the host displays it ("true"/"false" for a boolean, the
  // number and the current unit for a magnitude: "12.5mm"); empty when the
  // parameter has no value.
  virtual CATUnicodeString Show() const = 0;
  // The value (a magnitude's in its storage unit); NULL_var when the parameter has none.
  virtual CATICkeInst_var Value() const = 0;
  virtual CATICkeType_var Type() const = 0;
  // 1 when the parameter has a value.
  virtual int IsSet() const = 0;
};
CATDeclareHandler(CATICkeParm, CATBaseUnknown);
