// The host's document environments by name.
#pragma once

#include "CATUnicodeString.h"

class CATIDocEnvironment;

class CATDocEnvManager {
 public:
  // "File" and "DLName" (not counted; they live as long as the program); null for another name.
  static CATIDocEnvironment* GetEnvironment(const CATUnicodeString& name);
};
