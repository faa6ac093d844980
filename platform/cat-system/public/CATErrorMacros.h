// The host's error-catching block:
//
//   CATTry { ... }
//   CATCatch(CATError, error) { ...; Flush(error); }
//   CATCatchOthers { CATRethrow; }
//   CATEndTry;
//
// Errors travel as pointers to CATError (or a class derived from it).
#pragma once

#include "CATError.h"

#define CATTry try
#define CATCatch(ErrorClass, variable) catch (ErrorClass * variable)
#define CATCatchOthers catch (...)
#define CATRethrow throw
#define CATEndTry
#define CATThrow(error) throw(error)
