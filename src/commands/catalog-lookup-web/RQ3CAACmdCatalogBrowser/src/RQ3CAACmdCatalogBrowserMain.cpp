#include "RQ3CAACmdCatalogBrowserMain.h"

#include <new>

#include "EMHOperation.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdCatalogBrowser.h"
#include "RQ3CAACmdCatalogBrowserFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"
#include "UTILTime.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdCatalogBrowser, RQ3CAACmdCatalogBrowser_COMMANDS)

CATImplementClass(RQ3CAACmdCatalogBrowserMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdCatalogBrowserMain::_CteCLASS_NAME("RQ3CAACmdCatalogBrowserMain::");
const CATUnicodeString RQ3CAACmdCatalogBrowserFactory::_CteCLASS_NAME("RQ3CAACmdCatalogBrowserFactory::");

namespace {

const int kCommand = 106;
const int kErr = 7701;
const int kMsgCancelled = 11102;
const char kProcessLog[] = "Mav2CatalogBrowser.log";

}  // namespace

RQ3CAACmdCatalogBrowserMain::RQ3CAACmdCatalogBrowserMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdCatalogBrowserMain::~RQ3CAACmdCatalogBrowserMain() = default;

HRESULT RQ3CAACmdCatalogBrowserMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  if (!RQ3CAAToolsCommon::checkTempDirectories()) return op.end(E_FAIL);
  PROCManager::getInstance()->setCommand(kCommand);
  long lock = 0;
  if (FAILED(UTILTime::getTimestamp(lock))) return op.fail(kErr, "UTILTime::getTimestamp", E_FAIL);
  ENVManager* environment = ENVManager::getInstance();
  HRESULT rc = environment->load(kCommand, lock, 0);
  if (FAILED(rc)) {
    RQ3CAAIHMMessageDialog::showError(0, kMsgCancelled);
    return op.fail(kErr, "ENVManager::load", rc);
  }
  UTILLog::initLogFileName(environment->getTempDirectory() + kProcessLog);
  auto* worker = new (std::nothrow) RQ3CAACmdCatalogBrowserFactory;
  if (!worker) {
    op.fail(kErr, "p_catalog_browser_factory");
    rc = E_FAIL;
  } else {
    rc = worker->startCatalogBrowserFactory();
    if (FAILED(rc)) op.fail(kErr, "startCatalogBrowserFactory");
  }
  if (SOCKManager* socket = environment->getSocket()) socket->unlockServer(lock);
  SOCKManagerForProgressBar::removeInstance();
  UTILLog::closeLogFile();
  delete worker;
  return op.end(rc);
}
