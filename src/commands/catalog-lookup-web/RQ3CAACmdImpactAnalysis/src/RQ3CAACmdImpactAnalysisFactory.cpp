/*
 * Runs the impact analysis as one inherited lookup, described by a Lookup record and carried out
 * by lookUpAndAsk under the caller's lock.
 */
#include "RQ3CAACmdImpactAnalysisFactory.h"

#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdImpactAnalysisFactory::_CteCLASS_NAME("RQ3CAACmdImpactAnalysisFactory::");

RQ3CAACmdImpactAnalysisFactory::RQ3CAACmdImpactAnalysisFactory() = default;
RQ3CAACmdImpactAnalysisFactory::~RQ3CAACmdImpactAnalysisFactory() = default;

HRESULT RQ3CAACmdImpactAnalysisFactory::startImpactAnalysisProcess(long lock) {
  // 98, 5801 and 5802 must match the command's kRules.
  const Lookup lookup = {
      98,    5801,   5802, "run ImpactAnalysisCommand...", sent<&SOCKManager::impactAnalysisCommand>,
      false, nullptr};
  return lookUpAndAsk(_CteCLASS_NAME, "startImpactAnalysisProcess", lookup, lock);
}
