// The parameter factory of a container (QueryInterface on the container): new
// parameters of the container's document, with a value, not published yet
// (CATIParmPublisher::Append publishes them). NULL_var for an empty name or a
// container whose document has left the session.
#pragma once

#include "CATBaseUnknown.h"
#include "CATCke.h"
#include "CATICkeParm.h"
#include "CATUnicodeString.h"

extern const IID IID_CATICkeParmFactory;

class CATICkeParmFactory : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual CATICkeParm_var CreateString(const CATUnicodeString& name, const CATUnicodeString& value) = 0;
  virtual CATICkeParm_var CreateInteger(const CATUnicodeString& name, int value) = 0;
  virtual CATICkeParm_var CreateBoolean(const CATUnicodeString& name, CATCke::Boolean value) = 0;
  // A dimensionless real.
  virtual CATICkeParm_var CreateReal(const CATUnicodeString& name, double value) = 0;
};
CATDeclareHandler(CATICkeParmFactory, CATBaseUnknown);
