/*
 * Writes the options file, then sends the companion a refresh request that carries nothing but the
 * lock identifier. A failed write stops the run before anything is sent. S_OK means that the
 * request was made, not that the refresh is done.
 */
#include "RQ3CAACmdRefreshDocumentInCatalogFactory.h"

#include "EMHOperation.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdRefreshDocumentInCatalogFactory::_CteCLASS_NAME(
    "RQ3CAACmdRefreshDocumentInCatalogFactory::");

namespace {

const int kErr = 9201;

}  // namespace

HRESULT RQ3CAACmdRefreshDocumentInCatalogFactory::startRefreshDocumentInCatalogProcess(long lockId,
                                                                                       int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startRefreshDocumentInCatalogProcess");
  const int set = PROCManager::getInstance()->setProcessFromCommand(commandId);
  if (set < 0) return op.fail(kErr, "PROCManager::setProcessFromCommand", static_cast<HRESULT>(set));
  if (FAILED(initiateProcess())) op.fail(kErr, "startProcess");
  if (FAILED(writeCatiaOptionsFile())) {
    // This exit bypasses the release at the end, so it needs its own.
    releaseProcess();
    // The value matters: the command's execute unlocks the companion on E_FAIL alone.
    return op.fail(kErr, "writeCatiaOptionsFile", E_FAIL);
  }
  JNLManager* journal = JNLManager::getInstance();
  journal->writeMsg("run RefreshDocumentInCatalog...");
  _p_socket->RefreshDocumentInCatalog(lockId);
  journal->writeMsg("run RefreshDocumentInCatalog...100%%");
  // The model session the worker made goes with the run.
  releaseProcess();
  return op.end(S_OK);
}
