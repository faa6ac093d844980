// A provider of contextual-menu entries: every provider of this interface in
// a document's provider list (CATIProviders.h) is asked, each time the frame
// builds the contextual menu of a product of the document, to add its entries.
#pragma once

#include "CATBaseUnknown.h"

class CATCmdContainer;

extern const IID IID_CATICtxMenuProvider;

class CATICtxMenuProvider : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // object: the object the menu is built for; menu: the menu being built (the
  // host's), to which the provider appends its entries. Returns 0.
  virtual HRESULT GetContextualMenu(CATBaseUnknown* object, CATCmdContainer* menu) = 0;
};
CATDeclareHandler(CATICtxMenuProvider, CATBaseUnknown);
