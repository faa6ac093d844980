/*
 * Runs the catalog browser command under a companion lock, with a worker and a process log that
 * last for this one run. A worker that fails, or cannot be allocated, still passes through the
 * unlock and the log's closing.
 */
#include "RQ3CAACmdCatalogBrowserMain.h"

#include <new>

#include "EMHOperation.h"
#include "ENVManager.h"
#include "RQ3CAACmdCatalogBrowser.h"
#include "RQ3CAACmdCatalogBrowserFactory.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCatalogBrowser, RQ3CAACmdCatalogBrowser_COMMANDS)

CATImplementClass(RQ3CAACmdCatalogBrowserMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdCatalogBrowserMain::_CteCLASS_NAME("RQ3CAACmdCatalogBrowserMain::");
// The worker's member is defined here, away from its other code; a second definition in the
// worker's source would break the link.
const CATUnicodeString RQ3CAACmdCatalogBrowserFactory::_CteCLASS_NAME("RQ3CAACmdCatalogBrowserFactory::");

namespace {

const int kCommand = 106;
const int kErr = 7701;
const char kProcessLog[] = "Mav2CatalogBrowser.log";

}  // namespace

RQ3CAACmdCatalogBrowserMain::RQ3CAACmdCatalogBrowserMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdCatalogBrowserMain::~RQ3CAACmdCatalogBrowserMain() = default;

HRESULT RQ3CAACmdCatalogBrowserMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  long lock = 0;
  HRESULT rc = startLockedRun(op, kCommand, kErr, lock);
  // The log and the worker do not exist yet, so this return skips the cleanup below.
  if (FAILED(rc)) return op.end(rc);
  ENVManager* environment = ENVManager::getInstance();
  UTILLog::initLogFileName(environment->getTempDirectory() + kProcessLog);
  // The nothrow form yields null instead of an exception, which would bypass unlockCompanion.
  auto* worker = new (std::nothrow) RQ3CAACmdCatalogBrowserFactory;
  if (!worker) {
    op.fail(kErr, "p_catalog_browser_factory");
    rc = E_FAIL;
  } else {
    rc = worker->startCatalogBrowserFactory();
    if (FAILED(rc)) op.fail(kErr, "startCatalogBrowserFactory");
  }
  unlockCompanion(lock);
  SOCKManagerForProgressBar::removeInstance();
  UTILLog::closeLogFile();
  delete worker;
  return op.end(rc);
}
