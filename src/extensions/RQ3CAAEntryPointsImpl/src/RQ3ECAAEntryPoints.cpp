/*
 * Runs customer scripts from a folder of the installation on behalf of the host session. Both
 * operations first ask findScript() for the folder and return E_FAIL without running anything when
 * the script is not there. Otherwise they pack their texts into variants, execute the script's
 * function and clear the variants. They differ in how a failing script is reported: one passes the
 * failure on, the other hides it.
 */
#include "RQ3ECAAEntryPoints.h"

#include <cstdlib>

#include "CATDictionary.h"
#include "CATLib.h"
#include "CATScriptUtilities.h"

// A code extension carries no data of its own for the object it extends, so the class has static
// constants only. Keep per-session state out of it.
CATImplementClass(RQ3ECAAEntryPoints, CodeExtension, CATBaseUnknown, CATSession);

const char* const RQ3ECAAEntryPoints::_CteINSTALLATION_VARIABLE = "KLIXV5_DIR";
// Starts with the separator because it is appended directly to the variable's value.
const char* const RQ3ECAAEntryPoints::_CteSCRIPT_FOLDER = "/custom_CATScript";
const char* const RQ3ECAAEntryPoints::_CteBEFORE_LOCAL_SAVE_SCRIPT = "EntryPointBeforeLocalSave.CATScript";
const char* const RQ3ECAAEntryPoints::_CteBEFORE_LOCAL_SAVE_FUNCTION = "CATMain";
const char* const RQ3ECAAEntryPoints::_CteCATIA_ORDER_SCRIPT =
    "EntryPointValuateCATIAOrderInstanceProperty.CATScript";
const char* const RQ3ECAAEntryPoints::_CteCATIA_ORDER_FUNCTION = "valuateCATIAOrderInstanceProperty";

RQ3ECAAEntryPoints::RQ3ECAAEntryPoints() {}

RQ3ECAAEntryPoints::~RQ3ECAAEntryPoints() {}

HRESULT RQ3ECAAEntryPoints::findScript(const char* scriptName, CATUnicodeString& folder) {
  // Emptied first, so that a failed search never leaves an old folder with the caller.
  folder = CATUnicodeString();
  char* installation = nullptr;
  if (!CATLibSucceeded(CATGetEnvValue(_CteINSTALLATION_VARIABLE, &installation)) || !installation) {
    std::free(installation);
    return E_FAIL;
  }
  // The folder is the variable's value as it is, even when it ends with a separator.
  CATUnicodeString scripts(installation);
  std::free(installation);
  scripts.Append(_CteSCRIPT_FOLDER);
  // Only the existence of the file matters. The path found is freed and the folder returned, since
  // ExecuteScript takes the folder and the script name separately.
  char* found = CATFindPath(scriptName, scripts.CastToCharPtr());
  if (!found) return E_FAIL;
  std::free(found);
  folder = scripts;
  return S_OK;
}

HRESULT RQ3ECAAEntryPoints::entryPointBeforeLocalSave(CATUnicodeString source, CATUnicodeString target) {
  CATUnicodeString folder;
  if (FAILED(findScript(_CteBEFORE_LOCAL_SAVE_SCRIPT, folder))) return E_FAIL;

  // The script's function receives these by position: source first, then target.
  CATVariant arguments[2];
  CATScriptUtilities::BuildVariant(source, arguments[0]);
  CATScriptUtilities::BuildVariant(target, arguments[1]);
  CATVariant result;
  VariantInit(&result);
  // The script's own return value means nothing here.
  HRESULT rc =
      CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, _CteBEFORE_LOCAL_SAVE_SCRIPT,
                                        result, _CteBEFORE_LOCAL_SAVE_FUNCTION, arguments, 2, TRUE);
  // No return stands between the call and this point, so the variants are cleared after a failing
  // script too.
  VariantClear(&result);
  VariantClear(&arguments[0]);
  VariantClear(&arguments[1]);
  return rc;
}

HRESULT RQ3ECAAEntryPoints::entryPointValuateCATIAOrderInstanceProperty(const CATUnicodeString& value,
                                                                        CATUnicodeString& order) {
  CATUnicodeString folder;
  if (FAILED(findScript(_CteCATIA_ORDER_SCRIPT, folder))) return E_FAIL;

  CATVariant arguments[1];
  CATScriptUtilities::BuildVariant(value, arguments[0]);
  CATVariant result;
  VariantInit(&result);
  // The result starts out with the caller's order instead of being empty.
  CATScriptUtilities::BuildVariant(order, result);
  HRESULT rc =
      CATScriptUtilities::ExecuteScript(folder, catScriptLibraryTypeDirectory, _CteCATIA_ORDER_SCRIPT, result,
                                        _CteCATIA_ORDER_FUNCTION, arguments, 1, TRUE);
  // A failing script leaves the caller's order.
  if (SUCCEEDED(rc)) CATScriptUtilities::ConvertVariant(result, order);
  // Must come after the conversion above, which still reads the result.
  VariantClear(&result);
  VariantClear(&arguments[0]);
  // A failing script is reported as S_OK with the order unchanged, so E_FAIL from this operation
  // means that findScript() found no script.
  return SUCCEEDED(rc) ? rc : S_OK;
}

CATBaseUnknown* CreateTIERQ3ICAAEntryPointsRQ3ECAAEntryPoints() {
  return static_cast<RQ3ICAAEntryPoints*>(new RQ3ECAAEntryPoints);
}

void RQ3CAAEntryPointsImplRegistration() {
  // The class name must stay the same as in CATImplementClass, and the late type the same as the
  // one extended there.
  CATDictionaryAdd("CATSession", "RQ3ICAAEntryPoints", "RQ3ECAAEntryPoints",
                   &CreateTIERQ3ICAAEntryPointsRQ3ECAAEntryPoints);
}
