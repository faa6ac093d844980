// The cross-highlight into the Save Manager: the selection of the active
// document written for the companion, which is asked to show it.
#include "RQ3CAACmdDCHInSaveManagerFactory.h"

#include "CATDocument.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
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

void error(const char* operation, int code, const CATUnicodeString& argument) {
  EMHManager::getInstance()->writeMsg(RQ3CAACmdDCHInSaveManagerFactory::_CteCLASS_NAME + operation, code,
                                      argument);
}

}  // namespace

RQ3CAACmdDCHInSaveManagerFactory::RQ3CAACmdDCHInSaveManagerFactory() = default;

RQ3CAACmdDCHInSaveManagerFactory::~RQ3CAACmdDCHInSaveManagerFactory() = default;

HRESULT RQ3CAACmdDCHInSaveManagerFactory::DCHInSaveManager() {
  const CATUnicodeString context = _CteCLASS_NAME + "DCHInSaveManager";
  JNLManager* journal = JNLManager::getInstance();
  journal->writeFunctionBegin(context.CastToCharPtr());
  auto end = [&](HRESULT rc) {
    journal->writeFunctionEnd(context.CastToCharPtr(), rc);
    return rc;
  };

  if (QVManager* web = QVManager::getInstance()) {
    unsigned char active = 0;
    if (web->isActiveWindow(active) >= 0 && active) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgRefusedInWebClient);
      return end(E_FAIL);
    }
  }
  const CATUnicodeString temp = ENVManager::getInstance()->getTempDirectory();
  if (!temp.IsNull() && UTILFile::existingFile(temp + _CteHIGHLIGHT_V01_TXT))
    UTILFile::deleteFile(temp + _CteHIGHLIGHT_V01_TXT);

  RQ3CAAToolsCommon tools;
  RQ3CAACmdHighlightUtility utility;
  CATDocument* document = nullptr;
  if (FAILED(tools.getActiveCATDocument(document, 0)) || !document) {
    error("DCHInSaveManager", kErrCallFailed, "getActiveCATDocument");
    return end(E_FAIL);
  }

  bool eligible = false;
  CATListPtrCATBaseUnknown products, kept;
  CATListValCATUnicodeString fileNames;
  int count = 0;
  HRESULT rc = utility.analyseActiveDocument(document, eligible);
  if (SUCCEEDED(rc) && eligible) {
    const CATUnicodeString storage = document->StorageName();
    if (UTILFile::isACATProduct(storage, "") || UTILFile::isACATPart(storage, "") ||
        UTILFile::isACATProcess(storage, "") || UTILFile::isACATAnalysis(storage, "")) {
      rc = utility.getSelectedHSO(products, fileNames);
      if (FAILED(rc)) {
        error("DCHInSaveManager", kErrCallFailed, "getSelectedHSO");
        for (int i = 1; i <= products.Size(); ++i) products[i]->Release();
        return end(rc);
      }
      if (products.Size() > 0 || fileNames.Size() > 0) utility.validateSelectionForDCH(products, kept, count);
    } else {
      count = 1;  // the document itself
    }
  }

  rc = utility.writeHighlightFile(eligible ? document : nullptr, kept, count, fileNames, fileNames.Size());
  for (int i = 1; i <= products.Size(); ++i) products[i]->Release();
  if (FAILED(rc)) {
    error("DCHInSaveManager", kErrCallFailed, "readSelectionForHighlightInCor");
    return end(E_FAIL);
  }
  if (!eligible) return end(E_FAIL);
  SOCKManager* socket = ENVManager::getInstance()->getSocket();
  if (!socket) {
    error("DCHInSaveManager", kErrNullObject, "p_socket");
    return end(E_FAIL);
  }
  // Not delivered: no answer will come, and the save must not wait for one.
  if (FAILED(socket->DCHInSaveManager())) {
    error("DCHInSaveManager", kErrCallFailed, "SOCKManager::DCHInSaveManager");
    return end(E_FAIL);
  }
  return end(rc);
}
