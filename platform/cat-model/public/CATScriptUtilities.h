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

class CATBaseDispatch;
class CATBaseUnknown;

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
  // A VT_DISPATCH variant of the automation object, holding a reference of
  // its own (VariantClear releases it); a null object gives a null dispatch.
  static HRESULT BuildVariant(CATBaseDispatch* object, CATVariant& variant);
  // E_FAIL when the variant does not hold that type.
  static HRESULT ConvertVariant(const CATVariant& variant, CATUnicodeString& value);
  static HRESULT ConvertVariant(const CATVariant& variant, CATLONG& value);
  // The object of a VT_DISPATCH or VT_UNKNOWN variant (counted: the caller
  // releases it); null for a null one or an empty variant; E_FAIL for another
  // type or an object of another runtime.
  static HRESULT ConvertVariant(const CATVariant& variant, CATBaseUnknown*& object);
  // A new array of VT_VARIANT elements copied from values (SafeArrayDestroy frees it).
  static CATSafeArrayVariant* BuildSafeArrayVariant(const CATVariant* values, CATLONG count);
  // The same holding the texts (VT_BSTR elements in the variants), in order.
  static CATSafeArrayVariant* BuildSafeArrayVariant(const CATUnicodeString* values, CATLONG count);
  // The same holding the objects (VT_DISPATCH), a null dispatch for a null one.
  static CATSafeArrayVariant* BuildSafeArrayVariant(CATBaseDispatch* const* objects, CATLONG count);
  // Copies the elements into values; with null values only count is given.
  static HRESULT ConvertSafeArrayVariant(const CATSafeArrayVariant* array, CATVariant* values,
                                         CATLONG& count);
  // The texts of the elements (VT_BSTR, or VT_VARIANT holding VT_BSTR or
  // nothing: an empty text); with null values only count is given. E_FAIL for
  // an element of another type.
  static HRESULT ConvertSafeArrayVariant(const CATSafeArrayVariant* array, CATUnicodeString* values,
                                         CATLONG& count);
};
