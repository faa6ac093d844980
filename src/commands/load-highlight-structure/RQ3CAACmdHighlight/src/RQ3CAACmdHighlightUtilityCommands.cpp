// What the highlight commands' worker adds to the utility: the parents of a
// selection and the process log of what was not found.
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "CATSO.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdHighlightUtility.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "UTILLog.h"

namespace {

const int kErrNullInput = 4501;
const int kErrNullObject = 4502;
const int kErrCallFailed = 4503;
const int kMsgNotAProduct = 11133;
const int kMsgNoWindowOrNotFound = 11539;
// With six names, entries 1 to 3 stand for one object and entries 4 to 6 for the next.
const int kNamesPerObject = 3;  // the documents that stand for one object of an item revision

}  // namespace

// Replaces the caller's set with one holding the parent of each selected product. A root product
// has no parent and is left out, so the new set can be shorter than the old one, or empty, and the
// call still succeeds. On failure the caller's set stays as it was, because the parents are
// gathered in a separate set.
HRESULT RQ3CAACmdHighlightUtility::getParentOfSelectedDocuments(CATSO*& selection) {
  EMHOperation op(_CteCLASS_NAME, "getParentOfSelectedDocuments");
  if (!selection) return op.fail(kErrNullInput, "iop_selected_documents", E_FAIL);
  auto* parents = new CATSO;
  for (int i = 0; i < selection->GetSize(); ++i) {
    CATPathElement* path = (*selection)[i];
    if (!path || path->GetSize() == 0) {
      parents->Release();
      return op.fail(kErrCallFailed, "p_path_element->GetSize", E_FAIL);
    }
    // The last element of a path is the selected object itself; the size check above keeps this
    // index from becoming -1.
    CATBaseUnknown* last = (*path)[path->GetSize() - 1];
    CATIProduct* product = nullptr;
    if (!last || FAILED(last->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product))) ||
        !product) {
      op.fail(kErrNullObject, "p_selected_catiproduct");
      RQ3CAAIHMMessageDialog::showError(0, kMsgNotAProduct);
      parents->Release();
      return op.end(E_FAIL);
    }
    CATIProduct* parent = nullptr;
    if (FAILED(_p_tools->getParent(product, parent)) || !parent) {
      op.fail(kErrCallFailed, "getParent");
      JNLManager::getInstance()->writeMsg("This is a root document. There is no parent.");
      product->Release();
      continue;
    }
    // Past the components, up to the first product of its own document.
    while (_p_tools->isComponent(parent)) {
      CATIProduct* above = nullptr;
      // A component with nothing above it is kept as the parent.
      if (FAILED(_p_tools->getParent(parent, above)) || !above) break;
      parent->Release();
      parent = above;
    }
    auto* parentPath = new CATPathElement(parent);
    parents->AddElement(parentPath);
    parentPath->Release();
    parent->Release();
    product->Release();
  }
  // The old set is given up only here, once no failure can follow; from now on the caller holds
  // the new one.
  selection->Release();
  selection = parents;
  return op.end(S_OK);
}

void RQ3CAACmdHighlightUtility::writeLogFile(const CATUnicodeString& name,
                                             const CATListValCATUnicodeString* fileNames,
                                             bool crossHighlight) {
  EMHOperation op(_CteCLASS_NAME, "writeLogFile", EMHOperation::kNoResult);
  PROCManager* process = PROCManager::getInstance();
  // Without a process manager, -1 matches neither command number, so only crossHighlight can lead
  // to a report.
  const int command = process ? process->get_command() : -1;
  if ((command == 108 || command == 90 || crossHighlight) && fileNames) {
    CATListValCATUnicodeString shown;
    _p_tools->getAllDocNameFromSelection(shown);
    // The given name counts as shown too, so a group that contains it is not reported.
    shown.Append(name);
    CATUnicodeString report;
    for (int i = 1; i <= fileNames->Size(); i += kNamesPerObject) {
      bool anyShown = false;
      // One name found is enough for the whole group. The second bound protects a short last
      // group: with four names, the group starting at 4 reads entry 4 alone.
      for (int k = i; k < i + kNamesPerObject && k <= fileNames->Size() && !anyShown; ++k)
        anyShown = !(*fileNames)[k].IsNull() && shown.Locate((*fileNames)[k]) > 0;
      // The first name speaks for its group: if Gone.CATPart, Gone.CATDrawing and Gone.model are
      // all missing, the report gets the single line Gone.CATPart.
      if (!anyShown) report += (*fileNames)[i] + "\n";
    }
    if (!report.IsNull()) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgNoWindowOrNotFound);
      UTILLog::writeInLogFile(report, UTILLog::LOG_ERROR);
    }
  }
  // Reached on every path, so the log is closed even when nothing was reported.
  UTILLog::closeLogFile();
  op.end(0);
}
