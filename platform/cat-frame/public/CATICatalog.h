// The catalog a catalog browser shows (CATICatalogBrowser::GetCurrentCatalog).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICatalog;

class CATICatalog : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The catalog's storage name, as it was opened.
  virtual HRESULT GetCatalogPath(CATUnicodeString& path) = 0;
};
CATDeclareHandler(CATICatalog, CATBaseUnknown);
