/*
 * Sends the request of command 92 with the lock and nothing else: no document is looked up and no
 * file written, unlike command 74.
 */
#include "RQ3CAACmdShowInCorvaneFromQVFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdShowInCorvaneFromQVFactory::_CteCLASS_NAME(
    "RQ3CAACmdShowInCorvaneFromQVFactory::");

RQ3CAACmdShowInCorvaneFromQVFactory::RQ3CAACmdShowInCorvaneFromQVFactory() = default;
RQ3CAACmdShowInCorvaneFromQVFactory::~RQ3CAACmdShowInCorvaneFromQVFactory() = default;

HRESULT RQ3CAACmdShowInCorvaneFromQVFactory::startShowInCorvaneFromQVFactory(long lock) {
  const EMHOperation op(_CteCLASS_NAME, "startShowInCorvaneFromQVFactory", EMHOperation::kUntraced);
  PROCManager::getInstance()->setProcessFromCommand(92);
  if (FAILED(initiateProcess())) op.fail(5501, "initiateProcess");
  HRESULT rc = E_FAIL;
  if (_p_socket) {
    _p_socket->ShowInCorvaneFromQVCommand(lock);
    // Means the request was handed to the client, not that the companion has finished.
    rc = 0;
  }
  // Runs also after a failed initiateProcess.
  releaseProcess();
  return rc;
}
