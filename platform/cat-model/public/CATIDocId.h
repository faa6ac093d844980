// The identifier of a document: the environment it belongs to.
#pragma once

#include "CATBaseUnknown.h"

class CATIDocEnvironment;
extern const IID IID_CATIDocId;

class CATIDocId : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The document's environment (not counted); E_FAIL once the document left the session.
  virtual HRESULT GetDocEnvironment(CATIDocEnvironment*& environment) = 0;
};
CATDeclareHandler(CATIDocId, CATBaseUnknown);
