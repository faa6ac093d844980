// An object that belongs to a document and can be the target of a link.
#pragma once

#include "CATBaseUnknown.h"

class CATDocument;
extern const IID IID_CATILinkableObject;

class CATILinkableObject : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The document the object belongs to (the host's, not counted); null when the
  // object has left the session.
  virtual CATDocument* GetDocument() = 0;
};
CATDeclareHandler(CATILinkableObject, CATBaseUnknown);
