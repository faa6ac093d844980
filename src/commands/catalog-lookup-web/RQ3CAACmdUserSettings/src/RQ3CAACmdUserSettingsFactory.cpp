/*
 * Sends the companion one request under the caller's lock identifier, then releases the process
 * whether or not the request succeeded.
 */
#include "RQ3CAACmdUserSettingsFactory.h"

#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdUserSettingsFactory::_CteCLASS_NAME("RQ3CAACmdUserSettingsFactory::");

RQ3CAACmdUserSettingsFactory::RQ3CAACmdUserSettingsFactory() = default;
RQ3CAACmdUserSettingsFactory::~RQ3CAACmdUserSettingsFactory() = default;

HRESULT RQ3CAACmdUserSettingsFactory::startUserSettingsFactory(long lock) {
  PROCManager::getInstance()->setProcessUserSettings();
  // The lambda captures nothing, so it converts to the plain function pointer CompanionRequest;
  // the lock therefore travels separately and comes back as id.
  const HRESULT rc = askCompanion(
      "run UserSettingsCommand ... ", [](SOCKManager& c, long id) { return c.userSettingsCommand(id); },
      lock);
  releaseProcess();
  // Folds every success code into 0: S_FALSE (1) becomes 0, while E_FAIL passes unchanged.
  return FAILED(rc) ? rc : 0;
}
