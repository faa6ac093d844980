/*
 * Opens the web client as one process of command 88: the process state is set first, and the
 * returned result is that of startQuillView alone.
 */
#include "RQ3CAACmdStartQVHostedFactory.h"

#include "EMHOperation.h"
#include "PROCManager.h"

const CATUnicodeString RQ3CAACmdStartQVHostedFactory::_CteCLASS_NAME("RQ3CAACmdStartQVHostedFactory::");

RQ3CAACmdStartQVHostedFactory::RQ3CAACmdStartQVHostedFactory() = default;
RQ3CAACmdStartQVHostedFactory::~RQ3CAACmdStartQVHostedFactory() = default;

HRESULT RQ3CAACmdStartQVHostedFactory::startStartQVHostedFactory() {
  const EMHOperation op(_CteCLASS_NAME, "startStartQVHostedFactory", EMHOperation::kUntraced);
  PROCManager::getInstance()->setProcessFromCommand(88);
  if (FAILED(initiateProcess())) op.fail(7902, "initiateProcess");
  const HRESULT rc = _tools.startQuillView();
  if (FAILED(rc)) op.fail(7902, "startQuillView");
  // Reached after either failure above, as neither returns early; without it the worker would hold
  // the model session until its destructor.
  releaseProcess();
  return rc;
}
