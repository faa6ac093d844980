// The scripting object's process methods: a whole process run in one call,
// through its worker, which is made for the call and released before it
// returns. The script prepares the frame (command identifier, configuration,
// progress window) where the method does not set it itself.
#include <memory>
#include <new>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACATScriptOperation.h"
#include "RQ3CAACmdCreateAllSpreadSheetsFactory.h"
#include "RQ3CAACmdHighlightFactory.h"
#include "RQ3CAACmdHighlightMain.h"
#include "RQ3CAACmdLifeCycleFactory.h"
#include "RQ3CAACmdMultiProc.h"
#include "RQ3CAACmdSaveFactory.h"
#include "RQ3CAACmdStateDetailsFactory.h"
#include "RQ3CAAVekSession.h"
#include "RQ3ECAACATScriptFactory.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"

using Op = RQ3CAACATScriptOperation;

namespace {

const int kImport = 9;
const int kLoadUpdateSave = 13;

// The save worker for one call; null (after the report 10001) when it cannot be made.
std::unique_ptr<RQ3CAACmdSaveFactory> newSaveWorker(const Op& op) {
  std::unique_ptr<RQ3CAACmdSaveFactory> worker(new (std::nothrow) RQ3CAACmdSaveFactory);
  if (!worker) op.failWithoutArgument(Op::kNoSaveWorker);
  return worker;
}

// The save worker's whole save in one call (its three phases without the
// state command and without waiting for the Save Manager, up to the
// check-in), told by what the save came to, not by the batch's own answer,
// which is always 0: a save that failed or was stopped never reaches the
// script as a saved one.
HRESULT batchSave(RQ3CAACmdSaveFactory& worker) {
  HRESULT outcome = E_FAIL;
  worker.startSaveProcess(outcome);
  return outcome;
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
      if (SUCCEEDED(batchSave(*worker))) oStatus = 0;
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
      // Where the save writes the documents' files (the worker reports its failure).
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
    if (worker && SUCCEEDED(rc)) rc = batchSave(*worker);
    // The worker goes before the companion client it was made with.
    worker.reset();
  }
  environment->free_socket();
  oStatus = FAILED(rc) ? 1 : 0;
  UTILLog::closeLogFile();
  return rc;
}

// ---- Highlight ------------------------------------------------------------------------

namespace {

// One highlight command made for the call, activated and released: the
// command's code, a negative one reported 10005 with the activation's name;
// S_OK after the report 10006 "p_highlight" when it cannot be made.
template <class Command>
HRESULT activateHighlight(Op& op, const CATBSTR& logFile, const char* activation) {
  UTILLog::initLogFileName(Op::text(logFile));
  Command* command = new (std::nothrow) Command;
  if (!op.required(command, "p_highlight")) return op.end(S_OK);
  const HRESULT rc = op.checked(command->activate(), activation);
  command->Release();
  return op.end(rc);
}

}  // namespace

HRESULT RQ3ECAACATScriptFactory::activateHighlightSelected(const CATBSTR& iLogFile) {
  Op op("activateHighlightSelected", Op::kJournalled | Op::kNoResult);
  return activateHighlight<RQ3CAACmdHighlightSelected>(op, iLogFile,
                                                       "RQ3CAACmdHighlightSelected :: activate");
}

HRESULT RQ3ECAACATScriptFactory::activateHighlightItemRevision(const CATBSTR& iLogFile) {
  Op op("activateHighlightItemRevision", Op::kJournalled | Op::kNoResult);
  return activateHighlight<RQ3CAACmdHighlightItemRevision>(op, iLogFile,
                                                           "RQ3CAACmdHighlightItemRevision :: activate");
}

HRESULT RQ3ECAACATScriptFactory::startHighlightFactory() {
  Op op("startHighlightFactory", Op::kJournalled | Op::kNoResult);
  // Under the command identifier the script has set.
  std::unique_ptr<RQ3CAACmdHighlightFactory> worker(new (std::nothrow) RQ3CAACmdHighlightFactory);
  if (!worker) return op.fail(Op::kNoWorker, "Highlight", E_FAIL);
  return op.end(op.checked(worker->startHighlightFactory(), "startHighlightFactory"));
}

// ---- Spreadsheets, state details, check-out and the multi-process chains ---------------

namespace {

const int kCreateSpreadsheet = 12;
const int kStateDetailsUpdate = 37;
const HRESULT kOutsideImport = 11156;
const HRESULT kModelProblems = 11204;

// A multi-process chain made for the call and run: the chain's code, a
// negative one reported 10005 with the activation's name; S_OK after the
// report 10006 when it cannot be made.
template <class Chain>
HRESULT activateChain(Op& op, const CATBSTR& logFile, long processId, const char* name,
                      const char* activation) {
  UTILLog::initLogFileName(Op::text(logFile));
  std::unique_ptr<Chain> chain(new (std::nothrow) Chain);
  if (!op.required(chain.get(), name)) return op.end(S_OK);
  return op.end(op.checked(chain->activate(processId), activation));
}

}  // namespace

HRESULT RQ3ECAACATScriptFactory::createAllSpreadSheets(double& oStatus) {
  Op op("createAllSpreadSheets");
  oStatus = 1;
  std::unique_ptr<RQ3CAACmdCreateAllSpreadSheetsFactory> worker(new (std::nothrow)
                                                                    RQ3CAACmdCreateAllSpreadSheetsFactory);
  if (!worker) {
    op.failWithoutArgument(Op::kNoSpreadsheetWorker);
    return E_FAIL;
  }
  const HRESULT rc = worker->startCreateSpreadSheetsProcess(kCreateSpreadsheet);
  oStatus = rc < 0 || rc == kOutsideImport || rc == kModelProblems ? 1 : 0;
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::updateStatusWindow(const CATBSTR& iLogFile, CATLONG iProcessId) {
  Op op("updateStatusWindow");
  std::unique_ptr<RQ3CAACmdStateDetailsFactory> worker(new (std::nothrow) RQ3CAACmdStateDetailsFactory);
  if (!worker) {
    op.failWithoutArgument(Op::kNoStateDetailsWorker);
    return S_OK;
  }
  UTILLog::initLogFileName(Op::text(iLogFile));
  PROCManager::getInstance()->setCommand(kStateDetailsUpdate);
  const HRESULT rc = worker->startStateDetailsFactory(iProcessId);
  if (rc < 0) op.failWithoutArgument(Op::kStateDetailsFailed);
  UTILLog::closeLogFile();
  return rc;
}

HRESULT RQ3ECAACATScriptFactory::activateMultiProcHighlightParentSD(const CATBSTR& iLogFile,
                                                                    CATLONG iProcessId) {
  Op op("activateMultiProcHighlightParentSD", Op::kJournalled | Op::kNoResult);
  return activateChain<RQ3CAACmdMultiProcHighlightParentSDMain>(
      op, iLogFile, iProcessId, "p_HPSD", "RQ3CAACmdMultiProcHighlightParentSDMain :: activate");
}

HRESULT RQ3ECAACATScriptFactory::activateMultiProcCheckOutSD(const CATBSTR& iLogFile, CATLONG iProcessId) {
  Op op("activateMultiProcCheckOutSD", Op::kJournalled | Op::kNoResult);
  return activateChain<RQ3CAACmdMultiProcCheckOutSDMain>(op, iLogFile, iProcessId, "p_checkout_sd",
                                                         "RQ3CAACmdMultiProcCheckOutSDMain :: activate");
}

HRESULT RQ3ECAACATScriptFactory::startStateDetailsFactory(CATLONG iProcessId) {
  Op op("startStateDetailsFactory", Op::kJournalled | Op::kNoResult);
  // Under the command identifier the script has set.
  std::unique_ptr<RQ3CAACmdStateDetailsFactory> worker(new (std::nothrow) RQ3CAACmdStateDetailsFactory);
  if (!worker) return op.fail(Op::kNoWorker, "StateDetails", S_OK);
  return op.end(op.checked(worker->startStateDetailsFactory(iProcessId), "startStateDetailsFactory"));
}

HRESULT RQ3ECAACATScriptFactory::checkOutCtxFactory() {
  Op op("checkOutCtxFactory", Op::kJournalled | Op::kNoResult);
  // Under the command identifier the script has set.
  std::unique_ptr<RQ3CAACmdLifeCycleFactory> worker(new (std::nothrow) RQ3CAACmdLifeCycleFactory);
  if (!worker) return op.fail(Op::kNoWorker, "CheckOut", E_FAIL);
  return op.end(op.checked(worker->startLifeCycleFactory(), "CheckOut"));
}
