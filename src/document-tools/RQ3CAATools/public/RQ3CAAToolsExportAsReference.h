// Export-as-reference files: files whose name begins with the configured
// reference prefix (CATIA_reference_prefix). The prefix is read once, when the
// object is made; an empty prefix marks no file.
#pragma once

#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATIProduct;

class RQ3CAAToolsExportAsReference {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsExportAsReference::"

  RQ3CAAToolsExportAsReference();
  ~RQ3CAAToolsExportAsReference();

  // While one lives (they nest), the objects made take the prefix and the
  // reference folder the first of them read, with the same journal records:
  // nothing changes the configuration during a work-space build, and inside an
  // ENVManager::DirectoriesKept the folder getter answers a folder it found or
  // made alike. A folder that could not be made is read (and reported) anew by
  // every object.
  class SettingsKept {
   public:
    SettingsKept();
    ~SettingsKept();
    SettingsKept(const SettingsKept&) = delete;
    SettingsKept& operator=(const SettingsKept&) = delete;
  };

  // Tests the name after the last separator of the full file name; always 0.
  long isAnExportAsReference(CATUnicodeString fullFileName, unsigned char& isReference);
  // Whether an ancestor of the product (nearest first; not the product itself)
  // is one. With none found the result is that of the failed father query at
  // the root (E_FAIL): callers read `found`.
  long hasAnEAR(CATIProduct* product, unsigned char& found);

 private:
  long initClassVariables();

  static int _kept_scopes;

  CATUnicodeString _reference_prefix;
  CATUnicodeString _reference_path;  // kept, not used
};
