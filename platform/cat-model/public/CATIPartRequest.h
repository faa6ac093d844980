// The bodies of a part feature, by view context. The stand-in knows the 3D
// context "MfDefault3DView"; the main body is the part's first body.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIPartRequest;

class CATIPartRequest : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // E_FAIL (and NULL_var) for another context or a part without body.
  virtual HRESULT GetMainBody(const CATUnicodeString& viewContext, CATBaseUnknown_var& body) = 0;
  // Appends the bodies in the part's order; E_FAIL for another context.
  virtual HRESULT GetAllBodies(const CATUnicodeString& viewContext, CATListValCATBaseUnknown_var& bodies) = 0;
};
CATDeclareHandler(CATIPartRequest, CATBaseUnknown);
