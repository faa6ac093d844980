// A container seen by the applications that keep features in it: the members
// each application (named by its client identifier, "MSK" for the masks) made
// from the startups of its catalogs. Answered by a document's root and
// applicative containers.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATUnicodeString.h"

extern const IID IID_CATIClientContainer;

class CATIClientContainer : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the members made for that client
  // that answer the interface, in the container's order; E_FAIL once the
  // container's document has left the session.
  virtual HRESULT ListMembers(const IID& iid, const CATUnicodeString& clientId,
                              CATListValCATBaseUnknown_var*& members) = 0;
};
CATDeclareHandler(CATIClientContainer, CATBaseUnknown);
