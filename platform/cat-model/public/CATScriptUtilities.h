// Running scripts of the host (".CATScript" files), the screen lock, and the
// automation values they exchange. The stand-in runs no Visual Basic: a test
// registers what a script does under its file name (catmodel::registerScript,
// CATModelStandIn.h), and every call is recorded.
//
// The screen lock is one flag of the host (not counted): LockScreen sets it,
// UnlockScreen clears it; both succeed whatever the flag was.
#pragma once

#include "CATAutomationTypes.h"
#include "CATBoolean.h"
#include "CATUnicodeString.h"

enum CATScriptLibraryType {
  catScriptLibraryTypeDocument = 0,
  catScriptLibraryTypeDirectory = 1,  // the library is a folder holding the program file
  catScriptLibraryTypeVBAProject = 2
};

class CATScriptUtilities {
 public:
  // Runs function of the program file in the library with the arguments; result
  // receives what the function returns. E_FAIL when the library type is not a
  // folder or the program file is not in it; otherwise the registered script's
  // answer (S_OK and an empty result for a script nobody registered).
  static HRESULT ExecuteScript(const CATUnicodeString& library, CATScriptLibraryType libraryType,
                               const CATUnicodeString& program, CATVariant& result,
                               const CATUnicodeString& function = "CATMain", CATVariant* arguments = nullptr,
                               unsigned int argumentCount = 0, CATBoolean allowUI = TRUE);

  static HRESULT LockScreen();
  // refresh: whether the host redraws at once; kept for the records only.
  static HRESULT UnlockScreen(CATBoolean refresh = FALSE);
  static CATBoolean IsScreenLocked();

  // A VT_BSTR or VT_I4 variant (the caller clears it with VariantClear).
  static HRESULT BuildVariant(const CATUnicodeString& value, CATVariant& variant);
  static HRESULT BuildVariant(CATLONG value, CATVariant& variant);
  // E_FAIL when the variant does not hold that type.
  static HRESULT ConvertVariant(const CATVariant& variant, CATUnicodeString& value);
  static HRESULT ConvertVariant(const CATVariant& variant, CATLONG& value);
  // A new array of VT_VARIANT elements copied from values (SafeArrayDestroy frees it).
  static CATSafeArrayVariant* BuildSafeArrayVariant(const CATVariant* values, CATLONG count);
  // Copies the elements into values; with null values only count is given.
  static HRESULT ConvertSafeArrayVariant(const CATSafeArrayVariant* array, CATVariant* values,
                                         CATLONG& count);
};
