/*
 * Tells the gateway to stop, then releases the process; a missing socket counts as a failed
 * request, and either is only journalled, so the run gets 0 in each case.
 */
#include "RQ3CAACmdDisconnectGatewayFactory.h"

#include "JNLManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdDisconnectGatewayFactory::_CteCLASS_NAME(
    "RQ3CAACmdDisconnectGatewayFactory::");

RQ3CAACmdDisconnectGatewayFactory::RQ3CAACmdDisconnectGatewayFactory() = default;
RQ3CAACmdDisconnectGatewayFactory::~RQ3CAACmdDisconnectGatewayFactory() = default;

HRESULT RQ3CAACmdDisconnectGatewayFactory::startDisconnectGatewayFactory() {
  if (!_p_socket || FAILED(_p_socket->disconnectGateway()))
    JNLManager::getInstance()->writeMsg("disconnectGateway is Failed.");
  releaseProcess();
  return 0;
}
