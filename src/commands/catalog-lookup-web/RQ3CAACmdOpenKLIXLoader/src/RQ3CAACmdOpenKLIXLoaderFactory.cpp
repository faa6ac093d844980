/*
 * Sends the companion one request to open its loader, between setting the process for command 93
 * and releasing it.
 */
#include "RQ3CAACmdOpenKLIXLoaderFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdOpenKLIXLoaderFactory::_CteCLASS_NAME("RQ3CAACmdOpenKLIXLoaderFactory::");

RQ3CAACmdOpenKLIXLoaderFactory::RQ3CAACmdOpenKLIXLoaderFactory() = default;
RQ3CAACmdOpenKLIXLoaderFactory::~RQ3CAACmdOpenKLIXLoaderFactory() = default;

HRESULT RQ3CAACmdOpenKLIXLoaderFactory::startOpenKLIXLoaderFactory(long lock) {
  const EMHOperation op(_CteCLASS_NAME, "startOpenKLIXLoaderFactory", EMHOperation::kUntraced);
  PROCManager::getInstance()->setProcessFromCommand(93);
  // Stands as the result without a companion client; otherwise the request's own result replaces
  // it.
  HRESULT rc = E_FAIL;
  if (_p_socket)
    rc = _p_socket->openKLIXLoaderCommand(lock);
  else
    op.fail(5601, "_p_corvane");
  releaseProcess();
  return rc;
}
