// The key of one attribute of a feature (CATISpecAttrAccess::GetAttrKey).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATISpecAttrKey;

class CATISpecAttrKey : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATUnicodeString GetName() = 0;
};
CATDeclareHandler(CATISpecAttrKey, CATBaseUnknown);
