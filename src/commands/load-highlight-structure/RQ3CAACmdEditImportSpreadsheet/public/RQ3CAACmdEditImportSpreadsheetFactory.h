// The worker of the import-spreadsheet editing command. The import spreadsheet
// (configuration key Klix_import_spreadsheet_path) is a text file whose first
// line is exactly "<menu>" and which holds one line per file name it knows;
// the import data file (Klix_import_data_path) names one file per line, with
// or without its folder. Every file of the data file must be known to the
// spreadsheet, by its name alone, before the companion is asked to open its
// spreadsheet editor ("SprdshtEditorCommand"). What stops the check is told
// to the user in the error list 11218 (11190 not configured for it, 11191 no
// spreadsheet, 11192 not a "<menu>" spreadsheet, 11193 no data file, 11194
// and the missing names, each followed by a blank) and journalled.
#pragma once

#include <cstdio>

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdEditImportSpreadsheetFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdEditImportSpreadsheetFactory::"

  RQ3CAACmdEditImportSpreadsheetFactory();
  // A fresh worker: nothing is copied.
  RQ3CAACmdEditImportSpreadsheetFactory(const RQ3CAACmdEditImportSpreadsheetFactory& other);
  // Changes nothing.
  RQ3CAACmdEditImportSpreadsheetFactory& operator=(const RQ3CAACmdEditImportSpreadsheetFactory& other);
  ~RQ3CAACmdEditImportSpreadsheetFactory();

  // Nothing to set up; 0.
  static HRESULT initClassVariables();

  // The process: 0 also when a check stopped it (the user was told; a file
  // that cannot be opened gives information 11102); E_FAIL when the process
  // kind cannot be set or the companion answered that the editing was
  // cancelled (information 11102).
  HRESULT startEditImportSpreadsheetProcess(int commandId);

 private:
  // The checks of the two files and the editor's request, once the process has begun.
  HRESULT checkFilesAndOpenEditor();
  // The data file's names that the spreadsheet does not know, each followed by
  // a blank; false when a line cannot be read as a path.
  bool findMissingNames(FILE* data, const CATUnicodeString& spreadsheet, CATUnicodeString& missing);
};
