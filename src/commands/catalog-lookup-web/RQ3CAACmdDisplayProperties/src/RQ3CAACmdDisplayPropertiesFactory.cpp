/*
 * Runs the display of properties as one inherited lookup: the method only fills a Lookup record
 * and returns what lookUpAndAsk makes of it, passing the caller's lock on unchanged.
 */
#include "RQ3CAACmdDisplayPropertiesFactory.h"

#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdDisplayPropertiesFactory::_CteCLASS_NAME(
    "RQ3CAACmdDisplayPropertiesFactory::");

RQ3CAACmdDisplayPropertiesFactory::RQ3CAACmdDisplayPropertiesFactory() = default;
RQ3CAACmdDisplayPropertiesFactory::~RQ3CAACmdDisplayPropertiesFactory() = default;

HRESULT RQ3CAACmdDisplayPropertiesFactory::startDisplayPropertiesProcess(long lock) {
  // 99, 5901 and 5902 also stand in the command's kRules; keep both places in step.
  const Lookup lookup = {99,
                         5901,
                         5902,
                         "run DisplayPropertiesCommand...",
                         sent<&SOCKManager::displayPropertiesCommand>,
                         false,
                         "Document active is not valide. Process is stopped."};
  return lookUpAndAsk(_CteCLASS_NAME, "startDisplayPropertiesProcess", lookup, lock);
}
