// The worker of the stop of the gateway: one start that asks the companion
// for the work, which the companion then does in its own windows.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class RQ3CAACmdDisconnectGatewayFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdDisconnectGatewayFactory::"

  RQ3CAACmdDisconnectGatewayFactory();
  ~RQ3CAACmdDisconnectGatewayFactory();

  // Sends "CloseKPRLessServer" with "CATIA_UUID=CATIA" (the connection stays
  // open); a failure is journalled "disconnectGateway is Failed.". 0.
  HRESULT startDisconnectGatewayFactory();
};
