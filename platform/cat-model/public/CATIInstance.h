// The values of the knowledge attributes an object offers (CATIAttributesDescription).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIValue;
extern const IID IID_CATIInstance;

// A value of an attribute.
class CATIValue : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The value as text, as a knowledge parameter of its type shows it
  // (CATICkeParm::Show: "true"/"false", "12.5mm", ...); E_FAIL for a value
  // without a text form (a feature, a list of features).
  virtual HRESULT AsString(CATUnicodeString& text) = 0;
};
CATDeclareHandler(CATIValue, CATBaseUnknown);

class CATIInstance : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The value of the attribute of that name (counted); null when the object
  // has no such attribute or the attribute has no value.
  virtual CATIValue* GetValue(const CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATIInstance, CATBaseUnknown);
