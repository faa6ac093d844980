// A feature that can carry extensions: features of a catalog's startup,
// attached to it and stored in an applicative container of the document that
// holds it (for a product instance, the document of its father). An extension
// identifier is the startup's late type and the catalog's name, each between
// backquotes, joined by "@": "`MSKExtensionLT`@`MSKCatalog.CATfct`".
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIOsmExtendable;

class CATIOsmExtendable : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The extension of that identifier as the interface (counted); E_FAIL and
  // null when the feature has none.
  virtual HRESULT QueryExtension(const char* extensionId, const IID& iid, void** extension) = 0;
  // Adds the extension: a new feature of the startup in the container of the
  // document that holds an instance of that startup (CATOsmSUHandler). E_FAIL
  // when no container of the document has one or the identifier is malformed;
  // S_FALSE when the feature has that extension already.
  virtual HRESULT AddExtension(const char* extensionId) = 0;
  // S_OK when the extension was removed, S_FALSE when there was none.
  virtual HRESULT RemoveExtension(const char* extensionId) = 0;
};
CATDeclareHandler(CATIOsmExtendable, CATBaseUnknown);
