// The name the host shows for an object (sheets, views, features).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIAlias;

class CATIAlias : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATUnicodeString GetAlias() = 0;
  // Renames the object; the document becomes modified.
  virtual void SetAlias(const CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATIAlias, CATBaseUnknown);
