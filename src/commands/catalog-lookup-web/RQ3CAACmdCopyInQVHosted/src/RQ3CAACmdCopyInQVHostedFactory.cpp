/*
 * Hands the companion the documents to copy into the hosted web client. The run enters at
 * startCopyInQVHostedFactory; copyDocuments then checks the active window, collects paths and
 * names, writes the paths to a file in the temporary directory and sends the request. The file has
 * to be complete before the request goes, because the companion takes its list from there.
 * Throughout, failFlag says who holds the lock: 1 means the run still has to give it back, 0 that
 * the companion has it.
 */
#include "RQ3CAACmdCopyInQVHostedFactory.h"

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATListOfPointers.h"
#include "EMHOperation.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekSession.h"
#include "SOCKManager.h"
#include "UTILDLName.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"
#include "UTILLog.h"

const CATUnicodeString RQ3CAACmdCopyInQVHostedFactory::_CteCLASS_NAME("RQ3CAACmdCopyInQVHostedFactory::");

namespace {

const int kErrFailed = 7201;
const int kMsgWebClientActive = 11138;
const int kMsgNothingToCopy = 11509;
const char* const kDocumentsFile = "CADFilesInSession.txt";

}  // namespace

RQ3CAACmdCopyInQVHostedFactory::RQ3CAACmdCopyInQVHostedFactory() = default;
RQ3CAACmdCopyInQVHostedFactory::~RQ3CAACmdCopyInQVHostedFactory() = default;

HRESULT RQ3CAACmdCopyInQVHostedFactory::startCopyInQVHostedFactory(long lock, unsigned char& failFlag) {
  EMHOperation op(_CteCLASS_NAME, "startCopyInQVHostedFactory");
  failFlag = 0;
  PROCManager::getInstance()->setProcessCopyInQVHosted();
  const HRESULT rc = copyDocuments(op, lock, failFlag);
  // Also after an early end: the worker's model session goes with its process.
  releaseProcess();
  return op.end(rc);
}

// Raising failFlag first lets each early return below leave the lock with the run. If
// startQuillView fails after the request went, its code is returned with failFlag still 0, since
// the companion holds the lock by then.
HRESULT RQ3CAACmdCopyInQVHostedFactory::copyDocuments(const EMHOperation& op, long lock,
                                                      unsigned char& failFlag) {
  failFlag = 1;
  // Without a web-client manager there is no window to check. A failed check is reported and the
  // copy goes on; only a window known to be active refuses it.
  if (QVManager* webClient = QVManager::getInstance()) {
    unsigned char active = 0;
    if (FAILED(webClient->isActiveWindow(active))) {
      op.fail(kErrFailed, "isActiveWindow");
    } else if (active) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgWebClientActive);
      return E_FAIL;
    }
  }
  HRESULT rc = initiateProcess();
  if (FAILED(rc)) {
    op.fail(kErrFailed, "initiateProcess");
    return rc;
  }
  CATDocument* document = nullptr;
  if (FAILED(_tools.getActiveCATDocument(document, 1)) || !document) return E_FAIL;
  CATListValCATUnicodeString paths, names;
  rc = getDocumentsToTreat(document, paths, names);
  if (FAILED(rc)) return rc;
  rc = writeDocumentsToTreat(paths, names);
  if (FAILED(rc)) return rc;
  rc = askCompanion(
      "run copyInQVHosted...", [](SOCKManager& c, long id) { return c.copyInQVHosted(id); }, lock);
  if (FAILED(rc)) return rc;
  // The request went: the lock is the companion's now.
  failFlag = 0;
  if (!_p_environment || !_p_environment->needToOpenQVWindow()) return 0;
  rc = _tools.startQuillView();
  if (FAILED(rc)) JNLManager::getInstance()->writeMsg("ERROR : startQuillView is failed.");
  return rc;
}

// Fills both lists in step: paths[i] and names[i] are the same document. A type other than
// product, process or part leaves them empty and still returns 0, so an empty list is sent.
HRESULT RQ3CAACmdCopyInQVHostedFactory::getDocumentsToTreat(CATDocument* document,
                                                            CATListValCATUnicodeString& paths,
                                                            CATListValCATUnicodeString& names) {
  paths.RemoveAll();
  names.RemoveAll();
  if (!document) return E_FAIL;
  const CATUnicodeString type = document->IsA();
  if (type == "CATProduct" || type == "CATProcess") {
    CATListPtrCATBaseUnknown products;
    _tools.getSelectedProducts(products);
    RQ3CAACache* cache = nullptr;
    if (_p_session) _p_session->get_CacheManager(cache);
    for (int i = 1; i <= products.Size(); ++i) {
      CATUnicodeString path;
      auto* product = dynamic_cast<CATIProduct*>(products[i]);
      // Locate gives 0 for a path not yet listed, so two instances of Bracket.CATPart yield one
      // entry.
      if (product && _tools.isValidProduct(product, cache, path) && paths.Locate(path) == 0) {
        CATUnicodeString folder, name;
        UTILFile::splitPathAndFileName(path, folder, name);
        paths.Append(path);
        names.Append(name);
      }
      // Rejected entries are released too; the cast above took no reference of its own.
      if (products[i]) products[i]->Release();
    }
    if (paths.Size() > 0) return 0;
    RQ3CAAIHMMessageDialog::showError(0, kMsgNothingToCopy);
    return E_FAIL;
  }
  if (type != "CATPart") return 0;
  CATUnicodeString path = document->StorageName();
  if (_p_environment && _p_environment->getCATIAIsUsingDLName()) {
    // When the logical name cannot be resolved, the storage name is used as it is.
    CATUnicodeString physical;
    if (SUCCEEDED(UTILDLName::getPhysicalPathFromDLName(path, physical))) path = physical;
  }
  // The side file's name keeps the part's extension: Bracket.CATPart is listed only if
  // Bracket.CATPart.dat exists.
  if (UTILFile::existingFile(path + ".dat")) {
    CATUnicodeString folder, name;
    UTILFile::splitPathAndFileName(path, folder, name);
    paths.Append(path);
    names.Append(name);
  }
  return 0;
}

HRESULT RQ3CAACmdCopyInQVHostedFactory::writeDocumentsToTreat(const CATListValCATUnicodeString& paths,
                                                              const CATListValCATUnicodeString& names) {
  const CATUnicodeString temp = _p_environment ? _p_environment->getTempDirectory() : CATUnicodeString();
  if (temp.IsNull()) return E_FAIL;
  const CATUnicodeString path = temp + kDocumentsFile;
  // The companion must not copy what an older command listed.
  UTILFile::deleteFile(path);
  UTILExchangeFile file(path);
  for (int i = 1; i <= paths.Size(); ++i) file.printf("%s\n", paths[i].CastToCharPtr());
  // An empty list is committed as well and leaves an empty file; a failed commit stops the copy
  // before the request.
  if (FAILED(file.commit())) return E_FAIL;
  CATUnicodeString text("Following elements are copied in Embedded Quill View:\n");
  for (int i = 1; i <= names.Size(); ++i) text += names[i] + "\n";
  UTILLog::writeInLogFile(text, "Info:");
  return 0;
}
