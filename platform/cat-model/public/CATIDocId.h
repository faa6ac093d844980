// The identifier of a document that may not be loaded: its storage kind, its
// storage name and its document type (CATOmbDocIdFinder.h makes them).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIDocId;

class CATIDocId : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT GetIdentifier(CATUnicodeString& storageName) = 0;
  virtual HRESULT GetType(CATUnicodeString& type) = 0;
  virtual HRESULT GetStorage(CATUnicodeString& storage) = 0;
};
CATDeclareHandler(CATIDocId, CATBaseUnknown);
