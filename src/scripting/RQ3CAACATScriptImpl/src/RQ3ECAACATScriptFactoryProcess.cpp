// The scripting object's process methods: a whole process run in one call,
// through its worker, which is made for the call and released before it
// returns. The script prepares the frame (command identifier, configuration,
// progress window) where the method does not set it itself.
#include <memory>
#include <new>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAAVekSession.h"
#include "RQ3ECAACATScriptFactory.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"

using Op = RQ3CAACATScriptOperation;

namespace {

const int kImport = 9;
const int kLoadUpdateSave = 13;
const int kUpdateStateDetails = 37;

// The save worker for one call; null (after the report 10001) when it cannot be made.
std::unique_ptr<RQ3CAACmdSaveFactory> newSaveWorker(const Op& op) {
  std::unique_ptr<RQ3CAACmdSaveFactory> worker(new (std::nothrow) RQ3CAACmdSaveFactory);
  if (!worker) op.failWithoutArgument(Op::kNoSaveWorker);
  return worker;
}

// The model session of the process; null (after the report 10005) when there is none.
RQ3CAAVekSession* modelSession(const Op& op) {
  RQ3CAAVekSession* session = nullptr;
  if (FAILED(RQ3CAAVekSession::getCATIASessionInstance(session)) || !session) {
    op.fail(Op::kCallFailed, "getCATIASessionInstance");
    return nullptr;
  }
  return session;
}

}  // namespace

// ---- The save worker's batch save -----------------------------------------------------

HRESULT RQ3ECAACATScriptFactory::importAll(const CATBSTR& iLogFile, CAT_VARIANT_BOOL iManageDesignTables,
                                           double& oStatus) {
  Op op("importAll");
  oStatus = 1;
  PROCManager::getInstance()->setCommand(kImport);
  if (std::unique_ptr<RQ3CAACmdSaveFactory> worker = newSaveWorker(op)) {
    UTILLog::initLogFileName(Op::text(iLogFile));
    if (RQ3CAAVekSession* session = modelSession(op)) {
      session->setIsDesignTablesManagedOnImport(Op::flag(iManageDesignTables) ? 1 : 0);
      if (SUCCEEDED(worker->startSaveProcess())) oStatus = 0;
    }
  }
  UTILLog::closeLogFile();
  return S_OK;
}

HRESULT RQ3ECAACATScriptFactory::saveBRR(const CATBSTR& iLogFile, const CATBSTR& iStagingDirectory,
                                         CAT_VARIANT_BOOL iProgressBar, CATIADocument* iDocument,
                                         double& oStatus) {
  Op op("saveBRR");
  oStatus = 1;
  PROCManager::getInstance()->setCommand(kLoadUpdateSave);
  ENVManager* environment = ENVManager::getInstance();
  HRESULT rc = op.checked(environment->init_socket(), "ENVManager::init_socket");
  if (SUCCEEDED(rc)) {
    if (SOCKManagerForProgressBar* bar = SOCKManagerForProgressBar::getInstance())
      bar->setProgressBarEnable(Op::flag(iProgressBar));
    std::unique_ptr<RQ3CAACmdSaveFactory> worker = newSaveWorker(op);
    if (!worker) rc = E_FAIL;
    if (worker) {
      UTILLog::initLogFileName(Op::text(iLogFile));
      rc = worker->setStagingDirectory(Op::text(iStagingDirectory));
    }
    if (worker && SUCCEEDED(rc) && environment->isExecutedInBatchMode()) {
      // In batch the save works on the given document, not on CATIA's current one.
      RQ3CAAVekSession* session = modelSession(op);
      if (session)
        session->setActiveCATDocument(Op::document(iDocument));
      else
        rc = E_FAIL;
    }
    if (worker && SUCCEEDED(rc)) rc = worker->startSaveProcess();
    // The worker goes before the companion client it was made with.
    worker.reset();
  }
  environment->free_socket();
  oStatus = FAILED(rc) ? 1 : 0;
  UTILLog::closeLogFile();
  return rc;
}

// ---- The processes whose worker this build does not have ------------------------------

HRESULT RQ3ECAACATScriptFactory::createAllSpreadSheets(double& oStatus) {
  Op op("createAllSpreadSheets");
  oStatus = 1;
  return op.missingWorker(Op::kNoSpreadsheetWorker, nullptr, "RQ3CAACmdCreateAllSpreadSheetsFactory");
}

HRESULT RQ3ECAACATScriptFactory::updateStatusWindow(const CATBSTR&, CATLONG) {
  Op op("updateStatusWindow");
  return op.missingWorker(Op::kNoStateDetailsWorker, nullptr, "RQ3CAACmdStateDetailsFactory");
}

HRESULT RQ3ECAACATScriptFactory::activateHighlightSelected(const CATBSTR& iLogFile) {
  Op op("activateHighlightSelected", Op::kJournalled | Op::kNoResult);
  UTILLog::initLogFileName(Op::text(iLogFile));
  return op.missingWorker(Op::kNullInput, "p_highlight", "RQ3CAACmdHighlightSelected");
}

HRESULT RQ3ECAACATScriptFactory::activateHighlightItemRevision(const CATBSTR& iLogFile) {
  Op op("activateHighlightItemRevision", Op::kJournalled | Op::kNoResult);
  UTILLog::initLogFileName(Op::text(iLogFile));
  return op.missingWorker(Op::kNullInput, "p_highlight", "RQ3CAACmdHighlightItemRevision");
}

HRESULT RQ3ECAACATScriptFactory::activateMultiProcHighlightParentSD(const CATBSTR& iLogFile, CATLONG) {
  Op op("activateMultiProcHighlightParentSD", Op::kJournalled | Op::kNoResult);
  UTILLog::initLogFileName(Op::text(iLogFile));
  return op.missingWorker(Op::kNullInput, "p_HPSD", "RQ3CAACmdMultiProcHighlightParentSDMain");
}

HRESULT RQ3ECAACATScriptFactory::activateMultiProcCheckOutSD(const CATBSTR& iLogFile, CATLONG) {
  Op op("activateMultiProcCheckOutSD", Op::kJournalled | Op::kNoResult);
  UTILLog::initLogFileName(Op::text(iLogFile));
  return op.missingWorker(Op::kNullInput, "p_checkout_sd", "RQ3CAACmdMultiProcCheckOutSDMain");
}

HRESULT RQ3ECAACATScriptFactory::startHighlightFactory() {
  Op op("startHighlightFactory", Op::kJournalled | Op::kNoResult);
  return op.missingWorker(Op::kNoWorker, "Highlight", "RQ3CAACmdHighlightFactory");
}

HRESULT RQ3ECAACATScriptFactory::startStateDetailsFactory(CATLONG) {
  Op op("startStateDetailsFactory", Op::kJournalled | Op::kNoResult);
  return op.missingWorker(Op::kNoWorker, "StateDetails", "RQ3CAACmdStateDetailsFactory");
}

HRESULT RQ3ECAACATScriptFactory::checkOutCtxFactory() {
  Op op("checkOutCtxFactory", Op::kJournalled | Op::kNoResult);
  return op.missingWorker(Op::kNoWorker, "CheckOut", "RQ3CAACmdLifeCycleFactory");
}
