// The workers' model elements: design tables the model does not hold yet, and the
// work spaces of described elements.
#include "CMDOperation.h"
#include "EMHOperation.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdFactory.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "UTILFile.h"

// Supplies workers with model elements on demand. For a design table, findDesignTableDocument
// first looks in the session; if it returns success with a null document, the file has been
// entered in the cache it hands back, and createDesignTableDocument builds the model objects from
// the attributes held there. The other methods create a work space from whichever of document and
// product is known, and fetch a product's document by switching its work mode for a moment.
HRESULT RQ3CAACmdFactory::findDesignTableDocument(const EMHOperation& op, int code,
                                                  const CATUnicodeString& fileName,
                                                  RQ3CAAVekDocument*& document, RQ3CAACache*& cache) {
  document = nullptr;
  cache = nullptr;
  if (!_p_session) {
    op.fail(code, "p_session");
    return E_FAIL;
  }
  _p_session->getSessionDocument(fileName, document);
  // The cache stays null on this path, so callers must test the document before they use the
  // cache.
  if (document) return S_OK;
  if (FAILED(_p_session->get_CacheManager(cache)) || !cache) {
    // A failed call may have left something in the output, so it is nulled again before returning.
    cache = nullptr;
    op.fail(code, "get_CacheManager");
    return E_FAIL;
  }
  cache->addDocument(fileName, nullptr);
  return S_OK;
}

// Reads the attributes from the cache, so the file must have been added there first. The
// attributes are fetched before anything is allocated, which leaves nothing to free if that fails.
HRESULT RQ3CAACmdFactory::createDesignTableDocument(const EMHOperation& op, int code,
                                                    const CATUnicodeString& fileName, RQ3CAACache& cache,
                                                    RQ3CAAVekDocument*& document) {
  document = nullptr;
  if (!_p_session) {
    op.fail(code, "p_session");
    return E_FAIL;
  }
  CATListValCATUnicodeString attributes;
  if (FAILED(cache.getAttributeList(fileName, attributes))) {
    op.fail(code, "getAttributeList");
    return E_FAIL;
  }
  CATUnicodeString directory, file, partNumber;
  UTILFile::splitPathAndFileName(fileName, directory, file);
  UTILFile::getFileNameWithoutExtension(file, partNumber);

  auto* item = new RQ3CAAVekItem;
  item->addBooleanProperty("IsDesignTable", 1);
  if (FAILED(
          item->setFrameWorkParameters(fileName, partNumber, attributes, 0, CATListValCATUnicodeString()))) {
    // The session does not know the item yet, so it has to be freed here.
    delete item;
    op.fail(code, "setFrameWorkParameters");
    return E_FAIL;
  }
  item->setItemPartNumber(partNumber);
  CATUnicodeString fullPath = fileName;
  RQ3CAAVekDocument* created = nullptr;
  if (FAILED(item->createDefaultDocument(0, fullPath, nullptr, attributes, CATListValCATUnicodeString(),
                                         created, 0, directory)) ||
      !created) {
    delete item;
    op.fail(code, "createDefaultDocument");
    return E_FAIL;
  }
  RQ3CAAVekFile* defaultFile = nullptr;
  if (FAILED(created->createDefaultFile(fileName, defaultFile, 0)) || !defaultFile) {
    // The item is registered all the same, so the session's release destroys it and its document.
    _p_session->addSessionItem(item);
    _p_session->addSessionDocument(created);
    op.fail(code, "createDefaultFile");
    return E_FAIL;
  }
  _p_session->addSessionItem(item);
  _p_session->addSessionDocument(created);
  _p_session->addSessionFile(defaultFile);
  // Set only after all three objects are registered, so a non-null document always comes with its
  // item and file.
  document = created;
  return S_OK;
}

// The pointers given choose the call: both mean a foreign file, a product alone a dummy part, a
// document alone a plain work space. With neither, rc keeps its initial E_FAIL and the call fails.
HRESULT RQ3CAACmdFactory::createElementWorkSpace(const EMHOperation& op, int code, CATDocument* document,
                                                 CATIProduct* product, const CATUnicodeString& name,
                                                 bool foreign, unsigned char catalog,
                                                 CATListValCATUnicodeString& catalogPath,
                                                 RQ3CAAVekWorkSpace*& ws) {
  ws = nullptr;
  if (!_p_session) {
    op.fail(code, "p_session");
    return E_FAIL;
  }
  long rc = E_FAIL;
  // Follows the branch taken, so the failure report names the call that was tried.
  const char* call = "createNonAssemblyWorkSpace";
  if (document && product) {
    call = "createNonAssemblyWorkSpaceForForeignFile";
    rc = _p_session->createNonAssemblyWorkSpaceForForeignFile(document, product, ws);
  } else if (product) {
    call = "createNonAssemblyWorkspaceForDummyPart";
    rc = _p_session->createNonAssemblyWorkSpaceForDummyPart(name, product, foreign ? 1 : 0, ws);
  } else if (document) {
    rc = _p_session->createNonAssemblyWorkSpace(document, ws, 0, catalog, catalogPath);
  }
  // Success without a work space counts as a failure, so callers may use ws whenever the result is
  // a success.
  if (SUCCEEDED(rc) && ws) return static_cast<HRESULT>(rc);
  ws = nullptr;
  op.fail(code, call);
  return E_FAIL;
}

// Returns null when the document is in the session neither before nor after the switch to design
// mode.
CATDocument* RQ3CAACmdFactory::documentInSessionOrDesignMode(CATIProduct* product,
                                                             const CATUnicodeString& path) {
  CATDocument* document = nullptr;
  unsigned char found = 0;
  _tools.getDocumentInSession(path, document, found);
  if (!found) {
    rq3cmd::journal()->writeMsg("Document is not found in session");
    RQ3CAAToolsWorkModeServices::setWorkMode(product, WORK_MODE_DESIGN);
    _tools.getDocumentInSession(path, document, found);
    // Back to visualization mode whether or not the second search found the document; a document
    // found at the first search causes no mode change.
    RQ3CAAToolsWorkModeServices::setWorkMode(product, WORK_MODE_VISU);
  }
  return found ? document : nullptr;
}
