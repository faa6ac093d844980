// A drawing format ("A3 ISO", "A4 JIS", "C ANSI", ...).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIDftFormat;

class CATIDftFormat : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT GetName(CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATIDftFormat, CATBaseUnknown);
