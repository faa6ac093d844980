// The automation view of a document (answered by the document object itself).
#pragma once

#include "CATIABase.h"

extern const IID IID_CATIADocument;

class CATIADocument : public virtual CATIABase {
  CATDeclareInterface;

 public:
  // VARIANT_TRUE when the document has no unsaved change.
  virtual HRESULT get_Saved(CAT_VARIANT_BOOL& saved) = 0;
  // The storage name (full path, or the DLName form).
  virtual HRESULT get_FullName(CATBSTR& fullName) = 0;
  // Writes the document to its file (CATDocumentServices::Save).
  virtual HRESULT Save() = 0;
  // Writes the document to the path, which becomes its storage name
  // (CATDocumentServices::SaveAs with an empty format).
  virtual HRESULT SaveAs(const CATBSTR& fileName) = 0;
  // Closes the document without saving it: its windows go, and it leaves the
  // session unless a document that stays uses it (CATDocumentServices::Remove).
  // E_FAIL when it is not loaded or is locked.
  virtual HRESULT Close() = 0;
};
CATDeclareHandler(CATIADocument, CATBaseUnknown);
