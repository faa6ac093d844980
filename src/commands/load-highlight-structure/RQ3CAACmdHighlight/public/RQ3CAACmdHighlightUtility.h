// What both sides of the cross-highlight use: reading the lists of what to
// select, making and showing selections, and the activation error. Lives for
// one call; it takes the running command's configuration manager and makes its
// own tool object.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class CATDocument;
class CATSO;
class ENVManager;
class RQ3CAAToolsCommon;
class TYPVectorPVekDocument;
class VekDocument;

class RQ3CAACmdHighlightUtility {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdHighlightUtility::"

  RQ3CAACmdHighlightUtility();
  ~RQ3CAACmdHighlightUtility();
  RQ3CAACmdHighlightUtility(const RQ3CAACmdHighlightUtility&) = delete;
  RQ3CAACmdHighlightUtility& operator=(const RQ3CAACmdHighlightUtility&) = delete;

  // Creates the three lists (the caller deletes them) and fills them for the
  // running command: the list file of the status window for the highlight
  // commands (its context is the only window), or "highlight_v01.txt" for the
  // item-revision and web-client highlights and for a cross-highlight, with
  // the names of the documents of every CATIA window as the windows (message
  // 11539 when there is none). E_FAIL for any other command.
  HRESULT readInputFile(bool crossHighlight, CATListValCATUnicodeString*& partNumbers,
                        CATListValCATUnicodeString*& fileNames, CATListValCATUnicodeString*& windows);
  // The users of the design tables among the file names are added to both
  // lists (their file names and their items' part numbers), and the tables'
  // names go to a new list (the caller deletes it). The result of the last
  // table looked up in the model session.
  HRESULT updateDocsToHighlightWithDTInfo(CATListValCATUnicodeString* fileNames,
                                          CATListValCATUnicodeString* partNumbers,
                                          CATListValCATUnicodeString*& designTables);
  // The design-table document filed under the name in the model session and
  // the documents that use it.
  HRESULT getDTAndParentsDT(const CATUnicodeString& name, VekDocument*& table, TYPVectorPVekDocument& users);
  // The host's search for the listed documents (and named design tables): a
  // new selection of what it found (the caller's), null when nothing.
  HRESULT createAndExecuteQuery(CATListValCATUnicodeString* fileNames,
                                CATListValCATUnicodeString* partNumbers, CATSO*& found);
  HRESULT createAndExecuteQuery(CATListValCATUnicodeString* fileNames,
                                CATListValCATUnicodeString* partNumbers,
                                CATListValCATUnicodeString* designTables, CATSO*& found);
  // A new selection (the caller's) of the part document's root part.
  HRESULT createSelectionWithDocumentPart(CATDocument* document, CATSO*& found);
  // Makes the found objects the current selection of the current window's
  // editor, centres the tree on them and reframes; E_FAIL without selection.
  HRESULT highlightDocuments(CATSO* found);
  // Empties the current window editor's current, highlighted and preselected sets; 0.
  HRESULT emptyHighlightedSelections();
  // The error of a window that could not be activated, as one error dialog.
  void dispayFailActivationErrorMessage(const CATUnicodeString& name);

 private:
  ENVManager* _p_env;
  RQ3CAAToolsCommon* _p_tools;
};
