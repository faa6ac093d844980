// A unit of a physical magnitude ("mm", "m", "deg", "kg", "kg_m", ...).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATICkeMagnitude;
class CATICkeUnit;
extern const IID IID_CATICkeUnit;
CATDeclareHandler(CATICkeUnit, CATBaseUnknown);

class CATICkeUnit : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATUnicodeString Symbol() const = 0;
  // A value in this unit converted to the magnitude's storage unit, and back.
  virtual double Convert(double value) const = 0;
  virtual double Inverse(double storageValue) const = 0;
  // A value of the storage unit written in this unit, as the host shows it:
  // the number, then the symbol ("12.5mm").
  virtual CATUnicodeString Show(double storageValue) const = 0;
};
