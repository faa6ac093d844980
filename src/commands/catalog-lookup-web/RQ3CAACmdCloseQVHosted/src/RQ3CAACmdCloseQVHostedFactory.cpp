/*
 * Closes the hosted web client's window within a named process, which is released whether or not
 * the close took place.
 */
#include "RQ3CAACmdCloseQVHostedFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"
#include "QVManager.h"

const CATUnicodeString RQ3CAACmdCloseQVHostedFactory::_CteCLASS_NAME("RQ3CAACmdCloseQVHostedFactory::");

RQ3CAACmdCloseQVHostedFactory::RQ3CAACmdCloseQVHostedFactory() = default;
RQ3CAACmdCloseQVHostedFactory::~RQ3CAACmdCloseQVHostedFactory() = default;

HRESULT RQ3CAACmdCloseQVHostedFactory::startCloseQVHostedFactory() {
  const EMHOperation op(_CteCLASS_NAME, "startCloseQVHostedFactory", EMHOperation::kUntraced);
  PROCManager::getInstance()->setProcessFromCommand(83);
  HRESULT rc = initiateProcess();
  // With no QVManager instance, rc keeps the success code of initiateProcess, so having nothing to
  // close is no failure.
  if (FAILED(rc))
    op.fail(6801, "initiateProcess");
  else if (QVManager* webClient = QVManager::getInstance())
    rc = webClient->closeWindow(1);
  releaseProcess();
  return rc;
}
