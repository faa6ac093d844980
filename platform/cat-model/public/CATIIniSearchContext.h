// Where a search looks (component "CATIniSearchContextComponent").
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATIIniSearchContext;

class CATIIniSearchContext : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The scope: the documents of the objects given (a CATDocument, or a
  // CATPathElement whose first element is a document's root). With neither, the
  // document of the current editor, else every document opened for itself.
  virtual HRESULT SetContext(CATBaseUnknown* scope, CATBaseUnknown* options) = 0;
};
CATDeclareHandler(CATIIniSearchContext, CATBaseUnknown);
