/*
 * Asks the companion to show its environment panel and acts on the result file it leaves. The
 * request must come before the file is read, because the file holds that request's outcome. The
 * process state is released on every path, including the one without a socket.
 */
#include "RQ3CAACmdStartCorvaneFactory.h"

#include "APIDialog.h"
#include "EMHOperation.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "SOCKManager.h"

const CATUnicodeString RQ3CAACmdStartCorvaneFactory::_CteCLASS_NAME("RQ3CAACmdStartCorvaneFactory::");

RQ3CAACmdStartCorvaneFactory::RQ3CAACmdStartCorvaneFactory() = default;
RQ3CAACmdStartCorvaneFactory::~RQ3CAACmdStartCorvaneFactory() = default;

namespace {

const int kErrFailed = 5401;
const int kErrCall = 5402;

}  // namespace

HRESULT RQ3CAACmdStartCorvaneFactory::startStartCorvaneFactory() {
  const EMHOperation op(_CteCLASS_NAME, "startStartCorvaneFactory", EMHOperation::kUntraced);
  PROCManager::getInstance()->setProcessStartCorvane();
  HRESULT rc = 0;
  if (!_p_socket) {
    op.fail(kErrFailed, "_p_corvane");
  } else {
    HMONITOR monitor = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    if (FAILED(APIDialog::getCATIAWindowProperties(monitor, x, y, width, height)))
      op.fail(kErrCall, "getCATIAWindowProperties");
    _p_socket->showClientEnvPanelCommand(monitor, x, y, width, height);
    unsigned char ok = 0, web = 0;
    // Both flags start at 0, so a result file that cannot be read is reported and then also ends
    // in the warning and E_FAIL.
    if (FAILED(_tools.readResultFileAndGetClient(ok, web))) op.fail(kErrCall, "readResultFileAndGetClient");
    if (!ok) {
      RQ3CAAIHMMessageDialog::showWarning(0, 11102);
      rc = E_FAIL;
    } else if (web && FAILED(_tools.startQuillView())) {
      op.fail(kErrCall, "startQuillView");
    }
  }
  releaseProcess();
  return rc;
}
