// The item, document and file that stand for a work space's own CATIA
// document (or, for a dummy part, for its file alone), registered in the
// model session.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

// Property names under which a work space keeps its own data. The first three and IsCacheComponent
// are read here to decide how the item is filled. CatalogComp is written onto the item, while
// HasComponentShapeRep is written back onto the work space.
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kItemId("VekWORKSPACE_PROPERTY_ID_ITEM");
const CATUnicodeString kIsForeignFile("IsForeignFile");
const CATUnicodeString kIsCacheComponent("IsCacheComponent");
const CATUnicodeString kCatalogComp("CatalogComp");
const CATUnicodeString kHasComponentShapeRep("HasComponentShapeRep");

// Values compared with or passed to the work space's modified status. The first two mark states
// that a synchronisation leaves alone. The third is set only when the shapes changed and neither
// of the others holds.
const int kModified = 1;
const int kNew = 3;
const int kModifiedBySynchronisation = 5;

}  // namespace

// Builds in a fixed order: properties, item, document, file. Each later object is created by the
// one before it, so a failure ends the build there. Whatever was already registered stays
// registered, and only an item whose fill failed is deleted.
long RQ3CAAVekWorkSpace::createWorkSpaceItem() {
  EMHOperation trace(_CteCLASS_NAME, "createWorkSpaceItem");
  PROCManager* process = PROCManager::getInstance();
  const CATUnicodeString fullPath = getStringProperty(kFullPathName);
  const int type = getIntegerProperty(_CteVekPROP_FILE_TYPE);

  CATListValCATUnicodeString keys, values;
  // Runs before anything is allocated, so a negative result can return with nothing to release.
  // The filled keys and values serve both the item and its document below.
  long rc = manageProperties(_p_active_document, _p_active_product, fullPath, type, keys, values);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "manageProperties", rc);

  auto* item = new RQ3CAAVekItem();
  const bool foreign = getBooleanProperty(kIsForeignFile) != 0;
  if (foreign) {
    // A foreign file's item is named by its product.
    const CATUnicodeString partNumber = _p_active_product ? _p_active_product->GetPartNumber() : "";
    item->setFrameWorkParameters(fullPath, partNumber, keys, 0, values);
  } else {
    // Up to here neither the work space nor the session knows the item, so a failed fill must
    // delete it. After setWorkSpaceItem that would leave a dangling pointer, and the later error
    // paths therefore leave the item alone.
    HRESULT filled = item->setFrameWorkParameters(fullPath, getStringProperty(kItemId), keys, 0, values);
    if (FAILED(filled)) {
      delete item;
      trace.fail(rq3vek::kFailedCall, "RQ3CAAVekItem::setFrameWorkParameters");
      return trace.end(static_cast<long>(filled));
    }
    // For files that are neither products nor parts, the strip name replaces the identity the fill
    // has just given, so this has to follow setFrameWorkParameters. Cache components keep the ID
    // read from the property.
    if (type != DOCUMENT_TYPE_CATPRODUCT && type != DOCUMENT_TYPE_CATPART &&
        !getBooleanProperty(kIsCacheComponent)) {
      CATUnicodeString stripName;
      getWorkSpaceStripName(stripName);
      setWorkSpaceItemID(stripName);
      item->setItemPartNumber(stripName);
    }
  }
  unsigned char catalogLinks = 0;
  if (_p_session) _p_session->getCatalogLinksSequence(catalogLinks);
  // One reason out of three is enough: the file is a catalog, the session reports catalog links,
  // or the cache manager knows the path as a catalog component. Without a session the links flag
  // stays 0, and without a cache manager the last test is skipped.
  if (type == DOCUMENT_TYPE_CATALOG || catalogLinks ||
      (_p_cache_manager && _p_cache_manager->isCatalogComp(fullPath)))
    item->addBooleanProperty(kCatalogComp, 1);
  setWorkSpaceItem(item);
  registerMade(item);

  CATUnicodeString directory, fileName, documentPath = fullPath;
  UTILFile::splitPathAndFileName(fullPath, directory, fileName);
  RQ3CAAVekDocument* document = nullptr;
  HRESULT made =
      item->createDefaultDocument(0, documentPath, _p_active_document, keys, values, document, 0, directory);
  // A call that succeeds but hands back no document also counts as a failure, and is reported as
  // E_FAIL because its own code would read as success.
  if (FAILED(made) || !document) {
    // A document the item did not take is nobody's but this work space's.
    if (document) keepUnowned(document);
    trace.fail(rq3vek::kFailedCall, "createDefaultDocument");
    return trace.end(static_cast<long>(FAILED(made) ? made : E_FAIL));
  }
  // A requested stop ends the build with 0, not an error. The document is registered so that it
  // has an owner, but it is not made the default document and gets no file.
  if (process->get_stop_process()) {
    registerMade(document);
    return trace.end(0L);
  }

  // The fill may have saved the document under a new name.
  setFullPathName(documentPath);
  // Set before registerMade, which looks the document up in the session by its UID.
  document->setDocumentUID(documentPath);
  CATUnicodeString extension;
  document->getFileExtension(extension);

  unsigned char hasShapes = 0, shapesModified = 0;
  // A failure here is only traced and the build goes on. Both flags start at 0, so if the call
  // leaves them untouched the document counts as one without shapes.
  if (getShapeRepresentations(_p_active_product, document, extension, 1, hasShapes, shapesModified) < 0)
    trace.fail(rq3vek::kFailedCall, "getShapeRepresentations");
  if (hasShapes) addBooleanProperty(kHasComponentShapeRep, 1);
  if (shapesModified) {
    int status = 0;
    getModifiedStatus(&status);
    rq3vek::journal()->writeMsg("wsp_current_status=%d", status);
    // A status of 1 or 3 already says the document changed or is new, and is kept. Any other, such
    // as 0, becomes 5.
    if (status != kModified && status != kNew) {
      rq3vek::journal()->writeMsg("change workspace status to MODIFED_BY_SYNCH");
      setModifiedStatus(kModifiedBySynchronisation);
      if (process->isCommandSaveAs() || process->isCommandSaveSelected()) {
        // Without a session nothing is done here. The action status below belongs to the other
        // commands, not to a missing session.
        if (_p_session) _p_session->setSaveManagerEnabled(1);
      } else {
        setActionStatus(2);
      }
    }
  }
  setWorkSpaceDefaultDocument(document);
  registerMade(document);

  RQ3CAAVekFile* file = nullptr;
  // The call's result is not looked at: a null file is the sign of failure. The path is
  // documentPath, which may differ from fullPath after the document was made.
  document->createDefaultFile(documentPath, file, 0);
  if (!file) return trace.fail(rq3vek::kFailedCall, "createDefaultFile", static_cast<long>(E_FAIL));
  registerMade(file);
  return trace.end(0L);
}

// The same chain as createWorkSpaceItem, but with no CATIA document behind it: null is passed
// wherever the active document would go. The foreign, strip name, catalog and shape steps do not
// apply, and the file is made from the original full path.
long RQ3CAAVekWorkSpace::createWorkSpaceItemForDummyPart() {
  EMHOperation trace(_CteCLASS_NAME, "createWorkSpaceItemForDummyPart");
  const CATUnicodeString fullPath = getStringProperty(kFullPathName);
  const int type = getIntegerProperty(_CteVekPROP_FILE_TYPE);

  CATListValCATUnicodeString keys, values;
  long rc = manageProperties(nullptr, _p_active_product, fullPath, type, keys, values);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "manageProperties", rc);
  auto* item = new RQ3CAAVekItem();
  HRESULT filled = item->setFrameWorkParameters(fullPath, getStringProperty(kItemId), keys, 0, values);
  if (FAILED(filled)) {
    delete item;
    trace.fail(rq3vek::kFailedCall, "RQ3CAAVekItem::setFrameWorkParameters");
    return trace.end(static_cast<long>(filled));
  }
  setWorkSpaceItem(item);
  registerMade(item);

  CATUnicodeString directory, fileName, documentPath = fullPath;
  UTILFile::splitPathAndFileName(fullPath, directory, fileName);
  RQ3CAAVekDocument* document = nullptr;
  HRESULT made = item->createDefaultDocument(0, documentPath, nullptr, keys, values, document, 0, directory);
  if (FAILED(made) || !document) {
    if (document) keepUnowned(document);
    trace.fail(rq3vek::kFailedCall, "createDefaultDocument");
    return trace.end(static_cast<long>(FAILED(made) ? made : E_FAIL));
  }
  // As in createWorkSpaceItem, a stop returns 0 with the document registered but not set as
  // default.
  if (PROCManager::getInstance()->get_stop_process()) {
    registerMade(document);
    return trace.end(0L);
  }
  setWorkSpaceDefaultDocument(document);
  registerMade(document);

  RQ3CAAVekFile* file = nullptr;
  document->createDefaultFile(fullPath, file, 0);
  if (!file) return trace.fail(rq3vek::kFailedCall, "createDefaultFile", static_cast<long>(E_FAIL));
  registerMade(file);
  return trace.end(0L);
}

// What a build made goes to the session; one the session already keeps
// another of under its UID stays this work space's, so nothing is lost.
void RQ3CAAVekWorkSpace::registerMade(RQ3CAAVekItem* item) {
  // Starts as null, so a missing session and a lookup that finds nothing end the same way: the
  // item goes to keepUnowned. If the session already holds another item under the same UID, the
  // lookup returns that one, the pointers differ, and the new item is kept here.
  RQ3CAAVekItem* kept = nullptr;
  if (_p_session) {
    _p_session->addSessionItem(item);
    _p_session->getSessionItem(item->get_UID(), kept);
  }
  if (kept != item) keepUnowned(item);
}

void RQ3CAAVekWorkSpace::registerMade(RQ3CAAVekDocument* document) {
  if (_p_session) _p_session->addSessionDocument(document);
  // The session test comes first because the lookup would otherwise go through a null pointer.
  // Pointers are compared, not UIDs, since an equal UID may belong to another document.
  if (!_p_session || _p_session->getDocument(document->get_UID()) != document) keepUnowned(document);
}

// Follows the item version: add, look up by UID, and keep the file here unless the session returns
// this very object.
void RQ3CAAVekWorkSpace::registerMade(RQ3CAAVekFile* file) {
  RQ3CAAVekFile* kept = nullptr;
  if (_p_session) {
    _p_session->addSessionFile(file);
    _p_session->getSessionFile(file->get_UID(), kept);
  }
  if (kept != file) keepUnowned(file);
}
