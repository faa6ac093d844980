/*
 * Asks the companion for its about box in one journalled request, made between naming the process
 * to PROCManager and releasing it.
 */
#include "RQ3CAACmdAboutIntegrationFactory.h"

#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdAboutIntegrationFactory::_CteCLASS_NAME("RQ3CAACmdAboutIntegrationFactory::");

RQ3CAACmdAboutIntegrationFactory::RQ3CAACmdAboutIntegrationFactory() = default;
RQ3CAACmdAboutIntegrationFactory::~RQ3CAACmdAboutIntegrationFactory() = default;

HRESULT RQ3CAACmdAboutIntegrationFactory::startAboutIntegrationFactory(long lock) {
  PROCManager::getInstance()->setProcessAboutIntegration();
  const HRESULT rc = askCompanion(
      "run AboutIntegrationCommand ... ",
      [](SOCKManager& c, long id) { return c.aboutIntegrationCommand(id); }, lock);
  releaseProcess();
  // Success codes collapse to 0, so S_FALSE (1) returns 0, while a failure passes unchanged.
  return FAILED(rc) ? rc : 0;
}
