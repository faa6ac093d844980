// Reader of the import spreadsheet's option file, named by the configuration
// value "Klix_import_spreadsheet_path": a menu block of numbered options
// ("<menu>", one line per option, option 1 first, "</menu>") that must come
// first, then the per-document blocks ("<doc>", the document's file name,
// ..., "<opts>", ..., "<main_body_only>", the value, "</main_body_only>").
#pragma once

#include <cstdio>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class TYPMapCATUnicodeStringPVoid;

class RQ3CAAToolsSpreadsheet {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAAToolsSpreadsheet::"

  // Menu option numbers (from 1).
  static const int _CteMENU_GEO_COMPUTE_OPTION_INDEX;  // 4: compute geometry data on import
  static const int _CteMENU_MAIN_BODY_OPTION_INDEX;    // 9: main body only, for parts without their own value
  static const int _CteMENU_MGTHIDESHOW_OPTION_INDEX;  // 10: Save Manager hide/show on import
  // The line of a "<main_body_only>" block that holds the value (from 1).
  static const int _CteOPTS_MAIN_BODY_INDEX;  // 1

  static const CATUnicodeString _CteBALISE_MENU_START;            // "<menu>"
  static const CATUnicodeString _CteBALISE_MENU_END;              // "</menu>"
  static const CATUnicodeString _CteBALISE_DOC_START;             // "<doc>"
  static const CATUnicodeString _CteBALISE_OPTS_START;            // "<opts>"
  static const CATUnicodeString _CteBALISE_OPTS_END;              // "</opts>"
  static const CATUnicodeString _CteBALISE_MAIN_BODY_ONLY_START;  // "<main_body_only>"
  static const CATUnicodeString _CteBALISE_MAIN_BODY_ONLY_END;    // "</main_body_only>"

  // `value` is emptied, then set to menu option `index`. 0, or E_FAIL with
  // error 501 (file cannot be opened), 9112 (no "<menu>" first), 9004 (menu not
  // closed) or 9101 (no such option).
  static HRESULT getOptionValueFromImportSprdSht(int index, CATUnicodeString& value);
  // The main-body-only option of every CATPart of the import, by the file name
  // written after its "<doc>" (the first block of a name counts): a new text
  // object ("CATUnicodeString", the caller deletes it), the menu default when
  // the part's block is empty. The map is cleared first; E_FAIL, nothing left
  // in it, when the file cannot be read or a block is not closed.
  static HRESULT getCATPartMainBodyOption(TYPMapCATUnicodeStringPVoid& mainBodyOptions);

 private:
  // The lines from the stream's position up to `closingTag` (not included);
  // E_FAIL and no lines when the file ends first.
  static HRESULT readBaliseInfos(FILE* stream, const CATUnicodeString& closingTag,
                                 CATListValCATUnicodeString& lines);
};
