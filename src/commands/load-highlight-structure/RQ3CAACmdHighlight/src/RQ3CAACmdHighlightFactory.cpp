/*
 * Runs one highlight command from its input lists to the selection in CATIA. The command number
 * held by the process manager decides which lists the utility reads and how strictly the windows
 * are matched, so it must be set before the run. The windows are activated in order until one
 * yields found objects, is itself the answer or cannot be activated. Found objects may be
 * exchanged for their parents before they become the current selection. Each way out calls
 * releaseProcess, even when initiateProcess failed.
 */
#include "RQ3CAACmdHighlightFactory.h"

#include <initializer_list>
#include <memory>

#include "CATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CATSO.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdHighlightUtility.h"
#include "RQ3CAAToolsCommon.h"

const CATUnicodeString RQ3CAACmdHighlightFactory::_CteCLASS_NAME("RQ3CAACmdHighlightFactory::");

namespace {

const int kErrCallFailed = 4503;

// Document types of the windows (RQ3CAAToolsCommon::returnDocumentType).
const int kProduct = 1, kPart = 2, kDrawing = 3, kProcess = 4, kAnalysis = 5, kCatalog = 8;

// How the walk through the windows ended.
enum class Walk { NothingFound, Found, Shown, ActivationFailed };

bool oneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value) return true;
  return false;
}

}  // namespace

RQ3CAACmdHighlightFactory::RQ3CAACmdHighlightFactory() = default;

RQ3CAACmdHighlightFactory::~RQ3CAACmdHighlightFactory() = default;

HRESULT RQ3CAACmdHighlightFactory::startHighlightFactory() {
  EMHOperation op(_CteCLASS_NAME, "startHighlightFactory");
  PROCManager* process = PROCManager::getInstance();
  const int command = process->get_command();
  const bool itemRevision = command == 108 || command == 90;
  RQ3CAACmdHighlightUtility utility;
  CATSO* found = nullptr;
  auto finish = [&](HRESULT rc) {
    if (found) found->Release();
    releaseProcess();
    return op.end(rc);
  };

  process->setProcessHighlightFactory();
  HRESULT rc = initiateProcess();
  if (FAILED(rc)) {
    op.fail(kErrCallFailed, "initiateProcess");
    return finish(rc);
  }
  CATListValCATUnicodeString *parts = nullptr, *files = nullptr, *names = nullptr;
  rc = utility.readInputFile(false, parts, files, names);
  // The raw pointers get their owners before the result is looked at, since readInputFile makes
  // the lists even when it fails.
  const std::unique_ptr<CATListValCATUnicodeString> partNumbers(parts), fileNames(files), windows(names);
  if (FAILED(rc)) {
    op.fail(kErrCallFailed, "RQ3CAACmdHighlightFactory :: readInputFile");
    return finish(rc);
  }

  // The windows in order, until one decides.
  Walk walk = Walk::NothingFound;
  CATUnicodeString tried;
  for (int i = 1; i <= windows->Size() && walk == Walk::NothingFound; ++i) {
    const CATUnicodeString name = (*windows)[i];
    tried = name;
    rc = RQ3CAAToolsCommon::activateWindowInCATIA(name);
    if (FAILED(rc)) {
      utility.dispayFailActivationErrorMessage(name);
      walk = Walk::ActivationFailed;
      break;
    }
    const int type = _tools.returnDocumentType(name);
    if (oneOf(type, {kProduct, kProcess, kAnalysis})) {
      rc = utility.createAndExecuteQuery(fileNames.get(), partNumbers.get(), found);
      if (SUCCEEDED(rc) && found && found->GetSize() > 0) {
        walk = Walk::Found;
        break;
      }
      if (found) found->Release();
      found = nullptr;
    }
    // A part window has not been searched, a process or analysis window gets here when its search
    // found nothing, and a product window has no second way.
    if (type == kProduct || !oneOf(type, {kPart, kDrawing, kCatalog, kProcess, kAnalysis})) continue;
    // Only commands 108 and 90 go through all windows and need this match; the others got a single
    // window by name from the status list.
    if (itemRevision && fileNames->Locate(name) < 1) {
      JNLManager::getInstance()->writeMsg("[%s] is not in the list to be selected.", name.CastToCharPtr());
      continue;
    }
    CATDocument* active = nullptr;
    if (FAILED(_tools.getActiveCATDocument(active, 0)) || !active) continue;
    if (type != kPart) {
      walk = Walk::Shown;  // the window alone is the answer
    } else if (SUCCEEDED(rc = utility.createSelectionWithDocumentPart(active, found)) && found) {
      walk = Walk::Found;
    }
  }

  // What was found becomes the current selection; for the multi-process
  // chains also nothing, which fails.
  bool select = walk == Walk::Found;
  if (walk == Walk::NothingFound) {
    utility.emptyHighlightedSelections();
    if (windows->Size() > 0) rc = RQ3CAAToolsCommon::activateWindowInCATIA((*windows)[1]);
    if (oneOf(command, {52, 59, 53})) {
      JNLManager::getInstance()->writeMsg("There is no document to be selected.");
      return finish(rc);
    }
    // With command 54 the null selection goes on into the block below and ends in a failure; with
    // 108 the block is skipped and the log is written.
    select = !itemRevision;
  }
  if (select && windows->Size() > 0) {
    if (process->isProcessHighlightParent()) {
      // found is replaced by the selection of the parents, and finish later releases whichever
      // selection it then holds.
      rc = utility.getParentOfSelectedDocuments(found);
      if (FAILED(rc)) {
        op.fail(kErrCallFailed, "RQ3CAACmdHighlightUtility :: getParentOfSelectedDocuments");
        utility.emptyHighlightedSelections();
        return finish(rc);
      }
    }
    rc = utility.highlightDocuments(found);
    if (FAILED(rc)) {
      op.fail(kErrCallFailed, "RQ3CAACmdHighlightUtility :: highlightDocuments");
      return finish(rc);
    }
  }
  // Reached also after a failed activation, with tried naming the window that refused and rc still
  // carrying the failure.
  utility.writeLogFile(tried, fileNames.get(), false);
  return finish(rc);
}
