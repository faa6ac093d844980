/*
 * Marks the running process as the creation of a part dataset and has the companion do the work,
 * leaving both the initiation and the request to initiateAndAsk.
 */
#include "RQ3CAACmdCreateCATPartDatasetFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdCreateCATPartDatasetFactory::_CteCLASS_NAME(
    "RQ3CAACmdCreateCATPartDatasetFactory::");

RQ3CAACmdCreateCATPartDatasetFactory::RQ3CAACmdCreateCATPartDatasetFactory() = default;
RQ3CAACmdCreateCATPartDatasetFactory::~RQ3CAACmdCreateCATPartDatasetFactory() = default;

HRESULT RQ3CAACmdCreateCATPartDatasetFactory::startCreateCATPartDatasetFactory(long lock,
                                                                               unsigned char& failFlag) {
  const EMHOperation op(_CteCLASS_NAME, "startCreateCATPartDatasetFactory", EMHOperation::kUntraced);
  // Cleared before the call because initiateAndAsk gets its address and raises it on failure,
  // which makes the run unlock.
  failFlag = 0;
  PROCManager::getInstance()->setProcessCreateCATPartDataset();
  return initiateAndAsk(
      op, 7301, "run createCATPartDataset...",
      [](SOCKManager& c, long id) { return c.createCATPartDataset(id); }, lock, &failFlag);
}
