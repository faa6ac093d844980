// Global services of the knowledge framework.
#pragma once

#include "CATICkeFunctionFactory.h"
#include "CATIParmDictionary.h"

class CATCkeGlobalFunctions {
 public:
  // The host's knowledge dictionary (one for the process).
  static CATIParmDictionary_var GetParmDictionary();
  // The host's function factory (one for the process).
  static CATICkeFunctionFactory_var GetFunctionFactory();
};
