/*
 * Runs the command in a fixed order: locked start, log file in the temporary directory, one
 * worker, teardown. startLockedRun fills the lock identifier, the worker passes it to the
 * companion, and execute gives it back. Once the start has succeeded, the teardown runs whatever
 * the worker returned.
 */
#include "RQ3CAACmdLoadAllDocumentsInCatalogMain.h"

#include <new>

#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAACmdLoadAllDocumentsInCatalog.h"
#include "RQ3CAACmdLoadAllDocumentsInCatalogFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "UTILLog.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdLoadAllDocumentsInCatalog, RQ3CAACmdLoadAllDocumentsInCatalog_COMMANDS)

CATImplementClass(RQ3CAACmdLoadAllDocumentsInCatalogMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdLoadAllDocumentsInCatalogMain::_CteCLASS_NAME(
    "RQ3CAACmdLoadAllDocumentsInCatalogMain::");

namespace {

const int kCommand = 100;
const int kErr = 9101;
const char kProcessLog[] = "LoadAllDocumentsInCatalogProcess.log";

}  // namespace

RQ3CAACmdLoadAllDocumentsInCatalogMain::RQ3CAACmdLoadAllDocumentsInCatalogMain(CATCommand* parent,
                                                                               const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdLoadAllDocumentsInCatalogMain::~RQ3CAACmdLoadAllDocumentsInCatalogMain() = default;

HRESULT RQ3CAACmdLoadAllDocumentsInCatalogMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "LoadAllDocumentsInCatalog");
  RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("verifing_referenced_docs");
  long lock = 0;
  HRESULT rc = startLockedRun(op, kCommand, kErr, lock);
  // Leaves before the log is opened or a worker is made, so the teardown below is not needed.
  if (FAILED(rc)) return op.end(rc);
  ENVManager* environment = ENVManager::getInstance();
  UTILLog::initLogFileName(environment->getTempDirectory() + kProcessLog);
  UTILLog::openLogFile();
  // The nothrow form gives null instead of an exception, which would skip closing the logs and
  // giving back the lock.
  auto* worker = new (std::nothrow) RQ3CAACmdLoadAllDocumentsInCatalogFactory;
  if (!worker) {
    op.fail(kErr, "p_load_all_documents_factory");
    rc = E_FAIL;
  } else {
    rc = worker->startLoadAllDocumentsInCatalogProcess(lock, kCommand);
    if (FAILED(rc)) op.fail(kErr, "startLoadAllDocumentsInCatalogProcess");
  }
  op.end(rc);
  JNLManager::getInstance()->close();
  UTILLog::closeLogFile();
  // The worker has read the result by now, so the lock goes back after success and failure alike.
  unlockCompanion(lock);
  delete worker;
  return rc;
}
