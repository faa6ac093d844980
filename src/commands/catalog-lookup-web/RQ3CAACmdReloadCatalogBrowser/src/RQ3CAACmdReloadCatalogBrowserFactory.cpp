/*
 * Closes the catalog browser and opens it again on the same catalog and component. What is to be
 * restored lives in the browser, so both the file and the component path are read before the
 * window closes. Each path through the code releases the process once.
 */
#include "RQ3CAACmdReloadCatalogBrowserFactory.h"

#include "CATDocument.h"
#include "CATSessionServices.h"
#include "CatalogBrowserManager.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAToolsDocument.h"

const CATUnicodeString RQ3CAACmdReloadCatalogBrowserFactory::_CteCLASS_NAME(
    "RQ3CAACmdReloadCatalogBrowserFactory::");

HRESULT RQ3CAACmdReloadCatalogBrowserFactory::startReloadCatalogBrowserProcess() {
  EMHOperation op(_CteCLASS_NAME, "startReloadCatalogBrowserProcess");
  JNLManager* journal = JNLManager::getInstance();
  PROCManager::getInstance()->setReloadCatalogBrowserProcess();
  if (FAILED(initiateProcess())) {
    journal->writeMsg("initiateProcess is failed. Cannot reload catalog browser.");
    releaseProcess();
    return op.end(E_FAIL);
  }
  HRESULT rc = S_OK;
  // Without a browser there is nothing to show again, and rc stays S_OK.
  if (CatalogBrowserManager* manager = CatalogBrowserManager::getInstance()) {
    CATUnicodeString catalog;
    if (FAILED(manager->getOpenedCatalogFile(catalog))) {
      journal->writeMsg("getOpenedCatalogFile is failed. Cannot reload catalog browser.");
      rc = E_FAIL;
    } else {
      CATListValCATUnicodeString component;
      manager->getCurrentCompcatalog(component);
      manager->closeWindow(0);
      CATDocument* document = nullptr;
      // The pointer is tested as well as the result, because it is dereferenced next.
      if (SUCCEEDED(RQ3CAAToolsDocument::getDocumentInSession(catalog, document)) && document)
        CATUnLockDocument(*document);
      manager->openCatalogFile(catalog);
      // Comes last, since the path applies to the catalog just opened.
      manager->setCurrectCompcatalog(component);
    }
  }
  releaseProcess();
  return op.end(rc);
}
