// The identifier of a document, which may not be loaded: its storage kind, its
// storage name and its document type (CATOmbDocIdFinder.h makes them), and the
// environment it belongs to.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class CATIDocEnvironment;
extern const IID IID_CATIDocId;

class CATIDocId : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT GetIdentifier(CATUnicodeString& storageName) = 0;
  virtual HRESULT GetType(CATUnicodeString& type) = 0;
  virtual HRESULT GetStorage(CATUnicodeString& storage) = 0;
  // The document's environment (not counted); E_FAIL once the document left the session.
  virtual HRESULT GetDocEnvironment(CATIDocEnvironment*& environment) = 0;
};
CATDeclareHandler(CATIDocId, CATBaseUnknown);
