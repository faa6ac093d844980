// The customer entry points: hooks through which an installation's own CATIA
// scripts (the folder "custom_CATScript" of KLIXV5_DIR) take part in the
// system's decisions. Asked of the host session (GetPtrSession), which answers
// through a code extension of the session.
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

extern const IID IID_RQ3ICAAEntryPoints;

class RQ3ICAAEntryPoints : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // Runs "EntryPointBeforeLocalSave.CATScript" (function "CATMain") with the
  // document's current file and the path it is about to be saved under. E_FAIL
  // when the hook is not installed (no KLIXV5_DIR or no such script); otherwise
  // the script execution's result (its return value is ignored).
  virtual HRESULT entryPointBeforeLocalSave(CATUnicodeString source, CATUnicodeString target) = 0;
  // Runs "EntryPointValuateCATIAOrderInstanceProperty.CATScript" (function
  // "valuateCATIAOrderInstanceProperty") with value; order enters as the
  // current CATIA order and receives the script's answer. E_FAIL when the hook
  // is not installed; a script that fails leaves order as it was (S_OK).
  virtual HRESULT entryPointValuateCATIAOrderInstanceProperty(const CATUnicodeString& value,
                                                              CATUnicodeString& order) = 0;
};
CATDeclareHandler(RQ3ICAAEntryPoints, CATBaseUnknown);
