// What the highlight worker and both sides of the cross-highlight use:
// reading the lists of what to select, making and showing selections, the
// parents of a selection, the process log, the activation error, and what the
// Save Manager side writes of CATIA's selection. Lives for one call; it takes
// the running command's configuration manager and makes its own tool object.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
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

  // ---- The highlight commands
  // The selection replaced by a new one (the caller's) of the parents of its
  // products: each product's father, climbing past components. A root product
  // is reported and skipped; an object that is no product fails the whole
  // (4502, message 11133), so does an empty path; E_FAIL (4501) without set.
  HRESULT getParentOfSelectedDocuments(CATSO*& selection);
  // The process log of the item-revision and web-client highlights (or with
  // crossHighlight): the first file name of every three of which none is the
  // window's document nor among the selected documents, one a line, with
  // message 11539 once. The process log is closed in every case.
  void writeLogFile(const CATUnicodeString& name, const CATListValCATUnicodeString* fileNames,
                    bool crossHighlight);

  // ---- The Save Manager side
  // Whether the document takes part in the Save Manager: a product document
  // when its root can be had and is no ignore node, no document loaded for a
  // purpose of its side file and no export as reference (the result of the
  // last check made); any other by its type (isDocumentInSessionManagedByDCHInSM).
  HRESULT analyseActiveDocument(CATDocument* document, bool& eligible);
  // Its type is one of the Save Manager's documents; false (4501) without document.
  bool isDocumentInSessionManagedByDCHInSM(CATDocument* document);
  // The objects highlighted in the current editor: products (one reference
  // each, the caller releases them) and file names, each once. A lookup that
  // fails skips its object; the result is that of the last lookup made,
  // E_FAIL without highlighted set.
  HRESULT getSelectedHSO(CATListPtrCATBaseUnknown& products, CATListValCATUnicodeString& fileNames);
  // The products that may be shown in the Save Manager (borrowed from the
  // collected list): no export as reference, no ignore node, no component
  // without shape representation; their count. Always 0.
  HRESULT validateSelectionForDCH(const CATListPtrCATBaseUnknown& products, CATListPtrCATBaseUnknown& kept,
                                  int& count);
  // "highlight_v01.txt" anew: a block per kept product and per file name for a
  // structure document, else one block for the document itself; empty without
  // document or selection. The result of the last name lookup, or E_FAIL when
  // the file cannot be written whole.
  HRESULT writeHighlightFile(CATDocument* document, const CATListPtrCATBaseUnknown& kept, int count,
                             const CATListValCATUnicodeString& fileNames, int nameCount);

 private:
  ENVManager* _p_env;
  RQ3CAAToolsCommon* _p_tools;
};
