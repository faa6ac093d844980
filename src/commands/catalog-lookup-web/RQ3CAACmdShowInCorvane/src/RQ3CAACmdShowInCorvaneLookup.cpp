/*
 * Turns the active document or the selected products into model items, writes them to
 * "documents.txt" and sends the request the calling command described. lookUpAndAsk wraps
 * resolveAndAsk, so the selected products and the process are released whichever return is taken.
 * The items pass through the model session: RQ3CAACmdShowInCorvaneUtility makes them there, and
 * getItemsWithMajExisting then collects them for the file.
 */
#include "RQ3CAACmdShowInCorvaneLookup.h"

#include <memory>
#include <new>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATListOfPointers.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdShowInCorvaneUtility.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekSession.h"
#include "TYPVectorPVekItem.h"
#include "VekDMToXML.h"

namespace {

const int kList = 11222;
const int kMsgNothingSelected = 11133;
const int kMsgNothingResolved = 11121;
const int kMsgProductNotInPdm = 11142;
const char* const kDocumentsFile = "documents.txt";

}  // namespace

RQ3CAACmdShowInCorvaneLookup::RQ3CAACmdShowInCorvaneLookup() = default;
RQ3CAACmdShowInCorvaneLookup::~RQ3CAACmdShowInCorvaneLookup() = default;

HRESULT RQ3CAACmdShowInCorvaneLookup::lookUpAndAsk(const CATUnicodeString& prefix, const char* operation,
                                                   const Lookup& lookup, long lock) {
  EMHOperation op(prefix, operation);
  CATListPtrCATBaseUnknown products;
  const HRESULT rc = resolveAndAsk(op, lookup, lock, products);
  // The list counts from 1. Its entries hold references that end here, so resolveAndAsk must not
  // release them itself.
  for (int i = 1; i <= products.Size(); ++i)
    if (products[i]) products[i]->Release();
  // Also runs when resolveAndAsk stopped before initiateProcess.
  releaseProcess();
  return op.end(rc);
}

HRESULT RQ3CAACmdShowInCorvaneLookup::resolveAndAsk(EMHOperation& op, const Lookup& lookup, long lock,
                                                    CATListPtrCATBaseUnknown& products) {
  const int code = lookup.failureCode;
  if (PROCManager::getInstance()->setProcessFromCommand(lookup.command) < 0)
    return op.fail(code, "PROCManager::setProcessFromCommand", E_FAIL);
  HRESULT rc = initiateProcess();
  if (FAILED(rc)) return op.fail(code, "RQ3CAACmdFactory::initiateProcess", rc);

  std::unique_ptr<RQ3CAACmdShowInCorvaneUtility> utility(new (std::nothrow) RQ3CAACmdShowInCorvaneUtility);
  if (!utility) return op.fail(lookup.allocationCode, "p_show_in_cor_utility", E_FAIL);
  CATDocument* document = nullptr;
  if (!utility->isValidActiveDocument(document)) return E_FAIL;
  if (CATUnicodeString(document->IsA()) == "CATProduct") {
    // A product document always works on the selection.
    _tools.getSelectedProducts(products);
    if (products.Size() == 0) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgNothingSelected);
      return E_FAIL;
    }
    // The results are not needed: an unresolved product leaves its lines in list 11222, and the
    // item count below decides whether to go on.
    for (int i = 1; i <= products.Size(); ++i)
      if (auto* product = dynamic_cast<CATIProduct*>(products[i])) utility->processProduct(product);
  } else {
    rc = utility->processActiveDocument(document);
    // The user has already seen the reason, so only the journal line is added, for commands that
    // have a stop text.
    if (FAILED(rc)) {
      if (lookup.stopText) JNLManager::getInstance()->writeMsg("%s", lookup.stopText);
      return rc;
    }
  }

  std::unique_ptr<TYPVectorPVekItem> items(_p_session ? _p_session->getItemsWithMajExisting() : nullptr);
  if (!items || items->size() == 0) {
    // Drops the lines collected per product, so the box holds one summary: with only "Loose.1"
    // selected it shows 11121 and 11142, without 11178.
    RQ3CAAIHMMessageDialog::removeDynamicMessage(kList);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kList, kMsgNothingResolved);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kList, kMsgProductNotInPdm);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kList, 0);
    return E_FAIL;
  }
  // The products of this run that could not be resolved: initiateProcess cleared the lists.
  RQ3CAAIHMMessageDialog::showDynamicInformationMessage(kList, 0);
  const CATUnicodeString path =
      (_p_environment ? _p_environment->getTempDirectory() : CATUnicodeString()) + kDocumentsFile;
  // The companion reads the file when it gets the request: none goes without the whole file.
  if (FAILED(VekDMToXML(path.CastToCharPtr()).execute(items.get())))
    return op.fail(code, "VekDMToXML::execute", E_FAIL);

  // Comes after the file and before the request: if the window cannot be started, nothing is asked
  // and the failure lets the lock be given back.
  if (lookup.webClientFirst && _p_environment && _p_environment->needToOpenQVWindow()) {
    JNLManager::getInstance()->writeMsg("create QuillView...");
    if (FAILED(_tools.startQuillView())) return op.fail(code, "startQuillView is failed", E_FAIL);
  }
  JNLManager::getInstance()->writeMsg("%s", lookup.requestText);
  if (!_p_socket) return E_FAIL;
  return lookup.request(*_p_socket, lock);
}
