/*
 * Describes command 74 to the shared lookUpAndAsk, which resolves what is to be shown, writes
 * "documents.txt" and only then calls the lambda that sends the request.
 */
#include "RQ3CAACmdShowInCorvaneFactory.h"

#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdShowInCorvaneFactory::_CteCLASS_NAME("RQ3CAACmdShowInCorvaneFactory::");

RQ3CAACmdShowInCorvaneFactory::RQ3CAACmdShowInCorvaneFactory() = default;
RQ3CAACmdShowInCorvaneFactory::~RQ3CAACmdShowInCorvaneFactory() = default;

HRESULT RQ3CAACmdShowInCorvaneFactory::startShowInCorvaneProcess(long lock) {
  // The null stop text means a failed document lookup adds no journal line.
  const Lookup lookup = {74,
                         5301,
                         5302,
                         "run showInCorvaneCommand...",
                         [](SOCKManager& c, long id) { return c.showInCorvaneCommand(id); },
                         true,
                         nullptr};
  return lookUpAndAsk(_CteCLASS_NAME, "startShowInCorvaneProcess", lookup, lock);
}
