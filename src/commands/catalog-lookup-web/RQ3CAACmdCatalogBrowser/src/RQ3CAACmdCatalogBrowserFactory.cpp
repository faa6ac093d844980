/*
 * Opens the catalog browser for the active document, reusing the browser manager when one exists,
 * then asks it which catalog is shown. When that catalog has a side file, a second command is
 * started to load its documents. The process named at the start is released whichever branch ran.
 */
#include "RQ3CAACmdCatalogBrowserFactory.h"

#include "CATCommandHeader.h"
#include "CatalogBrowserManager.h"
#include "EMHOperation.h"
#include "PROCManager.h"
#include "UTILFile.h"

namespace {

const int kErr = 7701;
const char kLoadAllHeader[] = "Mav2LoadAllDocumentsInCatalog";

}  // namespace

HRESULT RQ3CAACmdCatalogBrowserFactory::startCatalogBrowserFactory() {
  EMHOperation op(_CteCLASS_NAME, "startCatalogBrowserFactory");
  PROCManager::getInstance()->setProcessCatalogBrowser();
  HRESULT rc = S_OK;
  CATDocument* active = nullptr;
  CatalogBrowserManager* manager = nullptr;
  if (FAILED(_tools.getActiveCATDocument(active, 1)) || !active) {
    rc = E_FAIL;
    op.fail(kErr, "getActiveCATDocument");
  } else if (!(manager = CatalogBrowserManager::isInstantiated() ? CatalogBrowserManager::getInstance()
                                                                 : CatalogBrowserManager::createInstance())) {
    rc = E_FAIL;
    op.fail(kErr, "CatalogBrowserManager::createInstance()");
  } else if (SUCCEEDED(manager->openWindow(1))) {
    // The side file's name is the whole catalog path plus ".dat", so Parts.catalog needs
    // Parts.catalog.dat.
    CATUnicodeString catalog;
    if (FAILED(manager->getOpenedCatalogFile(catalog))) {
      rc = E_FAIL;
      op.fail(kErr, "CatalogBrowserManager::getOpenedCatalogFile()");
    } else if (UTILFile::existingFile(catalog + "." + "dat")) {
      CATCommandHeader* header = nullptr;
      // Without this header the load-all is skipped and rc stays S_OK.
      if (SUCCEEDED(CATAfrGetCommandHeader(kLoadAllHeader, header)) && header)
        CATAfrStartCommand(kLoadAllHeader);
    }
  }
  releaseProcess();
  return op.end(rc);
}
