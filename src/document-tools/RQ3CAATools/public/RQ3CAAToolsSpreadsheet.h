// Reader of the import spreadsheet's option file, named by the configuration
// value "Klix_import_spreadsheet_path": a menu block of numbered options
// ("<menu>", one line per option, option 1 first, "</menu>") that must come
// first, then the per-document blocks.
#pragma once

#include <cstdio>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class RQ3CAAToolsSpreadsheet {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsSpreadsheet::"

  // Menu option numbers (from 1).
  static const int _CteMENU_GEO_COMPUTE_OPTION_INDEX;  // 4: compute geometry data on import
  static const int _CteMENU_MGTHIDESHOW_OPTION_INDEX;  // 10: Save Manager hide/show on import

  static const CATUnicodeString _CteBALISE_MENU_START;  // "<menu>"
  static const CATUnicodeString _CteBALISE_MENU_END;    // "</menu>"

  // `value` is emptied, then set to menu option `index`. 0, or E_FAIL with
  // error 501 (file cannot be opened), 9112 (no "<menu>" first), 9004 (menu not
  // closed) or 9101 (no such option).
  static HRESULT getOptionValueFromImportSprdSht(int index, CATUnicodeString& value);

 private:
  // The lines from the stream's position up to `closingTag` (not included);
  // E_FAIL and no lines when the file ends first.
  static HRESULT readBaliseInfos(FILE* stream, const CATUnicodeString& closingTag,
                                 CATListValCATUnicodeString& lines);
};
