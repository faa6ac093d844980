// A physical magnitude (the type of a dimensioned parameter: "Length",
// "Angle", "Mass", "LinearMass"): values are stored in its storage unit and
// shown in its current unit.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeUnit.h"

extern const IID IID_CATICkeMagnitude;

class CATICkeMagnitude : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATICkeUnit_var StorageUnit() const = 0;
  virtual CATICkeUnit_var CurrentUnit() const = 0;
};
CATDeclareHandler(CATICkeMagnitude, CATBaseUnknown);
