// A document's list of providers: objects that take part, through the
// interface they were added under, in what the host does with the document's
// objects (contextual-menu providers, CATICtxMenuProvider, among them). Every
// document answers it; the list lives as long as the document.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

extern const IID IID_CATIProviders;

class CATIProviders : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Adds the provider under the interface (the list takes its own reference);
  // E_FAIL for a null provider or one that does not answer the interface.
  virtual HRESULT AddProvider(const IID& iid, CATBaseUnknown* provider) = 0;
  // The providers added under the interface, in order (a new list for the
  // caller; empty: S_FALSE).
  virtual HRESULT ListProviders(const IID& iid, CATListValCATBaseUnknown_var** providers) = 0;
};
CATDeclareHandler(CATIProviders, CATBaseUnknown);
