// Environment values, "%NAME%" references in configured paths, the login name.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILEnvironment {
 public:
  // Expands the "%NAME%" references in place, a value's own references on a
  // later pass, collapsing doubled backslashes after each replacement. 0;
  // E_INVALIDARG (text emptied) for a text holding one of []<>|?"*&; E_FAIL for
  // an undefined variable (its name in `unresolved`, the text expanded so far).
  // An expansion that does not end (a variable whose value refers to itself,
  // directly or through others) stops with E_FAIL and that variable's name in
  // `unresolved`.
  static HRESULT interpretVarEnv(CATUnicodeString& text, CATUnicodeString& unresolved);
  // `out` is the path expanded by interpretVarEnv, empty when that fails.
  static HRESULT getDirPath(const CATUnicodeString& path, CATUnicodeString& out);
  // `out` is the variable's value expanded by interpretVarEnv; E_FAIL (empty
  // `out`) when it is not set or its expansion fails.
  static HRESULT getDirPathFromVarEnv(const CATUnicodeString& name, CATUnicodeString& out);
  // The operating-system login name; E_FAIL with an empty name when it cannot be read.
  static HRESULT getOSLoginName(CATUnicodeString& out);
  // The DEBUG_MODE switch.
  static bool isDebugModeEnable();
};
