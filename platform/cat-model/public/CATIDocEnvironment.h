// A document environment: where the host finds and stores a document's file
// ("File": a path of the file system; "DLName": a logical folder name).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIDocEnvironment;

class CATIDocEnvironment : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT GetEnvName(CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATIDocEnvironment, CATBaseUnknown);
