// A chapter of a catalog document: its descriptions in order. A chapter answers
// CATILinkableObject (the catalog document that holds it) and CATIAlias.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListOfValues.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICatalogChapter;

class CATICatalogChapter : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATUnicodeString GetChapterName() = 0;
  // A new list (the caller deletes it) of the descriptions (CATICatalogDescription),
  // in order; E_FAIL once the catalog has left the session.
  virtual HRESULT ListDescriptions(CATListValCATBaseUnknown_var*& descriptions) = 0;
};
CATDeclareHandler(CATICatalogChapter, CATBaseUnknown);
CATLISTV_DECLARE_VAR(CATICatalogChapter);
