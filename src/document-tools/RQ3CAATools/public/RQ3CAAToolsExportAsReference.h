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

  // Tests the name after the last separator of the full file name; always 0.
  long isAnExportAsReference(CATUnicodeString fullFileName, unsigned char& isReference);
  // Whether an ancestor of the product (nearest first; not the product itself)
  // is one. With none found the result is that of the failed father query at
  // the root (E_FAIL): callers read `found`.
  long hasAnEAR(CATIProduct* product, unsigned char& found);

 private:
  long initClassVariables();

  CATUnicodeString _reference_prefix;
  CATUnicodeString _reference_path;  // kept, not used
};
