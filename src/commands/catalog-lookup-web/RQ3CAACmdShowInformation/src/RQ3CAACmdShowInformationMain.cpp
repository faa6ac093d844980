/*
 * Runs the show-information command from start to end: it sets the command, loads the
 * configuration and, if the settings are activated, makes one worker, runs it and deletes it. The
 * load must come before the settings are looked at, because it refreshes them.
 */
#include <new>

#include "EMHOperation.h"
#include "ENVManager.h"
#include "IWSettings.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdShowInformation.h"
#include "RQ3CAACmdShowInformationFactory.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdShowInformation, RQ3CAACmdShowInformation_COMMANDS)

CATImplementClass(RQ3CAACmdShowInformationMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdShowInformationMain::_CteCLASS_NAME("RQ3CAACmdShowInformationMain::");

namespace {

const int kCommand = 112;
const long kNoLock = -2;  // no companion lock: nothing to unlock either
const int kErrFailed = 6501;
const int kErrWorker = 6502;

}  // namespace

RQ3CAACmdShowInformationMain::RQ3CAACmdShowInformationMain(CATCommand* parent, const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdShowInformationMain::~RQ3CAACmdShowInformationMain() = default;

HRESULT RQ3CAACmdShowInformationMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  PROCManager::getInstance()->setCommand(kCommand);
  // The start re-reads the information window's settings.
  const HRESULT rc = ENVManager::getInstance()->load(kCommand, kNoLock, 0);
  if (FAILED(rc)) {
    op.fail(kErrFailed, "ENVManager::load");
  } else if (IWSettings* settings = IWSettings::getInstance(); settings && settings->isActivated()) {
    // The nothrow form gives null when memory runs out, which is reported below instead of thrown
    // into the host.
    auto* worker = new (std::nothrow) RQ3CAACmdShowInformationFactory;
    if (!worker) {
      op.fail(kErrWorker, "p_show_info_factory");
    } else {
      // The worker reports its own failure; execute still answers with the result of the load.
      worker->startShowInformationFactory();
      delete worker;
    }
  }
  op.end(rc);
  JNLManager::getInstance()->close();
  return rc;
}
