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
const CATUnicodeString kFinalResults("FinalAnalysisResultsFiles");
const CATUnicodeString kFinalComputations("FinalAnalysisComputeFiles");
const CATUnicodeString kExistingPublication("VekFRM_PROPERTY_EXISTING_PUBLICATION");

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
  const char* search;
  bool analysis;
  const CATUnicodeString& word;
  HRESULT (RQ3CAAVekDocument::*link)(RQ3CAAVekItem*);
  const char* linkName;
  const char* noRoot;
};

// What differs between the members of the query family.
struct PointingKind {
  HRESULT (RQ3CAAVekDocument::*items)(TYPVectorPVekLink*&);
  const char* found;
  const char* count;  // null: no count lines
};

}  // namespace rq3vek

namespace {

using rq3vek::PointedKind;
using rq3vek::PointingKind;

const PointedKind kProcess{"searchForMFGLink",       false,
                           rq3vek::kProcessLinkWord, &RQ3CAAVekDocument::addProcessItem,
                           "addProcessItem",         "Cannot get root product of the linked document %s"};
const PointedKind kAnalysis{"searchForAnalysisLink",   true,
                            rq3vek::kAnalysisLinkWord, &RQ3CAAVekDocument::addAnalysisItem,
                            "addAnalysisItem",         "getActiveCATIProduct From CATIA Fails"};

const PointingKind kToDrawing{&RQ3CAAVekDocument::getDrawingItems, "CATDrawing found on document [%s]",
                              "Number of CATDrawing : %d"};
const PointingKind kToProcess{&RQ3CAAVekDocument::getProcessItems, "CATProcess found on document [%s]",
                              "Number of CATProcess : %d"};
const PointingKind kToAnalysis{&RQ3CAAVekDocument::getAnalysisItems, "CATAnalysis found on document [%s]",
                               "Number of CATAnalysis : %d"};
const PointingKind kToMML{&RQ3CAAVekDocument::getMMLItems, "MML found on document [%s]",
                          "Number of MML : %d"};
const PointingKind kToMMLAssy{&RQ3CAAVekDocument::getMMLAssyItems, "MMLAssy found on document [%s]",
                              "Number of MMLAssy : %d"};
const PointingKind kAtFlattening{&RQ3CAAVekDocument::getFlatteningItems, "Flattening found on document [%s]",
                                 nullptr};

}  // namespace

long RQ3CAAVekWorkSpace::searchForMFGLink() { return searchPointedDocuments(kProcess); }

long RQ3CAAVekWorkSpace::searchForAnalysisLink() { return searchPointedDocuments(kAnalysis); }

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
    if (names.Locate(link) || rq3vek::directoryOf(link).IsNull()) continue;
    if (rq3vek::isRemoteLink(link) || isFileOfLinkedDocMissing(link))
      rq3vek::recordOutsideLink(pointing, rq3vek::fileNameOf(link), kind.word);
  }

  // The documents to link; an analysis's result and computation files are
  // recorded on the work space instead.
  unsigned char clearComputations = 0;
  _p_session->getComputationClearing(clearComputations);
  std::vector<CATDocument*> kept;
  for (int i = 1; i <= names.Size() && i <= documents.Size(); ++i) {
    const CATUnicodeString& name = names[i];
    const CATUnicodeString extension = UTILFile::getExtension(name);
    if (kind.analysis) {
      const CATUnicodeString feature = i <= features.Size() ? features[i] : CATUnicodeString();
      if (extension == kResultsExtension && _p_env_manager && _p_env_manager->isSaveAnalysisResult()) {
        rq3vek::journal()->writeMsg("Current document is CATAnalysisResults");
        addAnalysisResultFile(name, feature);
        continue;
      }
      if (extension == kComputationsExtension && _p_env_manager && _p_env_manager->isSaveAnalysisCompute()) {
        rq3vek::journal()->writeMsg("Current document is CATAnalysisComputations");
        if (!clearComputations) addAnalysisComputationFile(name, feature);
        continue;
      }
      if (!sameText(extension, "CATPart") && !sameText(extension, "CATProduct")) continue;
    }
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
    answer = 1;
  } else if (!kept.empty()) {
    if (manageLinkedDocumentQuestion(answer, 0) < 0)
      return trace.fail(rq3vek::kFailedCall, "RQ3CAAVekWorkSpace::manageLinkedDocumentQuestion", 0L);
    rq3vek::tellLinkCount(static_cast<int>(kept.size()));
  }

  for (size_t k = 0; k < kept.size(); ++k) {
    if (rq3vek::cancelledByUser()) return trace.end(0L);
    if (rq3vek::linkStepsTold(false)) rq3vek::tellLinkStep();
    CATDocument* document = kept[k];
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

// ---------------------------------------------------------------- the documents that point somewhere

long RQ3CAAVekWorkSpace::getPointingDocs(const CATUnicodeString& kind,
                                         TYPVectorPRQ3CAAVekDocument*& documents) {
  EMHOperation trace(_CteCLASS_NAME, "getPointingDocs", EMHOperation::kQuiet);
  documents = nullptr;
  long rc = 0;
  if (kind == rq3vek::kDrawingLinkWord)
    rc = getAllDocumentsPointingToDrawing(documents);
  else if (kind == rq3vek::kProcessLinkWord)
    rc = getAllDocumentsPointingToProcess(documents);
  else if (kind == rq3vek::kAnalysisLinkWord)
    rc = getAllDocumentsPointingToAnalysis(documents);
  else if (kind == rq3vek::kMultiModelLinkWord)
    rc = getAllDocumentsPointingToMML(documents);
  else if (kind == rq3vek::kMultiModelAssemblyLinkWord)
    rc = getAllDocumentsPointingToMMLAssy(documents);
  else if (kind == rq3vek::kFlatteningLinkWord)
    rc = getAllDocumentsPointingAtFlattening(documents);
  if (rc >= 0 && documents) return trace.end(rc);
  if (rq3vek::debugMode()) rq3vek::journal()->writeMsg("Pointing document list is empty.");
  return trace.end(0L);
}

long RQ3CAAVekWorkSpace::pointingDocuments(const PointingKind& kind,
                                           TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = nullptr;
  TYPVectorPRQ3CAAVekDocument* all = nullptr;
  if (getCATIAWorkSpaceDocuments(all) < 0 || !all) {
    EMHOperation(_CteCLASS_NAME, "getPointingDocs", EMHOperation::kUntraced)
        .fail(rq3vek::kFailedCall, "getCATIAWorkSpaceDocuments");
    return E_FAIL;
  }
  if (kind.count) rq3vek::journal()->writeMsg("Number of documents : %d", all->size());
  auto* pointing = new TYPVectorPRQ3CAAVekDocument();
  for (int i = 0; i < all->size(); ++i) {
    RQ3CAAVekDocument* document = (*all)[i];
    TYPVectorPVekLink* links = nullptr;
    (document->*kind.items)(links);
    if (links && links->size() > 0) {
      pointing->push_back(document);
      rq3vek::journal()->writeMsg(kind.found, document->get_UID().CastToCharPtr());
    }
    delete links;
  }
  delete all;
  if (kind.count) rq3vek::journal()->writeMsg(kind.count, pointing->size());
  if (pointing->size() == 0) {
    delete pointing;
    return 0;
  }
  documents = pointing;
  return 0;
}

long RQ3CAAVekWorkSpace::getAllDocumentsPointingToDrawing(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(kToDrawing, documents);
}

long RQ3CAAVekWorkSpace::getAllDocumentsPointingToProcess(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(kToProcess, documents);
}

long RQ3CAAVekWorkSpace::getAllDocumentsPointingToAnalysis(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(kToAnalysis, documents);
}

long RQ3CAAVekWorkSpace::getAllDocumentsPointingToMML(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(kToMML, documents);
}

long RQ3CAAVekWorkSpace::getAllDocumentsPointingToMMLAssy(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(kToMMLAssy, documents);
}

long RQ3CAAVekWorkSpace::getAllDocumentsPointingAtFlattening(TYPVectorPRQ3CAAVekDocument*& documents) {
  return pointingDocuments(kAtFlattening, documents);
}

long RQ3CAAVekWorkSpace::getAllDocumentsPointingToPublications(TYPVectorPRQ3CAAVekDocument& documents) {
  documents.clear();
  TYPVectorPRQ3CAAVekDocument* all = nullptr;
  getCATIAWorkSpaceDocuments(all);
  long rc = 0;
  for (int i = 0; all && i < all->size(); ++i) {
    TYPVectorPRQ3CAAVekForm forms;
    rc = (*all)[i]->getPublicationForms(forms);
    for (int f = 0; f < forms.size(); ++f)
      if (forms[f] && forms[f]->getBooleanProperty(kExistingPublication)) {
        documents.push_back((*all)[i]);
        break;
      }
  }
  delete all;
  return rc;
}

long RQ3CAAVekWorkSpace::getAnalysisResultFile(TYPVectorCATUnicodeString*& files) {
  files = getDynamicProperty(kFinalResults);
  return 0;
}

long RQ3CAAVekWorkSpace::getAnalysisComputationFile(TYPVectorCATUnicodeString*& files) {
  files = getDynamicProperty(kFinalComputations);
  return 0;
}
