// The flattening links of a work space's electrical product, the drawing's
// import identities, and the queries on a work space's documents and
// products that the save and its outputs ask.
#include "APICATDocument.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsLibraryLoader.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPVekAbsoluteOccurrence.h"
#include "UTILFile.h"
#include "UTILLog.h"
#include "VekConstants.h"

namespace {

const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kPointedDocumentsMap("p_tmp_map");
const CATUnicodeString kMapTag("TYPMapCATUnicodeStringPVoid");
const CATUnicodeString kDocumentTag("CATDocument");
const CATUnicodeString kImportDrawingItemID("importDrawingItemID");
const CATUnicodeString kImportDrawingItemRevID("importDrawingItemRevID");

// The work space's documents of the CATIA side, typed or all.
// A CATIA document: one whose type is known.
bool isCATIADocument(RQ3CAAVekDocument* document) { return document->getType() != DOCUMENT_TYPE_NONE; }

// Returns a new vector the caller must delete, empty and not null when there are no documents. The
// documents in it are shared with the work space.
TYPVectorPRQ3CAAVekDocument* documentsOf(VekWorkSpace* ws, bool typedOnly) {
  auto* documents = new TYPVectorPRQ3CAAVekDocument();
  TYPMapCATUnicodeStringPVoid* linked = ws->getWorkspaceDocuments();
  if (!linked) return documents;
  for (TYPMapCATUnicodeStringPVoidIterator it = linked->beginIterator(); !it.end(); it.next()) {
    // An entry of another class comes back null and is left out.
    auto* document = rq3vek::exactly<RQ3CAAVekDocument>(static_cast<VekComponent*>(it.getObject()),
                                                        _CteRQ3CAAVekDOCUMENT_CLASSNAME);
    if (document && (!typedOnly || isCATIADocument(document))) documents->push_back(document);
  }
  // Only the map handed out for this walk is freed; the document pointers copied from it remain in
  // use.
  delete linked;
  return documents;
}

}  // namespace

// ---------------------------------------------------------------- flattening links

long RQ3CAAVekWorkSpace::searchForFlatteningLinks(VekComponent* component) {
  // Finds the document and path the component stands for, then compares the links CATIA gives with
  // those the side file recorded. Recorded links that are missing are flagged on the document and
  // reported, and the documents CATIA gave are kept in _p_flattening_links under the pointing
  // product's path.
  EMHOperation trace(_CteCLASS_NAME, "searchForFlatteningLinks");
  PROCManager* process = PROCManager::getInstance();
  if (!process->manageFlatteningLinks()) {
    rq3vek::journal()->writeMsg("Current command does not manage flattening links");
    return trace.end(0L);
  }
  const bool searchHost = _p_env_manager && _p_env_manager->searchFlatteningLinksOnSave();

  RQ3CAAVekDocument* document = nullptr;
  CATUnicodeString fullPath;
  // The work space stands for its default document and takes the path from its own property; an
  // occurrence is asked for both. Each case must set document and fullPath, which everything below
  // uses.
  if (component == this) {
    if (getWorkSpaceDefaultDocument(document) < 0 || !document) {
      rq3vek::journal()->writeMsg("getWorkSpaceDefaultDocument has failed");
      return trace.end(static_cast<long>(E_FAIL));
    }
    fullPath = getStringProperty(kFullPathName);
  } else if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
                 component, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    if (FAILED(occurrence->getAbsoluteDocument(document)) || !document) {
      rq3vek::journal()->writeMsg("getAbsoluteDocument has failed");
      return trace.end(static_cast<long>(E_FAIL));
    }
    const HRESULT read = occurrence->getAbsoluteFullFileName(fullPath);
    if (FAILED(read)) {
      rq3vek::journal()->writeMsg("getAbsoluteFullFileName has failed");
      return trace.end(static_cast<long>(read));
    }
  } else {
    // Only a work space or one of its occurrences points at flattened documents.
    return trace.end(static_cast<long>(E_FAIL));
  }
  // For other file types there is nothing to search, which counts as success.
  if (!UTILFile::isACATProduct(fullPath)) return trace.end(0L);

  // The host's links, read when the save searches them.
  CATListValCATUnicodeString hostNames;
  CATListPtrCATDocument hostDocuments;
  // Tells an empty answer from no answer. It is true with no names for a CATProduct that is not
  // electrical, and stays false when the search is off, the document is null or the electrical
  // module cannot be loaded.
  bool hostRead = false;
  if (searchHost) {
    CATDocument* pointing = nullptr;
    document->getCATIADocument(pointing);
    if (!pointing) {
      trace.fail(rq3vek::kNullObject, "p_cat_pointing_doc");
    } else if (!APICATDocument::isElectricalCATProduct(pointing)) {
      hostRead = true;
    } else if (RQ3CAAToolsLibraryLoader::getElectricalInterfacesModule()) {
      rq3vek::journal()->writeMsg("Document [%s] is an electrical CATProduct, search for flattening links",
                                  fullPath.CastToCharPtr());
      if (FAILED(APICATDocument::getFlatteningPointedDocs(pointing, hostNames, hostDocuments)))
        trace.fail(rq3vek::kFailedCall, "APICATDocument::getFlatteningPointedDocs");
      hostRead = true;
    } else {
      UTILLog::writeInLogFile(
          "CATElectricalInterfaces.dll is not available. This configuration do not allow to save flattening "
          "links.");
    }
  }

  // The side file's links: those the host does not give are missing.
  CATListValCATUnicodeString recorded;
  // Without a cache or a session the recorded list stays empty, so no link can be reported
  // missing.
  if (_p_cache_manager && _p_session)
    _p_cache_manager->getLinkedDoc(fullPath, _p_session->getStagingPath(), recorded);
  bool missing = false;
  for (int i = 1; i <= recorded.Size(); ++i) {
    const CATUnicodeString& entry = recorded[i];
    CATUnicodeString directory, fileName;
    UTILFile::splitPathAndFileName(entry, directory, fileName);
    const bool absent = isFileOfLinkedDocMissing(entry);
    // Once CATIA has answered, a recorded link is reported only if CATIA does not give it, it has
    // a directory and its file is absent. Without an answer each recorded link is put on the
    // document, but a link whose file exists does not raise the message.
    if (hostRead && (hostNames.Locate(entry) || directory.IsNull() || !absent)) continue;
    document->addDynamicProperty(rq3vek::kMissingLinkedDocuments, fileName, rq3vek::kFlatteningLinkWord, 0);
    if (hostRead || absent) missing = true;
  }
  // One message per pointing product, however many links are missing; the names are in the
  // document's dynamic property.
  if (missing)
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, rq3vek::kMissingLinksList, rq3vek::kMissingLinks,
                                                       fullPath.CastToCharPtr());

  // The question and the recording below concern only documents CATIA gave, so links known from
  // the side file alone end here.
  if (hostDocuments.Size() == 0) return trace.end(0L);
  long rc = 0;
  // The answer is set before the question is managed. It is 0 when isCommandSaveSelected() is true
  // and 1 otherwise.
  if (process->manageLinkedDocumentQuestionAsYes() && _p_session) {
    _p_session->setSaveLinkQuestion(1);
    _p_session->setSaveLinkAnswer(process->isCommandSaveSelected() ? 0 : 1);
  }
  unsigned char saveLinked = 0;
  // The documents are recorded below whatever the answer; only the return code reaches the caller.
  rc = manageLinkedDocumentQuestion(saveLinked, 0);
  SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(0, 0, hostDocuments.Size(), "1");
  // Two levels of map: the pointing product's path leads to a map from pointed file name to
  // CATDocument. The inner map is made once per path, so a later search of the same product adds
  // to it.
  auto* pointed = static_cast<TYPMapCATUnicodeStringPVoid*>(_p_flattening_links->find(fullPath, kMapTag));
  if (!pointed) {
    pointed = new TYPMapCATUnicodeStringPVoid(kPointedDocumentsMap);
    _p_flattening_links->insert(fullPath, pointed, kMapTag);
  }
  // Names and documents are parallel lists read by the same index, so the shorter one sets the
  // bound.
  for (int i = 1; i <= hostDocuments.Size() && i <= hostNames.Size(); ++i) {
    // A document met again replaces the one recorded.
    if (pointed->insert(hostNames[i], hostDocuments[i], kDocumentTag, 1)) continue;
    pointed->erase(hostNames[i]);
    pointed->insert(hostNames[i], hostDocuments[i], kDocumentTag, 1);
  }
  return trace.end(rc);
}

// ---------------------------------------------------------------- import identities

long RQ3CAAVekWorkSpace::updateDrawingIDAndRevIDOnImport(CATListValCATUnicodeString& attributes) {
  EMHOperation trace(_CteCLASS_NAME, "updateDrawingIDAndRevIDOnImport");
  if (!PROCManager::getInstance()->isCommandImport()) {
    rq3vek::journal()->writeMsg("Not in import process. Skip function");
    return trace.end(0L);
  }
  const CATUnicodeString itemId = _p_session ? _p_session->getStringProperty(kImportDrawingItemID) : "";
  const CATUnicodeString revisionId =
      _p_session ? _p_session->getStringProperty(kImportDrawingItemRevID) : "";
  rq3vek::completeImportIdentity(attributes, itemId, revisionId);
  return trace.end(0L);
}

// ---------------------------------------------------------------- queries

long RQ3CAAVekWorkSpace::getAllWorkSpaceDocuments(TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = documentsOf(this, false);
  return 0;
}

long RQ3CAAVekWorkSpace::getCATIAWorkSpaceDocuments(TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = documentsOf(this, true);
  return 0;
}

// Filters a vector already at hand instead of walking the work space again. Null entries are
// skipped, and the new vector, owned by the caller, points at the same documents.
long RQ3CAAVekWorkSpace::getCATIAWorkSpaceDocuments(const TYPVectorPRQ3CAAVekDocument& workspaceDocuments,
                                                    TYPVectorPRQ3CAAVekDocument*& documents) {
  documents = new TYPVectorPRQ3CAAVekDocument();
  for (int i = 0; i < workspaceDocuments.size(); ++i)
    if (RQ3CAAVekDocument* document = workspaceDocuments[i])
      if (isCATIADocument(document)) documents->push_back(document);
  return 0;
}

long RQ3CAAVekWorkSpace::getFirstLevelAbsoluteOccurrences(
    TYPVectorPRQ3CAAVekAbsoluteOccurrence*& occurrences) {
  occurrences = new TYPVectorPRQ3CAAVekAbsoluteOccurrence();
  // The base class method has the same name and is hidden by this one, so it must be called with
  // its class name.
  TYPVectorPVekAbsoluteOccurrence* firstLevel = VekWorkSpace::getFirstLevelAbsoluteOccurrences();
  for (int i = 0; firstLevel && i < firstLevel->size(); ++i)
    if (auto* occurrence = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
            (*firstLevel)[i], _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
      occurrences->push_back(occurrence);
  // Frees the base class's vector, not the occurrences, which the new vector still points at.
  delete firstLevel;
  return 0;
}

// Returns 0 even when nothing is found, so the caller must test product. No reference is added
// here, unlike the parent that getInstanceOfParentItem hands out.
long RQ3CAAVekWorkSpace::getCATIProduct(CATUnicodeString key, CATIProduct*& product) {
  product = _p_catiproducts ? static_cast<CATIProduct*>(_p_catiproducts->find(key, "")) : nullptr;
  return 0;
}

// Climbs from the instance to the nearest parent that is neither a component nor a secondary part.
// That parent comes with a reference the caller must release. A null parent with code 0 means the
// top was reached without finding one.
long RQ3CAAVekWorkSpace::getInstanceOfParentItem(CATIProduct* instance, CATIProduct*& parent) {
  EMHOperation trace(_CteCLASS_NAME, "getInstanceOfParentItem");
  parent = nullptr;
  if (!instance) return trace.end(static_cast<long>(E_FAIL));
  CATIProduct* current = nullptr;
  if (FAILED(_p_tools->getParent(instance, current))) current = nullptr;
  // Components and secondary parts are looked through: the item is above them.
  while (current) {
    CATDocument* document = nullptr;
    CATUnicodeString fileName;
    HRESULT rc = _p_tools->getDocumentFileName(current, document, fileName);
    if (FAILED(rc)) {
      // Each way out of the loop must release current or hand it to the caller.
      current->Release();
      return trace.end(static_cast<long>(rc));
    }
    const bool secondary = _p_secondary_part_documents && _p_secondary_part_documents->find(fileName);
    if (!secondary && !_p_tools->isComponent(current)) {
      // Not released: the reference obtained from getParent passes to the caller.
      parent = current;
      return trace.end(0L);
    }
    // The next parent is fetched before current is released, since the call still needs it. For an
    // instance under component C under product P, the first turn releases C and the second returns
    // P.
    CATIProduct* above = nullptr;
    if (FAILED(_p_tools->getParent(current, above))) above = nullptr;
    current->Release();
    current = above;
  }
  return trace.end(0L);
}
