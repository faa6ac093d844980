// The relation factory of a container (QueryInterface on the container): new
// parameter sets, members of the container, published by nobody yet.
#pragma once

#include "CATBaseUnknown.h"
#include "CATISpecObject.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeRelationFactory;

class CATICkeRelationFactory : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // The new set (CATICkeParameterSet, CATIParmPublisher); NULL_var for an empty
  // name or a container whose document has left the session. The document
  // becomes modified.
  virtual CATISpecObject_var CreateParameterSet(const CATUnicodeString& name) = 0;
};
CATDeclareHandler(CATICkeRelationFactory, CATBaseUnknown);
