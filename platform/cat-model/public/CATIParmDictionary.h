// The host's knowledge dictionary: the parameter types and the units. Types
// are the same objects as the types of parameters (CATICkeParm::Type), so a
// parameter's type compares equal (==) to the dictionary's type of its kind.
#pragma once

#include "CATBaseUnknown.h"
#include "CATICkeType.h"
#include "CATICkeUnit.h"
#include "CATUnicodeString.h"

class CATICkeMagnitude;
extern const IID IID_CATIParmDictionary;

class CATIParmDictionary : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATICkeType_var GetStringType() const = 0;
  virtual CATICkeType_var GetBooleanType() const = 0;
  virtual CATICkeType_var GetIntegerType() const = 0;
  virtual CATICkeType_var GetRealType() const = 0;
  // A magnitude by name ("Length"); its type answers CATICkeMagnitude. NULL_var when unknown.
  virtual CATICkeType_var FindMagnitude(const CATUnicodeString& name) const = 0;
  // A unit by symbol ("mm"); NULL_var when unknown.
  virtual CATICkeUnit_var FindUnit(const CATUnicodeString& symbol) const = 0;
  // The magnitude a unit belongs to; NULL_var for a null unit.
  virtual CATICkeType_var MagnitudeOf(const CATICkeUnit_var& unit) const = 0;
};
CATDeclareHandler(CATIParmDictionary, CATBaseUnknown);
