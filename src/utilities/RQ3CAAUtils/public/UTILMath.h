// The identifier text that differs from one second to the next.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILMath {
 public:
  // Seeds the runtime's random generator with the current time and writes that
  // time in seconds ("%ld") into `out`; returns 0.
  static HRESULT generateRandomNumber(CATUnicodeString& out);
};
