/*
 * Names the check-in process to PROCManager, then hands initiateAndAsk the error number and the
 * request to send.
 */
#include "RQ3CAACmdCheckInQVFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdCheckInQVFactory::_CteCLASS_NAME("RQ3CAACmdCheckInQVFactory::");

RQ3CAACmdCheckInQVFactory::RQ3CAACmdCheckInQVFactory() = default;
RQ3CAACmdCheckInQVFactory::~RQ3CAACmdCheckInQVFactory() = default;

HRESULT RQ3CAACmdCheckInQVFactory::startCheckInQVFactory() {
  const EMHOperation op(_CteCLASS_NAME, "startCheckInQVFactory", EMHOperation::kUntraced);
  PROCManager::getInstance()->setProcessCheckInQV();
  // checkInQV takes no lock identifier, so 0 is passed and the lambda ignores it.
  return initiateAndAsk(
      op, 7001, "run checkInQV...", [](SOCKManager& c, long) { return c.checkInQV(); }, 0);
}
