/*
 * Finishes a lock that the companion handed over instead of taking one of its own. execute sets
 * the command, loads the run's environment, and only then can read the lock identifier from
 * PROCManager. A worker runs when the load succeeded; the unlock and the closing of the journal
 * follow in either case.
 */
#include "RQ3CAACmdReloadCatalogBrowserMain.h"

#include <new>

#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdReloadCatalogBrowser.h"
#include "RQ3CAACmdReloadCatalogBrowserFactory.h"
#include "RQ3CAAToolsCommon.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdReloadCatalogBrowser, RQ3CAACmdReloadCatalogBrowser_COMMANDS)

CATImplementClass(RQ3CAACmdReloadCatalogBrowserMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdReloadCatalogBrowserMain::_CteCLASS_NAME(
    "RQ3CAACmdReloadCatalogBrowserMain::");

namespace {

const int kCommand = 116;

}  // namespace

RQ3CAACmdReloadCatalogBrowserMain::RQ3CAACmdReloadCatalogBrowserMain(CATCommand* parent,
                                                                     const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdReloadCatalogBrowserMain::~RQ3CAACmdReloadCatalogBrowserMain() = default;

HRESULT RQ3CAACmdReloadCatalogBrowserMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  // Returns without unlocking, as no lock identifier has been loaded yet.
  if (!RQ3CAAToolsCommon::checkTempDirectories()) return op.end(E_FAIL);
  PROCManager* process = PROCManager::getInstance();
  process->setCommand(kCommand);
  // The lock identifier is the one the companion wrote into "runFromCor".
  ENVManager* environment = ENVManager::getInstance();
  HRESULT rc = environment->load(kCommand, 0, 0);
  // Declared outside the branch so that the delete at the end can reach it; it stays null when the
  // load fails.
  RQ3CAACmdReloadCatalogBrowserFactory* worker = nullptr;
  if (SUCCEEDED(rc)) {
    worker = new (std::nothrow) RQ3CAACmdReloadCatalogBrowserFactory;
    // The code may differ from E_FAIL here, because the unlock below does not depend on rc.
    rc = worker ? worker->startReloadCatalogBrowserProcess() : E_OUTOFMEMORY;
  }
  unlockCompanion(process->getLockIdentifier());
  op.end(rc);
  JNLManager::getInstance()->close();
  delete worker;
  return rc;
}
