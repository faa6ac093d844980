// A parameter set: a feature (late type and type "ParameterSet") that
// publishes parameters (CATIParmPublisher) and lives in a container of its
// document. Its owner keeps it in an attribute ("_AttrForLiterals" for the sets
// a feature publishes) or finds it among the container's members.
#pragma once

#include "CATBaseUnknown.h"
#include "CATListValCATBaseUnknown_var.h"

extern const IID IID_CATICkeParameterSet;

class CATICkeParameterSet : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // A new list (the caller deletes it) of the parameters the set publishes
  // directly (CATICkeParm), in order; null once detached.
  virtual CATListValCATBaseUnknown_var* Parameters() = 0;
};
CATDeclareHandler(CATICkeParameterSet, CATBaseUnknown);
