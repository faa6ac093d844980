/*
 * Starts a locked run, lets one worker send the refresh request, and closes the journal. The lock
 * identifier obtained by startLockedRun travels with the request, and the worker's result decides
 * who holds it afterwards: after S_OK it stays with the companion, after E_FAIL it is given back
 * here.
 */
#include "RQ3CAACmdRefreshDocumentInCatalogMain.h"

#include <new>

#include "EMHOperation.h"
#include "JNLManager.h"
#include "RQ3CAACmdRefreshDocumentInCatalog.h"
#include "RQ3CAACmdRefreshDocumentInCatalogFactory.h"
#include "RQ3CAAIHMMessageDialog.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdRefreshDocumentInCatalog, RQ3CAACmdRefreshDocumentInCatalog_COMMANDS)

CATImplementClass(RQ3CAACmdRefreshDocumentInCatalogMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdRefreshDocumentInCatalogMain::_CteCLASS_NAME(
    "RQ3CAACmdRefreshDocumentInCatalogMain::");

namespace {

const int kCommand = 101;
const int kErr = 9201;

}  // namespace

RQ3CAACmdRefreshDocumentInCatalogMain::RQ3CAACmdRefreshDocumentInCatalogMain(CATCommand* parent,
                                                                             const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdRefreshDocumentInCatalogMain::~RQ3CAACmdRefreshDocumentInCatalogMain() = default;

HRESULT RQ3CAACmdRefreshDocumentInCatalogMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "RefreshDocumentInCatalog");
  RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("refrech_selected_docs_in_cor");
  long lock = 0;
  HRESULT rc = startLockedRun(op, kCommand, kErr, lock);
  // A failed start ends here, before a worker exists or the lock identifier has been passed on.
  if (FAILED(rc)) return op.end(rc);
  auto* worker = new (std::nothrow) RQ3CAACmdRefreshDocumentInCatalogFactory;
  if (!worker) {
    op.fail(kErr, "p_refresh_document_factory");
    // Not E_OUTOFMEMORY: the unlock below tests for exactly E_FAIL, so another code here would
    // leave the companion locked with no request sent.
    rc = E_FAIL;
  } else {
    rc = worker->startRefreshDocumentInCatalogProcess(lock, kCommand);
    if (FAILED(rc)) op.fail(kErr, "startRefreshDocumentInCatalogProcess");
  }
  op.end(rc);
  JNLManager::getInstance()->close();
  // The companion keeps the lock of a sent request until its reload.
  if (rc == E_FAIL) unlockCompanion(lock);
  // Null when the allocation failed; delete then does nothing.
  delete worker;
  return rc;
}
