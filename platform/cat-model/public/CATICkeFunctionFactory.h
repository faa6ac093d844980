// The host's knowledge function factory (CATCkeGlobalFunctions::GetFunctionFactory):
// where new parameters of a feature go.
#pragma once

#include "CATBaseUnknown.h"
#include "CATBoolean.h"
#include "CATIParmPublisher.h"

extern const IID IID_CATICkeFunctionFactory;

class CATICkeFunctionFactory : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  enum SetKind { Parameter = 1 };
  // The current parameter set of a publishing feature (the drawing, ...): the
  // first set it publishes; with create, a set "Parameters" made in its
  // container and published by it when it has none. NULL_var otherwise.
  virtual CATIParmPublisher_var GetCurrentSet(SetKind kind, const CATBaseUnknown_var& feature,
                                              CATBoolean create) = 0;
};
CATDeclareHandler(CATICkeFunctionFactory, CATBaseUnknown);
