// The automation collection of the session's documents (the application's
// Documents).
#pragma once

#include "CATIACollection.h"

class CATIADocument;
extern const IID IID_CATIADocuments;

class CATIADocuments : public virtual CATIACollection {
  CATDeclareInterface;

 public:
  // A new document of the type ("Drawing", "Part", "Product") with no file yet
  // (CATDocumentServices::New): a drawing has no sheet. Counted; E_FAIL for
  // another type or without session.
  virtual HRESULT Add(const CATBSTR& type, CATIADocument*& document) = 0;
  // Opens the document file (a storage name) in a window of its own
  // (CATIIniInteractiveSession::Open), with the documents it uses; a document
  // that a window shows already is given as it is. Counted; E_FAIL and null
  // for a missing file, one that is no document, or without session.
  virtual HRESULT Open(const CATBSTR& fileName, CATIADocument*& document) = 0;
  // By 1-based number (VT_I2, VT_I4) or file name (VT_BSTR); counted.
  virtual HRESULT Item(const CATVariant& index, CATIADocument*& document) = 0;
};
CATDeclareHandler(CATIADocuments, CATBaseUnknown);

// The collection of the session's documents (counted), for the host's
// application object; null without session.
CATIADocuments* CATModelDocumentsCollection();
