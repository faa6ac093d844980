// The library's creation function and registration, and the command's rules.
#include "ENVManager.h"
#include "JNLManager.h"
#include "RQ3CAACmdDisconnectGateway.h"
#include "RQ3CAACmdDisconnectGatewayFactory.h"
#include "SOCKManager.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdDisconnectGateway, RQ3CAACmdDisconnectGateway_COMMANDS)

namespace {

// The start-up neither connects nor locks for this command: the gateway is
// told to stop only when it answers.
bool gatewayConnected() {
  const int port = ENVManager::getInstance()->getSocketPort();
  SOCKManager* companion = port == -1 ? nullptr : SOCKManager::getInstance(port);
  if (companion && companion->connectClientToServer()) return true;
  JNLManager::getInstance()->writeMsg("Gateway is not started.");
  return false;
}

const RQ3CAACmdRun::Rules kRules = {
    66,
    RQ3CAACmdRun::kTimeLock,
    RQ3CAACmdRun::kCheckTemp | RQ3CAACmdRun::kQuietProgress | RQ3CAACmdRun::kUntraced,
    RQ3CAACmdRun::kNeverUnlock,
    nullptr,
    0,
    0,
    "RQ3CAACmdDisconnectGatewayFactory",
    nullptr,
    &gatewayConnected};

}  // namespace

RQ3CAACMD_DEFINE_RUN_COMMAND(RQ3CAACmdDisconnectGatewayMain, kRules, RQ3CAACmdDisconnectGatewayFactory,
                             worker.startDisconnectGatewayFactory())
