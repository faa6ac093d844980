/*
 * Names the check-out process to PROCManager, then hands initiateAndAsk the error number and the
 * request to send.
 */
#include "RQ3CAACmdCheckOutQVFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdCheckOutQVFactory::_CteCLASS_NAME("RQ3CAACmdCheckOutQVFactory::");

RQ3CAACmdCheckOutQVFactory::RQ3CAACmdCheckOutQVFactory() = default;
RQ3CAACmdCheckOutQVFactory::~RQ3CAACmdCheckOutQVFactory() = default;

HRESULT RQ3CAACmdCheckOutQVFactory::startCheckOutQVFactory() {
  const EMHOperation op(_CteCLASS_NAME, "startCheckOutQVFactory", EMHOperation::kUntraced);
  PROCManager::getInstance()->setProcessCheckOutQV();
  // checkOutQV takes no lock identifier, so the trailing 0 is only a filler the lambda ignores.
  return initiateAndAsk(
      op, 7101, "run checkOutQV...", [](SOCKManager& c, long) { return c.checkOutQV(); }, 0);
}
