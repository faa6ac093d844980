// The relations the link searches only recorded, made once the work space is
// built: a flattened product's sources ("CATIA_flattening_link_type") and the
// multi-model links to documents the structure did not meet
// ("COR_CATIAV5_MML"). A pointed document the model does not hold gets a work
// space of its own, an empty one when the linked documents are not saved.
#include "APICATDocument.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekForm.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekLinkSearch.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

// Turns recorded links into relations on the pointing documents. createFlatteningWorkspaces and
// createMissingMML both walk a two-level map, from a pointing document to the paths it points to.
// A remote path is only noted on the pointing document. Any other path is resolved to a document
// the session knows or to a new work space, which is empty or really loaded depending on the
// session's save-link answer. For multi-model links, linkMissingMML goes through the publications
// of one path and pointedMMLDocument supplies the target. The structure must be built first,
// because a target found in the session is reused.
const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kDatasetUid("DST_UID");
const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kListTag("CATValListCATUnicodeString");

// Where a pointed document that cannot be opened is put before the user.
const int kMissingLinksQuestion = 11207;

// The cache's identities of the pointed file on an empty work space's
// document and item.
void takeCacheIdentities(RQ3CAACache* cache, const CATUnicodeString& path, const CATUnicodeString& shortName,
                         RQ3CAAVekWorkSpace* ws) {
  RQ3CAAVekItem* item = nullptr;
  if (ws->getWorkSpaceItem(item) < 0 || !item) {
    rq3vek::journal()->writeMsg("getWorkSpaceItem");
    return;
  }
  RQ3CAAVekDocument* document = nullptr;
  if (FAILED(item->getItemDefaultDocument(document)) || !document) {
    rq3vek::journal()->writeMsg("getItemDefaultDocument");
    return;
  }
  CATUnicodeString dataset, revision;
  // Without a cache both strings stay empty, and the dataset property and the revision are still
  // set, with empty values.
  if (cache) {
    cache->getDatasetUID(path, dataset);
    cache->getItemRevUID(path, revision);
  }
  document->addStringProperty(kShortFileName, shortName);
  document->addStringProperty(kDatasetUid, dataset);
  item->setItemRevUID(revision);
}

}  // namespace

// Walks _p_flattening_links, whose outer key is a session document key and whose inner map gives,
// per path, a CATDocument that may be null. Whatever way the target is found, the loop ends up
// with an item to pass to addFlatteningItem on the pointing document.
long RQ3CAAVekWorkSpace::createFlatteningWorkspaces() {
  EMHOperation trace(_CteCLASS_NAME, "createFlatteningWorkspaces");
  if (!_p_flattening_links || _p_flattening_links->size() == 0 || !_p_session) return trace.end(0L);
  unsigned char answer = 0;
  _p_session->getSaveLinkAnswer(&answer);
  // Read before the loop, because it decides below whether the flattening sequence is switched off
  // again after a work space is built.
  const bool active = isCurrentWorkspace() != 0;
  long rc = 0;
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_flattening_links->beginIterator(); !it.end(); it.next()) {
    auto* pointing = rq3vek::exactly<RQ3CAAVekDocument>(_p_session->getDocument(it.getKey()),
                                                        _CteRQ3CAAVekDOCUMENT_CLASSNAME);
    auto* pointed = static_cast<TYPMapCATUnicodeStringPVoid*>(it.getObject());
    if (!pointing || !pointed) continue;
    CATDocument* host = nullptr;
    pointing->getCATIADocument(host);
    for (TYPMapCATUnicodeStringPVoidIterator p = pointed->beginIterator(); !p.end(); p.next()) {
      // Cancelling leaves the whole operation with E_FAIL. Relations and work spaces made for
      // earlier links are not undone.
      if (rq3vek::cancelledByUser()) return trace.end(static_cast<long>(E_FAIL));
      rq3vek::tellLinkStep();
      const CATUnicodeString path = p.getKey();
      auto* document = static_cast<CATDocument*>(p.getObject());
      if (rq3vek::isRemoteLink(path)) {
        rq3vek::recordOutsideLink(pointing, rq3vek::fileNameOf(path), rq3vek::kFlatteningLinkWord);
        continue;
      }
      RQ3CAAVekItem* item = nullptr;
      RQ3CAAVekWorkSpace* ws = nullptr;
      bool empty = false;
      // A document already in the session supplies its default item directly. ws then stays null,
      // so the visibility and cache steps further down do not apply to it.
      RQ3CAAVekDocument* known = rq3vek::documentOfFile(_p_session, path);
      if (known) {
        known->getDefaultItem(item);
      } else if (!answer) {
        // With a negative answer nothing is loaded: the target is always created as a CATProduct,
        // with the path and file name as its only description.
        rc = _p_session->createEmptyWorkSpace(DOCUMENT_TYPE_CATPRODUCT, path, path, rq3vek::fileNameOf(path),
                                              ws);
        if (rc < 0 || !ws) trace.fail(rq3vek::kFailedCall, "createEmptyWorkSpace");
        if (_p_cache_manager) _p_cache_manager->addDocument(path, document);
        empty = true;
      } else {
        // The search may have recorded the path without a document. It is then loaded through the
        // pointing document, which must itself have a CATIA document.
        if (!document && host) {
          rc = APICATDocument::loadAndLinkPointedFlatteningDoc(host, path, document);
          if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "APICATDocument::loadAndLinkPointedFlatteningDoc");
        }
        CATIProduct* root = nullptr;
        if (document && _p_tools && SUCCEEDED(_p_tools->getActiveCATIProduct(document, root)) && root) {
          // The sequence flag has to be on while the assembly work space is built. It is cleared
          // afterwards only if this work space is the current one; otherwise it stays on after the
          // call.
          _p_session->setFlatteningLinksSequence(1);
          rc = _p_session->createAssemblyWorkSpace(root, ws, 0, 0);
          if (rc < 0 || !ws) trace.fail(rq3vek::kFailedCall, "createAssemblyWorkSpace");
          _p_session->setHasFlatteningWorkspace(1);
          if (active) _p_session->setFlatteningLinksSequence(0);
          root->Release();
        }
      }
      if (ws) {
        // The answer doubles as the visibility: an empty work space (answer 0) is hidden, a loaded
        // one is shown.
        ws->setVisibility(answer);
        if (ws->getWorkSpaceItem(item) < 0 || !item) trace.fail(rq3vek::kFailedCall, "getWorkSpaceItem");
        if (empty) takeCacheIdentities(_p_cache_manager, path, rq3vek::fileNameOf(path), ws);
      }
      // No item means the target could not be resolved, so this link is passed over and the loop
      // goes on with the next one.
      if (!item) continue;
      rc = pointing->addFlatteningItem(item);
      if (FAILED(rc)) trace.fail(rq3vek::kFailedCall, "addFlatteningItem");
    }
  }
  return trace.end(rc);
}

// Makes the relations that recordMultiModelNotTreated stored: pointing short file name, then
// pointed path, then a list of publications. The MML sequence is on during the work, and both
// exits after that point put the earlier value back.
long RQ3CAAVekWorkSpace::createMissingMML() {
  EMHOperation trace(_CteCLASS_NAME, "createMissingMML");
  if (!_p_session) return trace.end(0L);
  // A build inside this one's leaves the sequence running for this one.
  unsigned char before = 0;
  _p_session->getMMLSequence(before);
  _p_session->setMMLSequence(1);
  long rc = 0;
  if (!_p_mml_not_treated) {
    _p_session->setMMLSequence(before);
    return trace.end(rc);
  }
  unsigned char answer = 0;
  _p_session->getSaveLinkAnswer(&answer);
  for (TYPMapCATUnicodeStringPVoidIterator it = _p_mml_not_treated->beginIterator(); !it.end(); it.next()) {
    const CATUnicodeString pointingName = it.getKey();
    rq3vek::journal()->writeMsg("Looking for pointing p_document in session %s",
                                pointingName.CastToCharPtr());
    // The outer key is a short file name rather than a path, so the lookup goes through the
    // ShortFileName property instead of documentOfFile.
    auto* pointing = rq3vek::exactly<RQ3CAAVekDocument>(
        _p_session->getDocumentByStringProperty(kShortFileName, pointingName),
        _CteRQ3CAAVekDOCUMENT_CLASSNAME);
    auto* pointedPaths = static_cast<TYPMapCATUnicodeStringPVoid*>(it.getObject());
    if (!pointing || !pointedPaths) {
      rq3vek::journal()->writeMsg("Unable to get pointing p_document [%s]", pointingName.CastToCharPtr());
      continue;
    }
    for (TYPMapCATUnicodeStringPVoidIterator p = pointedPaths->beginIterator(); !p.end(); p.next()) {
      const CATUnicodeString path = p.getKey();
      auto* publications = static_cast<CATListValCATUnicodeString*>(p.getObject());
      if (!publications) continue;
      if (rq3vek::isRemoteLink(path)) {
        rq3vek::recordOutsideLink(pointing, path, rq3vek::kMultiModelLinkWord);
        continue;
      }
      // rc goes in and comes back so that a path which makes no further call keeps the status
      // reached before it.
      rc = linkMissingMML(trace, pointing, path, *publications, answer, rc);
    }
  }
  _p_session->setMMLSequence(before);
  return trace.end(rc);
}

// Makes one relation per publication of a path. For the list {"", "P1"}, the first entry gives
// addMMLDocument on the whole document, the second gives createPublicationForm and then
// addMMLForm.
long RQ3CAAVekWorkSpace::linkMissingMML(EMHOperation& trace, RQ3CAAVekDocument* pointing,
                                        const CATUnicodeString& path,
                                        const CATListValCATUnicodeString& publications, unsigned char answer,
                                        long rc) {
  for (int k = 1; k <= publications.Size(); ++k) {
    const CATUnicodeString& publication = publications[k];
    RQ3CAAVekDocument* pointed = nullptr;
    // False ends the loop for this path, since its remaining publications need the same target
    // document.
    if (!pointedMMLDocument(trace, pointing, path, answer, pointed, rc)) break;
    if (!pointed) {
      rq3vek::journal()->writeMsg("This document is null  %s", path.CastToCharPtr());
      continue;
    }
    if (publication.IsNull()) {
      rq3vek::journal()->writeMsg("found a MML without publication");
      if (FAILED(rc = pointing->addMMLDocument(pointed))) trace.fail(rq3vek::kFailedCall, "addMMLDocument");
      continue;
    }
    rq3vek::journal()->writeMsg("found a MML with publication");
    RQ3CAAVekForm* form = nullptr;
    pointed->createPublicationForm(publication, form);
    // The status of createPublicationForm is not kept; a null form is what marks the failure, and
    // the next publication is still tried.
    if (!form) {
      trace.fail(rq3vek::kFailedCall, "createPublicationForm");
      continue;
    }
    if (FAILED(rc = pointing->addMMLForm(form))) trace.fail(rq3vek::kFailedCall, "addMMLForm");
  }
  return rc;
}

// On true, pointed is set and its item has already been added with addMMLItem, so the caller adds
// just the document or the form. On false the caller gives up the path. All three ways of finding
// the target keep this contract.
bool RQ3CAAVekWorkSpace::pointedMMLDocument(EMHOperation& trace, RQ3CAAVekDocument* pointing,
                                            const CATUnicodeString& path, unsigned char answer,
                                            RQ3CAAVekDocument*& pointed, long& rc) {
  pointed = rq3vek::documentOfFile(_p_session, path);
  if (!pointed)
    return answer ? openMissingMMLDocument(trace, pointing, path, pointed, rc)
                  : emptyMissingMMLDocument(pointing, path, pointed, rc);
  rq3vek::journal()->writeMsg("Pointed p_document found in session %s", path.CastToCharPtr());
  RQ3CAAVekItem* item = nullptr;
  pointed->getDefaultItem(item);
  // When there is no default item addMMLItem is not called, and rc keeps the value it came in
  // with.
  if (!item || FAILED(rc = pointing->addMMLItem(item))) {
    trace.fail(rq3vek::kFailedCall, "addMMLItem");
    return false;
  }
  return true;
}

bool RQ3CAAVekWorkSpace::emptyMissingMMLDocument(RQ3CAAVekDocument* pointing, const CATUnicodeString& path,
                                                 RQ3CAAVekDocument*& pointed, long& rc) {
  CATUnicodeString extension = UTILFile::getExtension(path);
  extension.ToUpper();
  // The type follows the extension, compared in upper case, because a multi-model link is not
  // bound to one document type as a flattening link is.
  const EnumDocumentType type = RQ3CAAToolsCommon::getDocumentTypeFromExtension(extension.CastToCharPtr());
  RQ3CAAVekWorkSpace* ws = nullptr;
  const CATUnicodeString shortName = rq3vek::fileNameOf(path);
  _p_session->createEmptyWorkSpace(type, path, path, shortName, ws);
  // The path is entered in the cache with no CATIA document, as none was opened. This happens even
  // if the work space could not be created.
  if (_p_cache_manager) _p_cache_manager->addDocument(path, nullptr);
  if (!ws) {
    rq3vek::journal()->writeMsg("createEmptyWorkSpace");
    return false;
  }
  // A work space flagged as IsCompCatalog keeps the visibility it has; the others are hidden.
  if (!ws->getBooleanProperty(kIsCompCatalog)) ws->setVisibility(0);
  RQ3CAAVekItem* item = nullptr;
  if (ws->getWorkSpaceItem(item) < 0 || !item) {
    rq3vek::journal()->writeMsg("getWorkSpaceItem");
    return false;
  }
  if (FAILED(rc = pointing->addMMLItem(item))) {
    rq3vek::journal()->writeMsg("addMMLItem");
    return false;
  }
  // pointed is filled only here, after the item relation. A failure at this step therefore leaves
  // that relation in place while the caller skips the publications.
  if (FAILED(item->getItemDefaultDocument(pointed)) || !pointed) {
    rq3vek::journal()->writeMsg("getItemDefaultDocument");
    return false;
  }
  takeCacheIdentities(_p_cache_manager, path, shortName, ws);
  return true;
}

// Opens the pointed file and builds a non-assembly work space from it. The relation is added only
// after the ignore test, so an ignored document gets none.
bool RQ3CAAVekWorkSpace::openMissingMMLDocument(EMHOperation& trace, RQ3CAAVekDocument* pointing,
                                                const CATUnicodeString& path, RQ3CAAVekDocument*& pointed,
                                                long& rc) {
  rq3vek::journal()->writeMsg("Pointed p_document not found in session %s. It will be created.",
                              path.CastToCharPtr());
  CATDocument* document = nullptr;
  if (FAILED(CATDocumentServices::OpenDocument(path, document)) || !document) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kMissingLinksQuestion, rq3vek::kMissingLinks,
                                                       path.CastToCharPtr());
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMissingLinksQuestion,
                                                       rq3vek::kMissingLinksSaveThem);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kMissingLinksQuestion, rq3vek::kMissingLinksAnyway);
    // A file that cannot be opened is put to the user and does not count as an error in the
    // returned status. Returning false also keeps the same three messages from being added again
    // for each further publication.
    rc = 0;
    return false;
  }
  CATIProduct* root = nullptr;
  if (!_p_tools || FAILED(_p_tools->getActiveCATIProduct(document, root)) || !root) {
    trace.fail(rq3vek::kFailedCall, "getActiveCATIProduct");
    return false;
  }
  // The product only proves that the document has an active one. The work space is built from the
  // document, so the reference is given back at once.
  root->Release();
  RQ3CAAVekWorkSpace* ws = nullptr;
  rc = _p_session->createNonAssemblyWorkSpace(document, ws, 0, 0, CATListValCATUnicodeString());
  if (rc < 0 || !ws) {
    trace.fail(rq3vek::kFailedCall, "createNonAssemblyWorkSpace");
    return false;
  }
  unsigned char ignore = 0;
  ws->isAnIgnoreNode(ignore);
  if (ignore) {
    rq3vek::journal()->writeMsg("Pointed p_document %s is an Ignore Node. Skip.", path.CastToCharPtr());
    return false;
  }
  ws->setVisibility(1);
  RQ3CAAVekItem* item = nullptr;
  // The tests run from left to right, so rc changes only when an item was obtained and addMMLItem
  // was really called.
  if (ws->getWorkSpaceItem(item) < 0 || !item || FAILED(rc = pointing->addMMLItem(item))) {
    trace.fail(rq3vek::kFailedCall, "addMMLItem");
    return false;
  }
  if (ws->getWorkSpaceDefaultDocument(pointed) < 0 || !pointed) {
    trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument");
    return false;
  }
  return true;
}
