// The customer entry points as a code extension of the host session: each
// operation runs a script of a fixed name from "<KLIXV5_DIR>/custom_CATScript"
// when the installation delivers it. Writes no trace and shows nothing.
//
// The library registers the extension with the host's dictionary from its
// registration function (RQ3CAAEntryPointsImplRegistration), which the host
// runs when it loads the library "RQ3CAAEntryPointsImpl":
//
//   CATRegisterLibrary("RQ3CAAEntryPointsImpl", RQ3CAAEntryPointsImplRegistration);
//   CATLoadRegisteredLibrary("RQ3CAAEntryPointsImpl");
//   RQ3ICAAEntryPoints_var hooks = CATBaseUnknown_var(GetPtrSession());
#pragma once

#include "RQ3ICAAEntryPoints.h"

class RQ3ECAAEntryPoints : public RQ3ICAAEntryPoints {
  CATDeclareClass;

 public:
  static const char* const _CteINSTALLATION_VARIABLE;       // "KLIXV5_DIR"
  static const char* const _CteSCRIPT_FOLDER;               // "/custom_CATScript"
  static const char* const _CteBEFORE_LOCAL_SAVE_SCRIPT;    // "EntryPointBeforeLocalSave.CATScript"
  static const char* const _CteBEFORE_LOCAL_SAVE_FUNCTION;  // "CATMain"
  static const char* const _CteCATIA_ORDER_SCRIPT;  // "EntryPointValuateCATIAOrderInstanceProperty.CATScript"
  static const char* const _CteCATIA_ORDER_FUNCTION;  // "valuateCATIAOrderInstanceProperty"

  RQ3ECAAEntryPoints();
  ~RQ3ECAAEntryPoints() override;

  HRESULT entryPointBeforeLocalSave(CATUnicodeString source, CATUnicodeString target) override;
  HRESULT entryPointValuateCATIAOrderInstanceProperty(const CATUnicodeString& value,
                                                      CATUnicodeString& order) override;

 private:
  RQ3ECAAEntryPoints(const RQ3ECAAEntryPoints&) = delete;
  RQ3ECAAEntryPoints& operator=(const RQ3ECAAEntryPoints&) = delete;
  // The script folder when the installation holds that script; E_FAIL otherwise.
  static HRESULT findScript(const char* scriptName, CATUnicodeString& folder);
};

// The host's creation function of the extension (the dictionary calls it).
CATBaseUnknown* CreateTIERQ3ICAAEntryPointsRQ3ECAAEntryPoints();
// Registers the extension for the late type "CATSession" (framework "External").
void RQ3CAAEntryPointsImplRegistration();
