/*
 * Carries out a command whose only work is the configuration load, since that load reads the
 * settings file again. The command number is set first, a failed load is reported, and the journal
 * is closed after the operation has ended.
 */
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdShowInformationUpdateSettings.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdShowInformationUpdateSettings,
                         RQ3CAACmdShowInformationUpdateSettings_COMMANDS)

CATImplementClass(RQ3CAACmdShowInfoUpdateSettingsMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

const CATUnicodeString RQ3CAACmdShowInfoUpdateSettingsMain::_CteCLASS_NAME(
    "RQ3CAACmdShowInfoUpdateSettingsMain::");

namespace {

const int kCommand = 113;
const long kNoLock = -2;
const int kErrFailed = 6601;

}  // namespace

RQ3CAACmdShowInfoUpdateSettingsMain::RQ3CAACmdShowInfoUpdateSettingsMain(CATCommand* parent,
                                                                         const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdShowInfoUpdateSettingsMain::~RQ3CAACmdShowInfoUpdateSettingsMain() = default;

HRESULT RQ3CAACmdShowInfoUpdateSettingsMain::execute() {
  EMHOperation op(_CteCLASS_NAME, "execute");
  PROCManager::getInstance()->setCommand(kCommand);
  const HRESULT rc = ENVManager::getInstance()->load(kCommand, kNoLock, 0);
  // A failure does not cut the run short: the operation is still ended and the journal closed
  // before the load's result is returned.
  if (FAILED(rc)) op.fail(kErrFailed, "ENVManager::load");
  op.end(rc);
  JNLManager::getInstance()->close();
  return rc;
}
