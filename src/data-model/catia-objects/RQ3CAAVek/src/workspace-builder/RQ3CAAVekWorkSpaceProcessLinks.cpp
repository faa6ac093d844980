// The documents a process or an analysis points to, each given a work space
// of its own and joined to the pointing document ("CATIA_MFGLink_type",
// "CATIA_analysis_Link_type"), with the result and computation files of an
// analysis; and the queries through which the save outputs find, per kind of
// link, the documents of a work space that point somewhere.
#include <vector>

#include "APICATAnalysisInterfaces.h"
#include "APIDMAPSInterfaces.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kResultsExtension("CATAnalysisResults");
const CATUnicodeString kComputationsExtension("CATAnalysisComputations");
const CATUnicodeString kExistingPublication("VekFRM_PROPERTY_EXISTING_PUBLICATION");

// Compares without regard to case by raising two copies, so "catpart" matches "CATPart" and the
// argument stays as it was.
bool sameText(const CATUnicodeString& a, const char* b) {
  CATUnicodeString left = a, right(b);
  left.ToUpper();
  right.ToUpper();
  return left == right;
}

}  // namespace

namespace rq3vek {

// What differs between the two searches.
struct PointedKind {
  // The search text names the operation in the trace, analysis selects the host query and the file
  // filter, and link is the member function that joins the two documents. word is a reference, so
  // the constant it is bound to must live as long as the table entry.
  const char* search;
  bool analysis;
  const CATUnicodeString& word;
  HRESULT (RQ3CAAVekDocument::*link)(RQ3CAAVekItem*);
  const char* linkName;
  const char* noRoot;
};

}  // namespace rq3vek

namespace {

using rq3vek::PointedKind;

const PointedKind kProcess{"searchForMFGLink",       false,
                           rq3vek::kProcessLinkWord, &RQ3CAAVekDocument::addProcessItem,
                           "addProcessItem",         "Cannot get root product of the linked document %s"};
const PointedKind kAnalysis{"searchForAnalysisLink",   true,
                            rq3vek::kAnalysisLinkWord, &RQ3CAAVekDocument::addAnalysisItem,
                            "addAnalysisItem",         "getActiveCATIProduct From CATIA Fails"};

}  // namespace

long RQ3CAAVekWorkSpace::searchForMFGLink() { return searchPointedDocuments(kProcess); }

long RQ3CAAVekWorkSpace::searchForAnalysisLink() { return searchPointedDocuments(kAnalysis); }

// Common body of both searches. It collects the host's pointed documents, records those that
// cannot be reached as outside links, and gives each remaining product or part a work space joined
// to the pointing document. Every exit passes 0, so failures show only in the trace.
long RQ3CAAVekWorkSpace::searchPointedDocuments(const PointedKind& kind) {
  EMHOperation trace(_CteCLASS_NAME, kind.search);
  PROCManager* process = PROCManager::getInstance();
  if (!_p_session || !_p_tools) return trace.end(0L);
  const CATUnicodeString fullPath = getStringProperty(kFullPathName);
  RQ3CAAVekDocument* pointing = nullptr;
  if (getWorkSpaceDefaultDocument(pointing) < 0 || !pointing)
    return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument", 0L);
  RQ3CAAVekItem* pointingItem = nullptr;
  if (getWorkSpaceItem(pointingItem) < 0 || !pointingItem)
    return trace.fail(rq3vek::kFailedCall, "getWorkSpaceItem", 0L);
  if (!_p_active_document) return trace.fail(rq3vek::kFailedCall, "get_ActiveDocument", 0L);

  // What the host says the document points to.
  CATListValCATUnicodeString names, features;
  CATListPtrCATDocument documents;
  // A failed query is logged without leaving the method, so the links recorded in the side file
  // are still examined. names, features and documents belong together by index.
  if (kind.analysis) {
    if (FAILED(APICATAnalysisInterfaces::getPointedDocuments(_p_active_document, names, features, documents)))
      trace.fail(rq3vek::kFailedCall, "APICATAnalysisInterfaces::getPointedDocuments");
  } else if (FAILED(APIDMAPSInterfaces::getPointedDocuments(_p_active_document, names, documents))) {
    trace.fail(rq3vek::kFailedCall, "APIDMAPSInterfaces::getPointedDocuments");
  }

  // The side file's links the host no longer reports: kept when missing.
  CATListValCATUnicodeString recorded;
  if (!_p_cache_manager ||
      FAILED(_p_cache_manager->getLinkedDoc(fullPath, _p_session->getStagingPath(), recorded)))
    trace.fail(rq3vek::kFailedCall, "RQ3CAACache::getLinkedDoc");
  for (int i = 1; i <= recorded.Size(); ++i) {
    const CATUnicodeString& link = recorded[i];
    // Links the host also reports are left to the loop over names, which keeps them from being
    // recorded twice. A link without a directory cannot be looked up and is skipped.
    if (names.Locate(link) || rq3vek::directoryOf(link).IsNull()) continue;
    // A link that is neither remote nor missing is dropped: its file is there, yet the host no
    // longer points to it.
    if (rq3vek::isRemoteLink(link) || isFileOfLinkedDocMissing(link))
      rq3vek::recordOutsideLink(pointing, rq3vek::fileNameOf(link), kind.word);
  }

  // The documents to link; an analysis's result and computation files are
  // recorded on the work space instead.
  unsigned char clearComputations = 0;
  _p_session->getComputationClearing(clearComputations);
  std::vector<CATDocument*> kept;
  // Bounded by the shorter of the two lists, as each name needs the document at its index. The
  // features may run out earlier, and an empty one is used then.
  for (int i = 1; i <= names.Size() && i <= documents.Size(); ++i) {
    const CATUnicodeString& name = names[i];
    const CATUnicodeString extension = UTILFile::getExtension(name);
    if (kind.analysis) {
      const CATUnicodeString feature = i <= features.Size() ? features[i] : CATUnicodeString();
      // If the environment does not save results, the file falls through to the extension test
      // below and is left out there, being neither part nor product.
      if (extension == kResultsExtension && _p_env_manager && _p_env_manager->isSaveAnalysisResult()) {
        rq3vek::journal()->writeMsg("Current document is CATAnalysisResults");
        addAnalysisResultFile(name, feature);
        continue;
      }
      if (extension == kComputationsExtension && _p_env_manager && _p_env_manager->isSaveAnalysisCompute()) {
        rq3vek::journal()->writeMsg("Current document is CATAnalysisComputations");
        // When computations are to be cleared the file is passed over altogether, neither recorded
        // nor linked.
        if (!clearComputations) addAnalysisComputationFile(name, feature);
        continue;
      }
      if (!sameText(extension, "CATPart") && !sameText(extension, "CATProduct")) continue;
    }
    // Comes before the document pointer is looked at, so a missing file becomes an outside link
    // even when the host supplied a document for it.
    if (!rq3vek::directoryOf(name).IsNull() && isFileOfLinkedDocMissing(name)) {
      rq3vek::recordOutsideLink(pointing, rq3vek::fileNameOf(name), kind.word);
      continue;
    }
    if (documents[i]) kept.push_back(documents[i]);
  }

  // State details build hidden work spaces, life cycles visible ones, the
  // others as the user answers.
  unsigned char answer = 0;
  if (process->manageLinksForStateDetails()) {
    answer = 0;
  } else if (process->manageLinksForLifeCycle()) {
    // The user is asked only if there is something to link, and once for all documents. The count
    // for the progress display is announced in that case alone.
    answer = 1;
  } else if (!kept.empty()) {
    if (manageLinkedDocumentQuestion(answer, 0) < 0)
      return trace.fail(rq3vek::kFailedCall, "RQ3CAAVekWorkSpace::manageLinkedDocumentQuestion", 0L);
    rq3vek::tellLinkCount(static_cast<int>(kept.size()));
  }

  for (size_t k = 0; k < kept.size(); ++k) {
    // Cancelling ends the loop, but the work spaces created and linked so far remain.
    if (rq3vek::cancelledByUser()) return trace.end(0L);
    if (rq3vek::linkStepsTold(false)) rq3vek::tellLinkStep();
    CATDocument* document = kept[k];
    // The type of the loaded document decides, not its extension. Any type other than these two
    // leaves ws null and is skipped.
    const CATUnicodeString type(document->IsA());
    RQ3CAAVekWorkSpace* ws = nullptr;
    if (type == "CATProduct") {
      CATIProduct* root = nullptr;
      if (FAILED(_p_tools->getActiveCATIProduct(document, root)) || !root) {
        rq3vek::journal()->writeMsg(kind.noRoot, document->StorageName().CastToCharPtr());
        continue;
      }
      if (_p_session->createAssemblyWorkSpace(root, ws, 0, 0) < 0 || !ws)
        trace.fail(rq3vek::kFailedCall, "createAssemblyWorkSpace");
      // The root product is released whether or not its work space could be created.
      root->Release();
    } else if (type == "CATPart") {
      if (_p_session->createNonAssemblyWorkSpace(document, ws, 0, 0, CATListValCATUnicodeString()) < 0 || !ws)
        trace.fail(rq3vek::kFailedCall, "createNonAssemblyWorkSpace");
    }
    if (!ws) continue;
    ws->setVisibility(answer);
    RQ3CAAVekItem* linkedItem = nullptr;
    if (ws->getWorkSpaceItem(linkedItem) < 0 || !linkedItem) {
      trace.fail(rq3vek::kFailedCall, "getWorkSpaceItem");
      continue;
    }
    if (FAILED((pointing->*kind.link)(linkedItem))) trace.fail(rq3vek::kFailedCall, kind.linkName);
    // Only the first kept document can lend its identifier, and only to an item that has none.
    // With A and B kept and an empty own identifier, the pointing item takes that of A, and B is
    // not consulted.
    if (k == 0) {
      CATUnicodeString own, theirs;
      if (FAILED(pointingItem->getItemRevUID(own)) || FAILED(linkedItem->getItemRevUID(theirs)))
        trace.fail(rq3vek::kFailedCall, "getItemRevUID");
      else if (own.IsNull())
        pointingItem->setItemRevUID(theirs);
    }
  }
  return trace.end(0L);
}
