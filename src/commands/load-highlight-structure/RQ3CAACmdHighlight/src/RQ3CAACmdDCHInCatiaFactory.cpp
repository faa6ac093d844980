/*
 * Answers the companion's request to show its chosen documents in CATIA. The companion's list is
 * read through the utility and widened by the users of the design tables in it, and the open
 * windows are then activated one after another until one of them decides. A window decides by a
 * search that finds something, by being itself a listed document, or by refusing activation. What
 * was found becomes the current selection. Telling the companion that the work is done has to come
 * last, because it waits for that answer.
 */
#include "RQ3CAACmdDCHInCatiaFactory.h"

#include "CATSO.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "HighlightOperation.h"
#include "RQ3CAACmdHighlightUtility.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManager.h"

using namespace rq3highlight;

const CATUnicodeString RQ3CAACmdDCHInCatiaFactory::_CteCLASS_NAME("RQ3CAACmdDCHInCatiaFactory::");

namespace {

// Document types of the windows (RQ3CAAToolsCommon::returnDocumentType).
const int kProduct = 1, kPart = 2, kDrawing = 3, kProcess = 4, kAnalysis = 5, kCatalog = 8;

// How the walk through the windows ended.
enum class Walk { NothingFound, Found, Shown, ActivationFailed };

}  // namespace

HRESULT RQ3CAACmdDCHInCatiaFactory::DCHInCatia() {
  EMHOperation op(_CteCLASS_NAME, "DCHInCatia");
  RQ3CAACmdHighlightUtility utility;
  CATListValCATUnicodeString* partNumbers = nullptr;
  CATListValCATUnicodeString* fileNames = nullptr;
  CATListValCATUnicodeString* windows = nullptr;
  CATListValCATUnicodeString* designTables = nullptr;
  CATSO* found = nullptr;
  // Captures by reference, so it frees whatever the pointers hold at the time of the call; lists
  // not yet made are null, which delete accepts. Every return below goes through it.
  auto finish = [&](HRESULT rc) {
    delete partNumbers;
    delete fileNames;
    delete windows;
    delete designTables;
    if (found) found->Release();
    return op.end(rc);
  };

  HRESULT rc = utility.readInputFile(true, partNumbers, fileNames, windows);
  if (FAILED(rc)) {
    op.fail(kErrCallFailed, "readInputFile");
    return finish(rc);
  }

  RQ3CAAToolsCommon tools;
  if (windows->Size() > 0 &&
      FAILED(utility.updateDocsToHighlightWithDTInfo(fileNames, partNumbers, designTables))) {
    journal()->writeMsg("Error in %s:  p_list_filename or p_list_partnumber are empty.",
                        op.context().CastToCharPtr());
    return finish(E_FAIL);
  }
  Walk walk = Walk::NothingFound;
  for (int i = 1; i <= windows->Size() && walk == Walk::NothingFound; ++i) {
    const CATUnicodeString name = (*windows)[i];
    if (name.IsNull()) continue;
    if (FAILED(RQ3CAAToolsCommon::activateWindowInCATIA(name))) {
      utility.dispayFailActivationErrorMessage(name);
      walk = Walk::ActivationFailed;
      break;
    }
    const int type = tools.returnDocumentType(name);
    if (type == kProduct || type == kPart || type == kProcess || type == kAnalysis) {
      // The host's search below the window's document.
      if (SUCCEEDED(utility.createAndExecuteQuery(fileNames, partNumbers, designTables, found)) && found &&
          found->GetSize() > 0) {
        walk = Walk::Found;
        break;
      }
      // An empty result is released and cleared here, because the next search or part selection
      // overwrites the pointer.
      if (found) found->Release();
      found = nullptr;
    }
    // Type 1, a product, can only be found by the search; types 3 and 8 are not searched and count
    // only when their own name is listed. A part can go both ways: when the search finds nothing,
    // its name is looked up and its root part is selected.
    const bool document =
        type == kPart || type == kDrawing || type == kCatalog || type == kProcess || type == kAnalysis;
    if (!document) continue;
    if (fileNames->Locate(name) < 1) {
      journal()->writeMsg("[%s] is not in the list to be selected.", name.CastToCharPtr());
      continue;
    }
    CATDocument* active = nullptr;
    if (FAILED(tools.getActiveCATDocument(active, 0)) || !active) continue;
    if (type == kPart) {
      if (SUCCEEDED(utility.createSelectionWithDocumentPart(active, found)) && found) walk = Walk::Found;
    } else {
      walk = Walk::Shown;  // the window alone is the answer
    }
  }

  // After Shown or ActivationFailed neither branch runs, yet the companion still gets its answer
  // and the result is S_OK once it is sent.
  if (walk == Walk::NothingFound) {
    utility.emptyHighlightedSelections();
    if (windows->Size() > 0) RQ3CAAToolsCommon::activateWindowInCATIA((*windows)[1]);
  } else if (walk == Walk::Found) {
    rc = utility.highlightDocuments(found);
    if (FAILED(rc)) {
      op.fail(kErrCallFailed, "RQ3CAACmdHighlightUtility :: highlightDocuments");
      return finish(rc);
    }
  }

  // The companion waits for this answer before it lets its user go on; one
  // that could not be sent is a failure.
  SOCKManager* companion = SOCKManager::getInstance(ENVManager::getInstance()->getSocketPort());
  if (!companion || FAILED(companion->DCHInCATIADone())) {
    EMHManager::getInstance()->writeMsg(_CteCLASS_NAME + "DCHInCatia", kErrCallFailed,
                                        "SOCKManager::DCHInCATIADone");
    return finish(E_FAIL);
  }
  return finish(S_OK);
}
