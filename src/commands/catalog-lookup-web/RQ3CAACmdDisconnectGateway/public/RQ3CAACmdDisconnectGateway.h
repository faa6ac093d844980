// The command of the stop of the gateway, made by name: the host's
// dictionary gets "fctCreateRQ3CAACmdDisconnectGatewayMain", which makes the command behind the header
// "Mav2DisconnectGateway" (command 66) and asks the host to activate it. The library registers it from its
// registration function, which the host runs when it loads "RQ3CAACmdDisconnectGateway":
//
//   RQ3CAACmdDisconnectGatewayTable().install();
//   CATAfrStartCommand("Mav2DisconnectGateway");
#pragma once

#include "RQ3CAACmdDisconnectGatewayMain.h"
#include "RQ3CAACmdTable.h"

// clang-format off
#define RQ3CAACmdDisconnectGateway_COMMANDS(X) \
  X(RQ3CAACmdDisconnectGatewayMain, RQ3CAACmdDisconnectGatewayMain, "Mav2DisconnectGateway", 66)
// clang-format on

RQ3CAACMD_DECLARE_LIBRARY(RQ3CAACmdDisconnectGateway, RQ3CAACmdDisconnectGateway_COMMANDS);
