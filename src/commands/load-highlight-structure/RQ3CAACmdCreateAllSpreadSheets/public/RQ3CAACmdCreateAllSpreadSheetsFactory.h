// The create-all-spreadsheets worker: prepares a bulk import into the PDM.
// Every document open in the CATIA windows is described in "desc.xml" (the
// documents that are not drawings first), each checked to lie, with what it
// brings along, in the import directory, and the companion is asked to make
// the import spreadsheets ("CreateAllSprdSheetCommand"). The scripting object
// runs it with command identifier 12; the worker lives for one run:
//
//   RQ3CAACmdCreateAllSpreadSheetsFactory worker;
//   HRESULT rc = worker.startCreateSpreadSheetsProcess(12);
//
// Results: 11156 (message 11156 shown) when a document lies outside the import
// directory, 11204 when the model building reported problems (list 11204,
// nothing sent). A cancel in the progress window leaves ":user_cancel" in
// "results" and sends nothing. Failures are reported 4302 (null object) and
// 4303 (failed call).
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATDocument;
class RQ3CAAVekWorkSpace;

class RQ3CAACmdCreateAllSpreadSheetsFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdCreateAllSpreadSheetsFactory::"

  RQ3CAACmdCreateAllSpreadSheetsFactory();
  ~RQ3CAACmdCreateAllSpreadSheetsFactory();

  // Does nothing; 0.
  HRESULT initClassVariables();

  // The run (see above).
  HRESULT startCreateSpreadSheetsProcess(int commandId);
  // The windows' documents described and checked, the request sent.
  HRESULT manageSpreadSheet();
  // The document's work space made and the session's work spaces checked
  // against the import directory (11156 when one is not wholly inside); the
  // new work space marked current or not.
  HRESULT analyzeWorkspace(CATDocument* document, bool current);
  // Whether every document of the work space and what it brings along lies in
  // the import directory; what does not goes to the process log.
  HRESULT areAllDocumentsInImportDir(RQ3CAAVekWorkSpace* workspace, bool& allInside);
  // Whether the path lies in the import directory: both made absolute and
  // normal (logical folder names and mapped drives resolved, "." and ".."
  // folded, either separator), the directory a prefix of the path ending at a
  // separator, ignoring case.
  HRESULT isDocumentInImportDir(CATUnicodeString path, CATUnicodeString importDirectory, bool& inside);
};
