/*
 * Supplies the steps from which the highlight runs are built. Lists of names come from the
 * companion's files, may be widened by the users of design tables, and are turned into a query
 * whose hits form a new selection; a part can instead be selected by its root. That selection then
 * replaces the one in the current window's editor. Steps that touch the editor act on whichever
 * window is current, so the wanted window has to be activated first.
 */
#include "RQ3CAACmdHighlightUtility.h"

#include "CATCSO.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATHSO.h"
#include "CATPSO.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "ENVManager.h"
#include "EnumLinkType.h"
#include "HighlightOperation.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekSession.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekLink.h"
#include "VekDocument.h"
#include "VekItem.h"
#include "VekLink.h"
#include "VekUtilities.h"

using namespace rq3highlight;

const CATUnicodeString RQ3CAACmdHighlightUtility::_CteCLASS_NAME("RQ3CAACmdHighlightUtility::");

RQ3CAACmdHighlightUtility::RQ3CAACmdHighlightUtility()
    : _p_env(ENVManager::getInstance()), _p_tools(new RQ3CAAToolsCommon) {}

RQ3CAACmdHighlightUtility::~RQ3CAACmdHighlightUtility() {
  if (_p_tools) _p_tools->Release();
}

// The three lists are created before the command is checked, so a failing return hands them over
// as well and the caller has to delete them in every case.
HRESULT RQ3CAACmdHighlightUtility::readInputFile(bool crossHighlight,
                                                 CATListValCATUnicodeString*& partNumbers,
                                                 CATListValCATUnicodeString*& fileNames,
                                                 CATListValCATUnicodeString*& windows) {
  const EMHOperation op(_CteCLASS_NAME, "readInputFile", EMHOperation::kUntraced);
  partNumbers = new CATListValCATUnicodeString;
  fileNames = new CATListValCATUnicodeString;
  windows = new CATListValCATUnicodeString;
  PROCManager* process = PROCManager::getInstance();
  const int command = process ? process->get_command() : -1;
  // crossHighlight is tested first, so a cross-highlight ignores whatever command number the
  // process manager holds.
  const bool statusWindow = !crossHighlight && (command == 52 || command == 59 || command == 53 ||
                                                command == 54 || command == 55 || command == 51);
  if (statusWindow) {
    CATUnicodeString window;
    const HRESULT rc = _p_tools->readListOfElements(window, *partNumbers, *fileNames);
    if (FAILED(rc)) {
      op.fail(kErrCallFailed, "RQ3CAAToolsCommon :: readListOfElements");
      return rc;
    }
    windows->Append(window);
    return rc;
  }
  if (!crossHighlight && command != 108 && command != 90) return E_FAIL;

  CATListValCATUnicodeString contexts;
  if (FAILED(_p_tools->readHighlightFile(true, contexts, *partNumbers, *fileNames)))
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon :: readHighlightFile");
  // The result is that of the window lookup alone; neither a failed read nor an empty window list,
  // which the user is told about, changes it.
  const HRESULT rc = _p_tools->getAllRootDocNameFromWindows(*windows);
  if (windows->Size() == 0) RQ3CAAIHMMessageDialog::showError(0, kMsgNoWindowOrNotFound);
  return rc;
}

namespace {

const char kDesignTableRelation[] = "catdesigntable";

// A query that searches nothing.
bool emptyQuery(const CATUnicodeString& query) { return query.IsNull() || query == "()"; }

}  // namespace

// Looks the name up among the session's files and accepts only a linked document of the
// design-table type. With E_FAIL table is null; S_OK without new users is a normal outcome. users
// is added to and not cleared, so one vector can gather the users of several tables.
HRESULT RQ3CAACmdHighlightUtility::getDTAndParentsDT(const CATUnicodeString& name, VekDocument*& table,
                                                     TYPVectorPVekDocument& users) {
  table = nullptr;
  RQ3CAAVekSession* session = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(session);
  RQ3CAAVekFile* file = nullptr;
  if (!session || session->getSessionFile(name, file) < 0 || !file) return E_FAIL;
  VekDocument* document = file->getLinkedDocument();
  if (!document || document->getType() != DOCUMENT_TYPE_DESIGNTABLE) return E_FAIL;
  table = document;
  // A document with another short file name is still returned as the table, only without its
  // users.
  if (document->getStringProperty("ShortFileName") != name) return S_OK;
  // In each link the primary end is the using document. The vector is deleted here, the links in
  // it are not.
  if (TYPVectorPVekLink* links = document->getGRMDocumentLinks(kDesignTableRelation)) {
    for (int i = 0; i < links->size(); ++i)
      if (VekLink* link = (*links)[i])
        if (VekComponent* user = link->get_Primary()) users.push_back(static_cast<VekDocument*>(user));
    delete links;
  }
  return S_OK;
}

// Works in two passes: the first collects the tables and their users, the second appends the
// users, so the file list does not grow while it is scanned. With three file names, one of them a
// table used by two products that each have an item, fileNames ends with five entries, partNumbers
// gains two and designTables holds the table's name.
HRESULT RQ3CAACmdHighlightUtility::updateDocsToHighlightWithDTInfo(
    CATListValCATUnicodeString* fileNames, CATListValCATUnicodeString* partNumbers,
    CATListValCATUnicodeString*& designTables) {
  designTables = new CATListValCATUnicodeString;
  if (!fileNames || !partNumbers) return E_FAIL;
  HRESULT rc = S_OK;
  TYPVectorPVekDocument users;
  const int listed = fileNames->Size();
  for (int i = 1; i <= listed; ++i) {
    const CATUnicodeString name = (*fileNames)[i];
    if (!_p_tools->isACatdesigntable(name, CATUnicodeString())) continue;
    VekDocument* table = nullptr;
    rc = getDTAndParentsDT(name, table, users);
    if (!table) continue;
    const CATUnicodeString tableName = VekUtilities::getPropertyValueMappingAttributes(table, "Name");
    if (!tableName.IsNull()) designTables->Append(tableName);
  }
  for (int i = 0; i < users.size(); ++i) {
    VekDocument* user = users[i];
    TYPMapCATUnicodeStringPVoid* items = user ? user->getParentComponents(DOC_ITM) : nullptr;
    auto* item = items ? static_cast<VekItem*>(items->beginObject()) : nullptr;
    // A user without a parent item is left out of both lists, so every appended file name comes
    // with a part number.
    if (!item) continue;
    fileNames->Append(user->getStringProperty("ShortFileName"));
    partNumbers->Append(item->getStringProperty("Part_Number"));
  }
  return rc;
}

// The found pointer is cleared without a release, so a caller that still holds a selection there
// must release it first. A query that is null or "()" has no criterion and gives E_FAIL instead of
// being run. Callers also test the size of the selection, as success alone does not prove a hit.
HRESULT RQ3CAACmdHighlightUtility::createAndExecuteQuery(CATListValCATUnicodeString* fileNames,
                                                         CATListValCATUnicodeString* partNumbers,
                                                         CATSO*& found) {
  const EMHOperation op(_CteCLASS_NAME, "createAndExecuteQuery", EMHOperation::kUntraced);
  found = nullptr;
  CATUnicodeString query;
  const HRESULT rc = _p_tools->createQuery(fileNames, partNumbers, query);
  if (FAILED(rc) || emptyQuery(query)) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon :: createCriterionForCATSO");
    return FAILED(rc) ? rc : E_FAIL;
  }
  return _p_tools->executeQuery(query, found);
}

HRESULT RQ3CAACmdHighlightUtility::createAndExecuteQuery(CATListValCATUnicodeString* fileNames,
                                                         CATListValCATUnicodeString* partNumbers,
                                                         CATListValCATUnicodeString* designTables,
                                                         CATSO*& found) {
  const EMHOperation op(_CteCLASS_NAME, "createAndExecuteQuery", EMHOperation::kUntraced);
  found = nullptr;
  CATUnicodeString query;
  const HRESULT rc = _p_tools->createQuery(fileNames, partNumbers, designTables, query);
  if (FAILED(rc) || emptyQuery(query)) {
    journal()->writeMsg("Error in %s:  p_list_filename or p_list_partnumber are empty.",
                        op.context().CastToCharPtr());
    return FAILED(rc) ? rc : E_FAIL;
  }
  return _p_tools->executeQuery(query, found);
}

HRESULT RQ3CAACmdHighlightUtility::createSelectionWithDocumentPart(CATDocument* document, CATSO*& found) {
  const EMHOperation op(_CteCLASS_NAME, "createSelectionWithDocumentPart", EMHOperation::kUntraced);
  found = nullptr;
  CATISpecObject_var part;
  if (FAILED(_p_tools->getRootPart(document, part)) || part == NULL_var) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getRootPart");
    return E_FAIL;
  }
  const HRESULT rc = _p_tools->createCATSOWithRootPart(part, found);
  if (FAILED(rc)) op.fail(kErrCallFailed, "RQ3CAAToolsCommon::createCATSOWithRootPart");
  return rc;
}

namespace {

// The current window's editor, reporting what is missing on the way.
CATFrmEditor* currentEditor(const EMHOperation& op) {
  // Each object is asked for only once the one before it is there. A missing one leaves two
  // records, the call that gave nothing and the null pointer.
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) {
    op.fail(kErrCallFailed, "CATFrmLayout::GetCurrentLayout");
    op.fail(kErrNullObject, "p_layout");
    return nullptr;
  }
  CATFrmWindow* window = layout->GetCurrentWindow();
  if (!window) {
    op.fail(kErrCallFailed, "GetCurrentWindow");
    op.fail(kErrNullObject, "p_window_active");
    return nullptr;
  }
  CATFrmEditor* editor = window->GetEditor();
  if (!editor) {
    op.fail(kErrCallFailed, "GetEditor");
    op.fail(kErrNullObject, "p_editor");
  }
  return editor;
}

}  // namespace

// Only a null selection is a failure. A missing layout, window, editor or current set is reported
// and ends with S_OK, and so does a failed centring or reframing, by which time the selection is
// already made.
HRESULT RQ3CAACmdHighlightUtility::highlightDocuments(CATSO* found) {
  const EMHOperation op(_CteCLASS_NAME, "highlightDocuments", EMHOperation::kUntraced);
  if (!found) {
    op.fail(kErrNullInput, "p_list_object_to_selected");
    return E_FAIL;
  }
  journal()->writeMsg("There is/are [%d] to be selected in CATIA", found->GetSize());
  CATFrmEditor* editor = currentEditor(op);
  if (!editor) return S_OK;
  CATCSO* cso = editor->GetCSO();
  if (!cso) {
    op.fail(kErrCallFailed, "GetCSO");
    op.fail(kErrNullObject, "p_cso");
    return S_OK;
  }
  // Emptied first, so that the found objects replace the old selection; a found set of size 0
  // therefore leaves nothing selected. That set is indexed from 0, unlike the name lists, which
  // start at 1.
  cso->Empty();
  for (int i = 0; i < found->GetSize(); ++i) cso->AddElement((*found)[i]);
  if (FAILED(RQ3CAAToolsCommon::centerGraphOnSelection())) op.fail(kErrCallFailed, "centerGraphOnSelection");
  if (FAILED(_p_tools->reframeOn())) op.fail(kErrCallFailed, "reframeOn");
  return S_OK;
}

HRESULT RQ3CAACmdHighlightUtility::emptyHighlightedSelections() {
  const EMHOperation op(_CteCLASS_NAME, "emptyHighlightedSelections", EMHOperation::kUntraced);
  CATFrmEditor* editor = currentEditor(op);
  if (!editor) return S_OK;
  // A set that is missing is passed over, and the others are still emptied.
  if (CATCSO* cso = editor->GetCSO()) cso->Empty();
  if (CATHSO* hso = editor->GetHSO()) hso->Empty();
  if (CATPSO* pso = editor->GetPSO()) pso->Empty();
  return S_OK;
}

void RQ3CAACmdHighlightUtility::dispayFailActivationErrorMessage(const CATUnicodeString& name) {
  const EMHOperation op(_CteCLASS_NAME, "dispayFailActivationErrorMessage", EMHOperation::kUntraced);
  op.fail(kErrCallFailed, "RQ3CAAToolsCommon :: activateWindowInCATIA");
  PROCManager* process = PROCManager::getInstance();
  const int command = process ? process->get_command() : -1;
  // Commands 52, 54 and 55 put a message of their own before the one with the window's name: 54
  // adds 11503 and then 11199. Another command, such as 59, adds 11199 alone. The dialog comes
  // with the last call, after the parts are gathered.
  if (command == 52)
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMsgActivationList, kMsgActivationSelected);
  else if (command == 54)
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMsgActivationList, kMsgActivationCheckOut);
  else if (command == 55)
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMsgActivationList, kMsgActivationReplace);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kMsgActivationList, kMsgActivationDocument,
                                                     name.CastToCharPtr());
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kMsgActivationList, false);
}
