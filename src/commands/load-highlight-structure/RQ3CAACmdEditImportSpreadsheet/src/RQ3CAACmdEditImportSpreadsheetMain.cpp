// The import-spreadsheet editing command: its command run.
#include "RQ3CAACmdEditImportSpreadsheetMain.h"

#include <memory>
#include <new>

#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdEditImportSpreadsheet.h"
#include "RQ3CAACmdEditImportSpreadsheetFactory.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "SOCKManagerForProgressBar.h"
#include "SpreadsheetOperation.h"
#include "UTILTime.h"

using namespace rq3sprdsht;

// A run has three stages: the start, which takes a timestamp as lock identifier and loads the
// configuration with it; the worker's process, entered only if the start succeeded; and an ending
// common to all outcomes. The result travels in one variable instead of early returns, so that the
// ending, which gives the companion's lock back, cannot be skipped.
CATImplementClass(RQ3CAACmdEditImportSpreadsheetMain, Implementation, RQ3CAACmdBaseCommandCAA, CATNull);

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdEditImportSpreadsheet, RQ3CAACmdEditImportSpreadsheet_COMMANDS)

const CATUnicodeString RQ3CAACmdEditImportSpreadsheetMain::_CteCLASS_NAME(
    "RQ3CAACmdEditImportSpreadsheetMain::");

RQ3CAACmdEditImportSpreadsheetMain::RQ3CAACmdEditImportSpreadsheetMain(CATCommand* parent,
                                                                       const CATString& name)
    : RQ3CAACmdBaseCommandCAA(parent, name) {}

RQ3CAACmdEditImportSpreadsheetMain::~RQ3CAACmdEditImportSpreadsheetMain() = default;

HRESULT RQ3CAACmdEditImportSpreadsheetMain::execute() {
  PROCManager::getInstance()->setCommand(kCommandId);
  long lock = 0;
  HRESULT rc = S_OK;
  {
    // The journal opens with the configuration: what fails before is only reported.
    EMHOperation start(_CteCLASS_NAME, "execute", EMHOperation::kUntraced);
    // The load needs the identifier, so it is not tried when the timestamp fails.
    if (FAILED(UTILTime::getTimestamp(lock))) {
      rc = start.fail(kErrFailed, "UTILTime::getTimestamp", E_FAIL);
    } else if (FAILED(ENVManager::getInstance()->load(kCommandId, lock, 0))) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      rc = start.fail(kErrFailed, "ENVManager::EditImportSpreadsheet", E_FAIL);
    }
  }
  // Declared outside the block so that the worker outlives the closing steps; it is destroyed only
  // after the unlock request.
  std::unique_ptr<RQ3CAACmdEditImportSpreadsheetFactory> worker;
  if (SUCCEEDED(rc)) {
    // The operation's scope ends with this block, before the journal is closed below.
    EMHOperation op(_CteCLASS_NAME, "execute");
    // A failed allocation gives null instead of an exception, which would leave without running
    // the ending.
    worker.reset(new (std::nothrow) RQ3CAACmdEditImportSpreadsheetFactory);
    if (!worker) {
      rc = op.fail(kErrFailed, "p_edit_import_spreadsheet_factory", E_FAIL);
    } else {
      rc = worker->startEditImportSpreadsheetProcess(kCommandId);
      if (FAILED(rc)) op.fail(kErrFailed, "startEditImportSpreadsheetProcess");
      op.end(rc);
    }
  }
  SOCKManagerForProgressBar::removeInstance();
  journal()->close();
  unlockCompanion(lock);
  worker.reset();
  return rc;
}
