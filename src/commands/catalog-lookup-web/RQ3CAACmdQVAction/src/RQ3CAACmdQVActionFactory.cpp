/*
 * Turns a page command's number into one request to the companion; the numbers tested must match
 * the rows of RQ3CAACmdQVAction_COMMANDS.
 */
#include "RQ3CAACmdQVActionFactory.h"

#include "PROCManager.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdQVActionFactory::_CteCLASS_NAME("RQ3CAACmdQVActionFactory::");

RQ3CAACmdQVActionFactory::RQ3CAACmdQVActionFactory() = default;
RQ3CAACmdQVActionFactory::~RQ3CAACmdQVActionFactory() = default;

HRESULT RQ3CAACmdQVActionFactory::startQVActionProcess(int commandId) {
  PROCManager::getInstance()->setProcessFromCommand(commandId);
  if (_p_socket) {
    if (commandId == 91) _p_socket->updateQVCommand();
    if (commandId == 109) _p_socket->qvGoBackOnePageCommand();
    if (commandId == 110) _p_socket->qvGoForwardOnePageCommand();
  }
  releaseProcess();
  // The same value whether or not a request went, so the caller cannot tell the two apart.
  return 0;
}
