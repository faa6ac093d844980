/*
 * Connects the scripting object's highlight commands to the worker that does the job. Each derived
 * class supplies its command number; the shared activate stores it in the process manager, runs a
 * worker that lives for this one call and hands the result back.
 */
#include "RQ3CAACmdHighlightMain.h"

#include <new>

#include "EMHOperation.h"
#include "PROCManager.h"
#include "RQ3CAACmdHighlight.h"
#include "RQ3CAACmdHighlightFactory.h"
#include "RQ3CAAToolsCommon.h"

RQ3CAACMD_DEFINE_LIBRARY(RQ3CAACmdHighlight, RQ3CAACmdHighlight_COMMANDS)

CATImplementClass(RQ3CAACmdHighlightMain, Implementation, CATBaseUnknown, CATNull);
CATImplementClass(RQ3CAACmdHighlightSelected, Implementation, RQ3CAACmdHighlightMain, CATNull);
CATImplementClass(RQ3CAACmdHighlightParent, Implementation, RQ3CAACmdHighlightMain, CATNull);
CATImplementClass(RQ3CAACmdHighlightItemRevision, Implementation, RQ3CAACmdHighlightMain, CATNull);

const CATUnicodeString RQ3CAACmdHighlightMain::_CteCLASS_NAME("RQ3CAACmdHighlightMain::");
const CATUnicodeString RQ3CAACmdHighlightSelected::_CteCLASS_NAME("RQ3CAACmdHighlightSelected::");
const CATUnicodeString RQ3CAACmdHighlightParent::_CteCLASS_NAME("RQ3CAACmdHighlightParent::");
const CATUnicodeString RQ3CAACmdHighlightItemRevision::_CteCLASS_NAME("RQ3CAACmdHighlightItemRevision::");

namespace {

const int kErrCallFailed = 4503;

}  // namespace

RQ3CAACmdHighlightMain::RQ3CAACmdHighlightMain() = default;

RQ3CAACmdHighlightMain::~RQ3CAACmdHighlightMain() = default;

HRESULT RQ3CAACmdHighlightMain::activate() {
  EMHOperation op(_CteCLASS_NAME, "activate");
  if (!RQ3CAAToolsCommon::checkTempDirectories()) return op.end(S_OK);
  int command = -1;
  HRESULT rc = getCurrentCommand(command);
  if (FAILED(rc)) return op.fail(kErrCallFailed, "getCurrentCommand", rc);
  // Must come before the worker starts, because startHighlightFactory reads the number back
  // through get_command to choose its input and its matching rules.
  PROCManager::getInstance()->setCommand(command);
  auto* worker = new (std::nothrow) RQ3CAACmdHighlightFactory;
  if (!worker) return op.end(E_OUTOFMEMORY);
  rc = worker->startHighlightFactory();
  // A failure is recorded without returning, so the worker is deleted on this path too and rc
  // reaches the caller unchanged.
  if (rc < 0) op.fail(kErrCallFailed, "RQ3CAACmdHighlightFactory :: startHighlightFactory");
  delete worker;
  return op.end(rc);
}

HRESULT RQ3CAACmdHighlightSelected::getCurrentCommand(int& id) {
  id = 52;
  return S_OK;
}

HRESULT RQ3CAACmdHighlightParent::getCurrentCommand(int& id) {
  id = 59;
  return S_OK;
}

HRESULT RQ3CAACmdHighlightItemRevision::getCurrentCommand(int& id) {
  // 108 makes the worker read the companion's file and go through all windows, where 52 and 59
  // read the status window's list with its one window.
  id = 108;
  return S_OK;
}
