// The knowledge name of an object: parameters, parameter and relation sets,
// design tables. A publisher's children that answer it are the named ones.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeNaming;

class CATICkeNaming : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The name the knowledge framework shows; E_FAIL (name empty) once the
  // object's document has left the session.
  virtual HRESULT GetKnowledgeName(CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATICkeNaming, CATBaseUnknown);
