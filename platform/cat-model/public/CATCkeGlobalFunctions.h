// Global services of the knowledge framework.
#pragma once

#include "CATIParmDictionary.h"

class CATCkeGlobalFunctions {
 public:
  // The host's knowledge dictionary (one for the process).
  static CATIParmDictionary_var GetParmDictionary();
};
