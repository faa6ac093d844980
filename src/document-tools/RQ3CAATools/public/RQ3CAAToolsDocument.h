// The host's lookup of a loaded document by its exact storage name, written in
// the DLName form when the name starts with a DLName folder.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;

class RQ3CAAToolsDocument {
 public:
  // A name "DLNAME\file" whose first folder is a DLName is looked up as the
  // DLName storage name (marker U+0001 U+0002 "\" in front); full paths,
  // network paths and names already marked are looked up as given. The host's
  // result and document.
  static HRESULT getDocumentInSession(const CATUnicodeString& name, CATDocument*& document);
  // The same through a pointer; E_INVALIDARG for a null one.
  static HRESULT getDocumentInSession(const CATUnicodeString& name, CATDocument** document);
};
