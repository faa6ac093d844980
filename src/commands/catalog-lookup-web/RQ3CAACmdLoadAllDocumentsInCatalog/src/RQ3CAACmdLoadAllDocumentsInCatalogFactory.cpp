/*
 * Has the companion load the documents of the catalog shown in the catalog browser, then shows
 * that catalog again when the result calls for it. The request itself carries only the lock
 * identifier, so the options file, the session file and documents.txt are written before it goes.
 * The outcome is read back through _tools.getResultInfo. Without a catalog browser nothing is sent
 * and the run succeeds.
 */
#include "RQ3CAACmdLoadAllDocumentsInCatalogFactory.h"

#include "CATDocument.h"
#include "CATSessionServices.h"
#include "CatalogBrowserManager.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "EnumResultStatus.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsDocument.h"
#include "SOCKManager.h"
#include "TYPVectorCATUnicodeString.h"
#include "VekDMToXML.h"

const CATUnicodeString RQ3CAACmdLoadAllDocumentsInCatalogFactory::_CteCLASS_NAME(
    "RQ3CAACmdLoadAllDocumentsInCatalogFactory::");

namespace {

const int kErr = 9101;
const int kMsgCancelled = 11102;
const char kDocumentsFile[] = "documents.txt";

}  // namespace

HRESULT RQ3CAACmdLoadAllDocumentsInCatalogFactory::startLoadAllDocumentsInCatalogProcess(long lockId,
                                                                                         int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startLoadAllDocumentsInCatalogProcess");
  const int set = PROCManager::getInstance()->setProcessFromCommand(commandId);
  // The negative result doubles as the HRESULT: its sign bit makes it a failure, so -1 becomes
  // 0xFFFFFFFF.
  if (set < 0) return op.fail(kErr, "PROCManager::setProcessFromCommand", static_cast<HRESULT>(set));
  if (FAILED(initiateProcess())) op.fail(kErr, "startProcess");
  HRESULT rc = S_OK;
  if (CatalogBrowserManager* manager = CatalogBrowserManager::getInstance()) {
    JNLManager* journal = JNLManager::getInstance();
    CATUnicodeString catalog;
    if (FAILED(manager->getOpenedCatalogFile(catalog))) {
      releaseProcess();
      return op.fail(kErr, "CatalogBrowserManager::getOpenedCatalogFile()", E_FAIL);
    }
    journal->writeMsg("Current file in Catalag Browser is : %s", catalog.CastToCharPtr());
    manager->openCatalogFile(catalog);
    if (FAILED(writeCatiaOptionsFile())) {
      op.fail(kErr, "writeCatiaOptionsFile");
      // Sets rc instead of returning, so that the release at the end still runs.
      rc = E_FAIL;
    } else if (FAILED(_tools.writeCADFilesInSessionFile())) {
      op.fail(kErr, "writeCADFilesInSessionFile");
      rc = E_FAIL;
    }
    if (SUCCEEDED(rc)) {
      CATListValCATUnicodeString files;
      files.Append(catalog);
      {
        // The inner block ends the writer's life before the request goes out, so nothing is left
        // for its destructor to do later.
        VekDMToXML writer((_p_environment->getTempDirectory() + kDocumentsFile).CastToCharPtr());
        writer.writeDocumentsForCatalogBrowser(files);
      }
      RQ3CAAIHMMessageDialog::updateCATIAStatusBarMessage("export_missing_docs");
      journal->writeMsg("run LoadAllDocumentsInCatalog...");
      _p_socket->LoadAllDocumentsInCatalog(lockId);
      journal->writeMsg("run LoadAllDocumentsInCatalog...100%%");
      // Starts as an error, so a status that getResultInfo leaves untouched counts as a failure.
      EnumResultStatus status = RESULT_STATUS_ERROR;
      TYPVectorCATUnicodeString lines;
      _tools.getResultInfo(status, lines);
      if (status != RESULT_STATUS_OK) {
        RQ3CAAIHMMessageDialog::showError(0, kMsgCancelled);
        rc = E_FAIL;
      } else if (lines.size() > 1) {
        // Reached with two or more result lines; with none or one the browser stays as it is.
        journal->writeMsg("Need to reopen catalog browser");
        manager->closeWindow(0);
        CATDocument* document = nullptr;
        // The unlock sits between closing and reopening, and is skipped when the session does not
        // hold the catalog.
        if (SUCCEEDED(RQ3CAAToolsDocument::getDocumentInSession(catalog, document)) && document)
          CATUnLockDocument(*document);
        manager->openCatalogFile(catalog);
      }
    }
  }
  releaseProcess();
  return op.end(rc);
}
