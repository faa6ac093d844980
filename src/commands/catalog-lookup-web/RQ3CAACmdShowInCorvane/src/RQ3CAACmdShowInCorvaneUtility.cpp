/*
 * Finds the PDM identity of a document or product and has the model session make a light item from
 * it. The callers first get a checked document from isValidActiveDocument, then use
 * processActiveDocument for a single document or processProduct for each selected product. Both go
 * through the session and its cache of side files, and both end in makeItem. They differ in
 * failure: a document shows its messages at once and fails, while a product only adds lines to
 * list 11222, so the rest of the selection is still worked on.
 */
#include "RQ3CAACmdShowInCorvaneUtility.h"

#include "CATDocument.h"
#include "CATIProduct.h"
#include "EMHOperation.h"
#include "JNLManager.h"
#include "QVManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekSession.h"

const CATUnicodeString RQ3CAACmdShowInCorvaneUtility::_CteCLASS_NAME("RQ3CAACmdShowInCorvaneUtility::");

namespace {

const int kErrFailed = 5301;
const int kList = 11222;
const int kMsgWebClientActive = 11138;
const int kMsgTypeNotLookedUp = 20001;
const int kMsgDocumentUnknown = 11120;  // with the document's path
const int kMsgDocumentNotInPdm = 11141;
const int kMsgProductUnknown = 11178;
const int kMsgProductNotInPdm = 11142;

// Compared as whole names with the document's IsA(), so "CATMaterial" is refused with message
// 20001.
const char* const kLookedUpTypes[] = {"CATPart",     "CATDrawing", "CATProcess",
                                      "CATAnalysis", "CATProduct", "catalog"};

// The session and its cache of side files; null cache without session.
RQ3CAAVekSession* session(RQ3CAACache*& cache) {
  // Cleared first so that without a session the caller gets null instead of an old pointer.
  cache = nullptr;
  RQ3CAAVekSession* s = nullptr;
  RQ3CAAVekSession::getCATIASessionInstance(s);
  if (s) s->get_CacheManager(cache);
  return s;
}

void journalAdding(const CATUnicodeString& itemRevUid) {
  JNLManager::getInstance()->writeMsg("Adding element to Vek with ItemRevUID : %s",
                                      itemRevUid.CastToCharPtr());
}

// The light model objects of one item; reported under op when they cannot be made.
bool makeItem(const EMHOperation& op, RQ3CAAVekSession* s, const CATUnicodeString& path,
              const CATUnicodeString& itemRevUid, const CATUnicodeString& datasetUid,
              const CATUnicodeString& namedRefUid, long& rc) {
  RQ3CAAVekItem* item = nullptr;
  // A missing session counts as a failed call and is reported the same way. rc is set in either
  // case, but the callers use it only when the result is true.
  rc = s ? s->createLightComponents(path, itemRevUid, datasetUid, namedRefUid, item) : E_FAIL;
  if (rc >= 0) return true;
  op.fail(kErrFailed, "RQ3CAAVekSession::createLightComponents");
  return false;
}

// A secondary part has no item revision of its own: its primary product's
// identity is the one. False when the product is none or that one has no
// item revision either; a failing call is reported under op.
bool primaryIdentity(const EMHOperation& op, RQ3CAAToolsCommon& tools, CATIProduct* product,
                     RQ3CAACache* cache, CATUnicodeString& itemRevUid, CATUnicodeString& datasetUid,
                     CATUnicodeString& namedRefUid, CATUnicodeString& fileName) {
  unsigned char secondary = 0;
  if (FAILED(tools.isElementSecondaryPart(product, 0, itemRevUid, secondary))) {
    op.fail(kErrFailed, "RQ3CAAToolsCommon::isElementSecondaryPart");
    return false;
  }
  // An ordinary product is no error here, so nothing is reported; processProduct tells the user.
  if (!secondary) return false;
  CATUnicodeString primaryName;
  CATIProduct* primary = nullptr;
  if (FAILED(tools.getPrimaryDocument(product, cache, primaryName, primary)) || !primary) {
    op.fail(kErrFailed, "RQ3CAAToolsCommon::getPrimaryDocument");
    // A pointer can be set although the call failed, and its reference must be given back too.
    if (primary) primary->Release();
    return false;
  }
  unsigned char exists = 0;
  // Overwrites all of the caller's identity, the file name included, so the item stands for the
  // primary document: "Insert.1" below "Holder.1" is written as Holder.CATProduct with "IR-H".
  const HRESULT rc =
      tools.getCorvaneInformations(primary, cache, itemRevUid, datasetUid, namedRefUid, fileName, exists);
  // Released before rc is checked, so that both outcomes give the reference back.
  primary->Release();
  if (FAILED(rc)) {
    op.fail(kErrFailed, "RQ3CAAToolsCommon::getCorvaneInformations");
    return false;
  }
  return exists && !itemRevUid.IsNull();
}

}  // namespace

RQ3CAACmdShowInCorvaneUtility::RQ3CAACmdShowInCorvaneUtility() = default;
RQ3CAACmdShowInCorvaneUtility::RQ3CAACmdShowInCorvaneUtility(const RQ3CAACmdShowInCorvaneUtility&) = default;
RQ3CAACmdShowInCorvaneUtility& RQ3CAACmdShowInCorvaneUtility::operator=(
    const RQ3CAACmdShowInCorvaneUtility&) = default;
RQ3CAACmdShowInCorvaneUtility::~RQ3CAACmdShowInCorvaneUtility() = default;

unsigned char RQ3CAACmdShowInCorvaneUtility::isValidActiveDocument(CATDocument*& document) {
  EMHOperation op(_CteCLASS_NAME, "isValidActiveDocument", EMHOperation::kUntraced);
  // Set only on the accepting path, so a refusal always leaves the caller with null.
  document = nullptr;
  // Without a web-client manager there is no such window to check, and the test is skipped.
  if (QVManager* webClient = QVManager::getInstance()) {
    unsigned char active = 0;
    // If the state cannot be read, the document is refused, not assumed to be outside the web
    // client.
    if (webClient->isActiveWindow(active) < 0) {
      op.fail(kErrFailed, "QVManager::isActiveWindow");
      return 0;
    }
    if (active) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgWebClientActive);
      return 0;
    }
  }
  RQ3CAAToolsCommon tools;
  CATDocument* active = nullptr;
  if (FAILED(tools.getActiveCATDocument(active, 1)) || !active) return 0;
  const CATUnicodeString type = active->IsA();
  for (const char* looked : kLookedUpTypes) {
    if (type == looked) {
      document = active;
      return 1;
    }
  }
  RQ3CAAIHMMessageDialog::showError(0, kMsgTypeNotLookedUp);
  return 0;
}

long RQ3CAACmdShowInCorvaneUtility::processActiveDocument(CATDocument* document) {
  EMHOperation op(_CteCLASS_NAME, "processActiveDocument");
  RQ3CAACache* cache = nullptr;
  RQ3CAAVekSession* s = session(cache);
  // Read before the checks because the message below needs the path on each failure; a null
  // document gives an empty one.
  const CATUnicodeString path = document ? document->StorageName() : CATUnicodeString();
  CATUnicodeString itemRevUid, datasetUid, namedRefUid;
  unsigned char exists = 0;
  RQ3CAAToolsCommon tools;
  if (!document) {
    op.fail(kErrFailed, "ipi_document");
  } else if (FAILED(tools.getCorvaneInformationsFromDatFile(path, cache, itemRevUid, datasetUid, namedRefUid,
                                                            exists))) {
    op.fail(kErrFailed, "RQ3CAAToolsCommon::getCorvaneInformationsFromDatFile");
  } else if (exists && !itemRevUid.IsNull()) {
    journalAdding(itemRevUid);
    long rc = 0;
    // Only a made item returns here; a failed making goes on to the same messages as an unknown
    // document.
    if (makeItem(op, s, path, itemRevUid, datasetUid, namedRefUid, rc)) return op.end(rc);
  }
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kList, kMsgDocumentUnknown, path.CastToCharPtr());
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kList, kMsgDocumentNotInPdm);
  RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kList, 0);
  return op.end(static_cast<long>(E_FAIL));
}

long RQ3CAACmdShowInCorvaneUtility::processProduct(CATIProduct* product) {
  EMHOperation op(_CteCLASS_NAME, "processProduct");
  RQ3CAACache* cache = nullptr;
  RQ3CAAVekSession* s = session(cache);
  RQ3CAAToolsCommon tools;
  CATUnicodeString itemRevUid, datasetUid, namedRefUid, fileName;
  unsigned char exists = 0;
  const HRESULT rc =
      tools.getCorvaneInformations(product, cache, itemRevUid, datasetUid, namedRefUid, fileName, exists);
  if (FAILED(rc)) op.fail(kErrFailed, "RQ3CAAToolsCommon::getCorvaneInformations");
  bool found = SUCCEEDED(rc) && exists && !itemRevUid.IsNull();
  // An existing side file with an empty item revision is the only case that asks for the primary
  // product. A product without side file, such as "Loose.1", or a failed read goes straight to the
  // messages.
  if (SUCCEEDED(rc) && exists && itemRevUid.IsNull())
    found = primaryIdentity(op, tools, product, cache, itemRevUid, datasetUid, namedRefUid, fileName);
  if (found) {
    // Journalled before the cut below, so the log shows the full text.
    journalAdding(itemRevUid);
    // An item revision "A B" is "B".
    const int blank = itemRevUid.SearchSubString(" ");
    // For "OLD IR-O" the blank is at 3 and the length 8, so 4 characters from index 4 remain:
    // "IR-O". Only the first blank counts: "A B C" would become "B C".
    if (blank >= 0) itemRevUid = itemRevUid.SubString(blank + 1, itemRevUid.GetLengthInChar() - blank - 1);
    long made = 0;
    if (makeItem(op, s, fileName, itemRevUid, datasetUid, namedRefUid, made)) return op.end(made);
  }
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(0, kList, kMsgProductUnknown);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(0, kList, kMsgProductNotInPdm);
  // The failure lives on only in list 11222, which the caller shows after the whole selection.
  return op.end(0L);
}
