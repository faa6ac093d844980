/*
 * Marks the running process as the creation of a product dataset, then lets initiateAndAsk
 * initiate it and send the companion the request.
 */
#include "RQ3CAACmdCreateCATProductDatasetFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdCreateCATProductDatasetFactory::_CteCLASS_NAME(
    "RQ3CAACmdCreateCATProductDatasetFactory::");

RQ3CAACmdCreateCATProductDatasetFactory::RQ3CAACmdCreateCATProductDatasetFactory() = default;
RQ3CAACmdCreateCATProductDatasetFactory::~RQ3CAACmdCreateCATProductDatasetFactory() = default;

HRESULT RQ3CAACmdCreateCATProductDatasetFactory::startCreateCATProductDatasetFactory(
    long lock, unsigned char& failFlag) {
  const EMHOperation op(_CteCLASS_NAME, "startCreateCATProductDatasetFactory", EMHOperation::kUntraced);
  // Starts at 0, so that only a failure inside initiateAndAsk, which gets its address, makes the
  // run give the lock back.
  failFlag = 0;
  PROCManager::getInstance()->setProcessCreateCATProductDataset();
  return initiateAndAsk(
      op, 7401, "run createCATProductDataset...",
      [](SOCKManager& c, long id) { return c.createCATProductDataset(id); }, lock, &failFlag);
}
