// The cross-highlight into the Save Manager: the selection of the active
// document written for the companion (the utility's steps), which is asked to
// show it.
#include "RQ3CAACmdDCHInSaveManagerFactory.h"

#include "CATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "QVManager.h"
#include "RQ3CAACmdHighlightUtility.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "SOCKManager.h"
#include "UTILFile.h"

const CATUnicodeString RQ3CAACmdDCHInSaveManagerFactory::_CteCLASS_NAME("RQ3CAACmdDCHInSaveManagerFactory::");

namespace {

const int kErrNullObject = 4502;
const int kErrCallFailed = 4503;
const int kMsgRefusedInWebClient = 11138;

// The documents whose Save Manager entries are products of their structure.
bool isStructureDocument(CATDocument* document) {
  const CATUnicodeString storage = document->StorageName();
  return UTILFile::isACATProduct(storage, "") || UTILFile::isACATPart(storage, "") ||
         UTILFile::isACATProcess(storage, "") || UTILFile::isACATAnalysis(storage, "");
}

}  // namespace

RQ3CAACmdDCHInSaveManagerFactory::RQ3CAACmdDCHInSaveManagerFactory() = default;

RQ3CAACmdDCHInSaveManagerFactory::~RQ3CAACmdDCHInSaveManagerFactory() = default;

// Runs in a fixed order: refuse in an active web window, drop the old file, find and check the
// active document, collect and filter its highlighted objects, write the file, notify the
// companion. The file is written before the notice, since it carries what is to be shown.
HRESULT RQ3CAACmdDCHInSaveManagerFactory::DCHInSaveManager() {
  EMHOperation op(_CteCLASS_NAME, "DCHInSaveManager");

  if (QVManager* web = QVManager::getInstance()) {
    unsigned char active = 0;
    if (web->isActiveWindow(active) >= 0 && active) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgRefusedInWebClient);
      return op.end(E_FAIL);
    }
  }
  const CATUnicodeString temp = ENVManager::getInstance()->getTempDirectory();
  // Removed before the checks that follow, so that an early return there does not leave the list
  // of an earlier selection behind.
  if (!temp.IsNull() && UTILFile::existingFile(temp + _CteHIGHLIGHT_V01_TXT))
    UTILFile::deleteFile(temp + _CteHIGHLIGHT_V01_TXT);

  RQ3CAAToolsCommon tools;
  RQ3CAACmdHighlightUtility utility;
  CATDocument* document = nullptr;
  if (FAILED(tools.getActiveCATDocument(document, 0)) || !document)
    return op.fail(kErrCallFailed, "getActiveCATDocument", E_FAIL);

  bool eligible = false;
  CATListPtrCATBaseUnknown products, kept;
  CATListValCATUnicodeString fileNames;
  int count = 0;
  HRESULT rc = utility.analyseActiveDocument(document, eligible);
  if (SUCCEEDED(rc) && eligible) {
    if (isStructureDocument(document)) {
      rc = utility.getSelectedHSO(products, fileNames);
      if (FAILED(rc)) {
        op.fail(kErrCallFailed, "getSelectedHSO");
        // The collection may fail after some products were added; each holds a reference that this
        // method has to give back.
        for (int i = 1; i <= products.Size(); ++i) products[i]->Release();
        return op.end(rc);
      }
      if (products.Size() > 0 || fileNames.Size() > 0) utility.validateSelectionForDCH(products, kept, count);
    } else {
      // For a document that is no product, part, process or analysis nothing is collected: kept
      // and fileNames stay empty, and the count alone announces one entry.
      count = 1;  // the document itself
    }
  }

  // An ineligible document is passed as null, with a count of 0 and no names, so the file is still
  // renewed before the call ends with E_FAIL below.
  rc = utility.writeHighlightFile(eligible ? document : nullptr, kept, count, fileNames, fileNames.Size());
  // kept borrows from products, so the references can go only after the file is written.
  for (int i = 1; i <= products.Size(); ++i) products[i]->Release();
  if (FAILED(rc)) return op.fail(kErrCallFailed, "readSelectionForHighlightInCor", E_FAIL);
  if (!eligible) return op.end(E_FAIL);
  SOCKManager* socket = ENVManager::getInstance()->getSocket();
  if (!socket) return op.fail(kErrNullObject, "p_socket", E_FAIL);
  // Not delivered: no answer will come, and the save must not wait for one.
  if (FAILED(socket->DCHInSaveManager()))
    return op.fail(kErrCallFailed, "SOCKManager::DCHInSaveManager", E_FAIL);
  return op.end(rc);
}
