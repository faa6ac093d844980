// The space-analysis environment of a document: measuring a part's mass
// properties needs it initialised first (once per document is enough).
#pragma once

#include "CATBaseUnknown.h"

extern const IID IID_CATISpaEnvironment;

class CATISpaEnvironment : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // S_OK; a document that has left the session answers E_FAIL.
  virtual HRESULT Init() = 0;
};
CATDeclareHandler(CATISpaEnvironment, CATBaseUnknown);
