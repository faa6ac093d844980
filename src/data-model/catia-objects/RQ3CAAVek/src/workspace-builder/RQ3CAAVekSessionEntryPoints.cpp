// The doors through which commands and the linked-document searches put data
// into the model session: one per kind of starting point. A work-space door
// finds the work space that already stands for its start, or has a new one
// built, numbers it and registers it; the other doors make items, documents
// and files without a work space.
#include "CATDocument.h"
#include "CATIProduct.h"
#include "EnumModifiedFlag.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekLink.h"
#include "VekUtilities.h"

namespace {

const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kStructureCreated("StructureCreated");
const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kShortFileName("ShortFileName");
const CATUnicodeString kDatasetUid("DST_UID");
const CATUnicodeString kNamedRefUid("NamedRef_UID");
const CATUnicodeString kFileName("File_Name");
const CATUnicodeString kModifiedFlag("Modified_Flag");
const CATUnicodeString kCatalogComp("CatalogComp");
const CATUnicodeString kIsDesignTable("IsDesignTable");
const CATUnicodeString kReferenceProductLink("CATIA_reference_product");
const CATUnicodeString kReferenceProduct("reference_product");

// A zero leaves the mark as it is, so a work space once marked as a component catalog stays marked
// when it is reused for another purpose.
void markCompCatalog(RQ3CAAVekWorkSpace* ws, unsigned char compCatalog) {
  if (compCatalog) ws->addBooleanProperty(kIsCompCatalog, 1);
}

void journalResult(const EMHOperation& trace, long rc) {
  // The context is built only for a message the journal writes.
  if (rq3vek::journal()->writesMessages())
    rq3vek::journal()->writeMsg("%s returned rc = %d", trace.context().CastToCharPtr(), static_cast<int>(rc));
}

CATUnicodeString fileNameOf(const CATUnicodeString& path) {
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(path, directory, fileName);
  return fileName;
}

// The n-th entry of a side-file list (1-based), empty past its end: a list
// shorter than the sheets' is missing values, not a reason to stop.
CATUnicodeString entryOf(const CATListValCATUnicodeString& list, int n) {
  // CATIA value lists count from 1, so n equal to Size() is still a valid entry. Callers start at
  // 1; the test guards the upper end alone.
  return n <= list.Size() ? list[n] : CATUnicodeString();
}

}  // namespace

// Common end of the work-space doors: it takes the builder's return code and decides who holds the
// new work space. A failed or stopped build goes to the unregistered list, and a finished one is
// numbered and registered. In each case the session keeps hold of the object, so a caller must not
// delete it.
long RQ3CAAVekSession::registerBuiltWorkSpace(RQ3CAAVekWorkSpace*& ws, long built,
                                              const CATUnicodeString& context, const char* builder,
                                              bool keepOnFailure) {
  RQ3CAAVekWorkSpace* made = ws;
  if (built < 0) {
    EMHOperation(context, "", EMHOperation::kUntraced).fail(rq3vek::kFailedCall, builder);
    // Even a half-built work space is kept, since other components made during the build may point
    // to it. Deleting it here could leave them dangling.
    keepUnregistered(made);
    // With keepOnFailure the caller still sees the work space that failed; otherwise it gets null.
    // The builder's own error code is replaced by E_FAIL in both cases.
    if (!keepOnFailure) ws = nullptr;
    return E_FAIL;
  }
  // After a stop request the build is incomplete, so it is neither numbered nor registered and
  // later searches cannot find it. The caller still receives the work space and the builder's
  // code, which is not an error.
  if (PROCManager::getInstance()->get_stop_process()) {
    keepUnregistered(made);
    return built;
  }
  // Counted before registering: a work space built during another one's build
  // is registered first and gets the lower index.
  made->setWorkSpaceIndice(getWorkSpaceCount());
  addWorkSpace(made);
  // A UID registered already keeps its work space: this one is not the registry's.
  if (getWorkSpace(made->get_UID()) != made) keepUnregistered(made);
  return built;
}

long RQ3CAAVekSession::createAssemblyWorkSpace(CATIProduct* root, RQ3CAAVekWorkSpace*& ws,
                                               unsigned char light, unsigned char compCatalog) {
  EMHOperation trace(_CteCLASS_NAME, "createAssemblyWorkSpace");
  RQ3CAAToolsCommon tools;
  CATDocument* document = nullptr;
  CATUnicodeString fullName, directory, fileName;
  // The search for a known work space needs a file name. If the root is null or its name cannot be
  // found, the code goes on to build a new work space instead of failing here.
  if (root && SUCCEEDED(tools.getDocumentFileName(root, document, fullName)) &&
      SUCCEEDED(UTILFile::splitPathAndFileName(fullName, directory, fileName))) {
    // The registry is searched by file name without its directory, so two assemblies of the same
    // name in different directories meet in one work space.
    auto* known =
        rq3vek::exactly<RQ3CAAVekWorkSpace>(getWorkSpace(fileName), _CteRQ3CAAVekWORKSPACE_CLASSNAME);
    if (known) {
      // A known work space is returned as it is unless a component catalog asks for it; the light
      // argument plays no part in this branch.
      if (compCatalog) {
        markCompCatalog(known, 1);
        // A light build deferred the structure of this work space.
        if (known->getIntegerProperty(kStructureCreated) == 0 &&
            known->createAssemblyWorkspaceStructure() < 0) {
          trace.fail(rq3vek::kFailedCall, "createAssemblyWorkSpace");
          ws = nullptr;
          return trace.end(static_cast<long>(E_FAIL));
        }
      }
      ws = known;
      return trace.end(0L);
    }
  }
  // The mark is set before the build starts, so the builder can already read it from the work
  // space.
  ws = new RQ3CAAVekWorkSpace();
  markCompCatalog(ws, compCatalog);
  const long built = ws->createAssemblyWorkSpace(root, light);
  return trace.end(registerBuiltWorkSpace(ws, built, trace.context(), "createAssemblyWorkSpace", false));
}

namespace {

// The first ordered work space whose document is the document's.
RQ3CAAVekWorkSpace* standingFor(RQ3CAAVekSession* session, CATDocument* document, unsigned char visibleOnly,
                                const char* line) {
  // The line argument is the format of the journal message and must hold exactly one string
  // placeholder, which takes the document's display name.
  const CATUnicodeString name = document ? document->DisplayName() : CATUnicodeString();
  rq3vek::journal()->writeMsg(line, name.CastToCharPtr());
  TYPVectorPRQ3CAAVekWorkSpace* ordered = nullptr;
  // The order decides between several matches: the highest index comes first, so an outer work
  // space is preferred to one registered during its build.
  session->getOrderedWorkSpaces(ordered, visibleOnly);
  RQ3CAAVekWorkSpace* found = nullptr;
  // A null document skips the loop and finds nothing. Without that test its empty name could match
  // a work space that has no path property.
  for (int i = 0; document && ordered && i < ordered->size() && !found; ++i)
    if ((*ordered)[i] && (*ordered)[i]->getStringProperty(kFullPathName) == name) found = (*ordered)[i];
  // Frees the list alone; the work spaces in it belong to the session, so the one found stays
  // valid.
  delete ordered;
  if (found) rq3vek::journal()->writeMsg("Workspace already exist");
  return found;
}

}  // namespace

// Here a work space is recognized by the full path of its document, while the assembly door goes
// by the file name. On a match the light and catalogPath arguments are not used.
long RQ3CAAVekSession::createNonAssemblyWorkSpace(CATDocument* document, RQ3CAAVekWorkSpace*& ws,
                                                  unsigned char light, unsigned char compCatalog,
                                                  const CATListValCATUnicodeString& catalogPath) {
  EMHOperation trace(_CteCLASS_NAME, "createNonAssemblyWorkSpace");
  // A component catalog may stand for a hidden work space.
  if (RQ3CAAVekWorkSpace* known =
          standingFor(this, document, !compCatalog, "Current ip_document file name %s")) {
    // A work space first made for an ordinary document gains the catalog mark when a component
    // catalog reuses it.
    markCompCatalog(known, compCatalog);
    ws = known;
    journalResult(trace, 0);
    return trace.end(0L);
  }
  ws = new RQ3CAAVekWorkSpace();
  markCompCatalog(ws, compCatalog);
  const long built = ws->createNonAssemblyWorkSpace(document, light, catalogPath);
  const long rc = registerBuiltWorkSpace(ws, built, trace.context(), "createNonAssemblyWorkSpace", false);
  journalResult(trace, rc);
  return trace.end(rc);
}

// There may be no open document for a dummy part, so the search uses the file name cut from the
// path, and an empty name skips the search.
long RQ3CAAVekSession::createNonAssemblyWorkSpaceForDummyPart(const CATUnicodeString& path,
                                                              CATIProduct* product, unsigned char foreign,
                                                              RQ3CAAVekWorkSpace*& ws) {
  EMHOperation trace(_CteCLASS_NAME, "createNonAssemblyWorkSpaceForDummyPart");
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(path, directory, fileName);
  auto* known = fileName.IsNull() ? nullptr
                                  : rq3vek::exactly<RQ3CAAVekWorkSpace>(getWorkSpace(fileName),
                                                                        _CteRQ3CAAVekWORKSPACE_CLASSNAME);
  if (known) {
    rq3vek::journal()->writeMsg("Workspace already exist");
    ws = known;
    journalResult(trace, 0);
    return trace.end(0L);
  }
  ws = new RQ3CAAVekWorkSpace();
  // The true passed to registerBuiltWorkSpace after this build sets this door apart: on failure
  // the caller keeps the pointer to the work space. The other doors set it to null.
  const long built = ws->createNonAssemblyWorkSpaceForDummyPart(path, product, foreign);
  const long rc =
      registerBuiltWorkSpace(ws, built, trace.context(), "createNonAssemblyWorkSpaceForDummyPart", true);
  journalResult(trace, rc);
  return trace.end(rc);
}

long RQ3CAAVekSession::createNonAssemblyWorkSpaceForForeignFile(CATDocument* document, CATIProduct* product,
                                                                RQ3CAAVekWorkSpace*& ws) {
  EMHOperation trace(_CteCLASS_NAME, "createNonAssemblyWorkSpaceForForeignFile");
  // The 1 limits the search to visible work spaces, so a hidden one standing for the same document
  // is not reused and a new one is built.
  if (RQ3CAAVekWorkSpace* known = standingFor(this, document, 1, "Current ip_catdocument file name %s")) {
    ws = known;
    journalResult(trace, 0);
    return trace.end(0L);
  }
  ws = new RQ3CAAVekWorkSpace();
  const long built = ws->createNonAssemblyWorkSpaceForForeignFile(document, product);
  const long rc =
      registerBuiltWorkSpace(ws, built, trace.context(), "createNonAssemblyWorkSpaceForForeigFile", false);
  journalResult(trace, rc);
  return trace.end(rc);
}

// ---------------------------------------------------------------- a work space read back

long RQ3CAAVekSession::createEmptyWorkSpace(EnumDocumentType type, CATUnicodeString wsUid,
                                            CATUnicodeString docUid, CATUnicodeString fileUid,
                                            RQ3CAAVekWorkSpace*& ws) {
  // Builds the skeleton of a work space from UIDs read elsewhere, without opening a CATIA
  // document: one work space, one item, one document and one file, linked to one another. If the
  // work space UID is known, that one is returned and the type and the other two UIDs are ignored.
  EMHOperation trace(_CteCLASS_NAME, "createEmptyWorkSpace");
  if (auto* known =
          rq3vek::exactly<RQ3CAAVekWorkSpace>(getWorkSpace(wsUid), _CteRQ3CAAVekWORKSPACE_CLASSNAME)) {
    rq3vek::journal()->writeMsg("Workspace with id [%s] exist already", wsUid.CastToCharPtr());
    ws = known;
    journalResult(trace, 0);
    return trace.end(0L);
  }
  rq3vek::journal()->writeMsg("Create an empty workspace (with item, document and file linked objets)");
  ws = new RQ3CAAVekWorkSpace();
  // The UID has to be set before addWorkSpace, because the registry is keyed by it. The same order
  // holds for the item, the document and the file below.
  ws->set_UID(wsUid);
  addWorkSpace(ws);
  if (getWorkSpace(wsUid) != ws) keepUnregistered(ws);

  auto* item = new RQ3CAAVekItem();
  // The item carries the same UID as its work space. They do not clash, since items and work
  // spaces are looked up separately.
  item->set_UID(wsUid);
  registerMade(item);
  ws->setWorkSpaceItem(item);

  auto* document = new RQ3CAAVekDocument();
  document->set_UID(docUid);
  document->setType(type);
  // Filed as the base files it: a product read back sets no save option.
  addDocument(document);
  if (getDocument(docUid) != document) keepUnregistered(document);
  ws->setWorkSpaceDefaultDocument(document);
  // The link between item and document is set from both sides; setting one alone would leave the
  // other object without its partner.
  item->setItemDefaultDocument(document);
  document->setDefaultItem(item);

  auto* file = new RQ3CAAVekFile();
  file->set_UID(fileUid);
  registerMade(file);
  // The link's name depends on the document type, so the type given to setType above and the one
  // used here have to be the same.
  document->linkFile(VekUtilities::getDocFilRefNameFromDocumentType(type), file);
  journalResult(trace, 0);
  return trace.end(0L);
}

// ---------------------------------------------------------------- items, documents and files alone

long RQ3CAAVekSession::createLightComponents(const CATUnicodeString& path, const CATUnicodeString& itemRevUid,
                                             const CATUnicodeString& datasetUid,
                                             const CATUnicodeString& namedRefUid, RQ3CAAVekItem*& item) {
  // Makes an item, a document and a file from names alone, and each is optional in part: an empty
  // itemRevUid gives no item, and an empty path gives neither document nor file. With both empty
  // the method returns 0 and a null item.
  EMHOperation trace(_CteCLASS_NAME, "createLightComponents");
  item = nullptr;
  if (!itemRevUid.IsNull()) {
    getSessionItem(itemRevUid, item);
    // A known item ends the call at once. Its document and file are taken as made with it, so a
    // different path passed now has no effect.
    if (item) {
      journalResult(trace, 0);
      return trace.end(0L);
    }
    item = new RQ3CAAVekItem();
    item->set_UID(itemRevUid);
    item->addIntegerProperty(_CteVekPROP_MAJ, 2);
    registerMade(item);
  }
  if (path.IsNull()) {
    journalResult(trace, 0);
    return trace.end(0L);
  }
  const CATUnicodeString fileName = fileNameOf(path);
  RQ3CAAVekDocument* document = nullptr;
  getSessionDocument(path, document);
  // The dataset and named-reference UIDs are written when the document is first made. A document
  // found in the session keeps the ones it has.
  if (!document) {
    document = new RQ3CAAVekDocument();
    // The full path serves as UID for both the document and the file, which lets later calls with
    // the same path find them again.
    document->set_UID(path);
    document->addStringProperty(kShortFileName, fileName);
    document->addStringProperty(kDatasetUid, datasetUid);
    document->addStringProperty(kNamedRefUid, namedRefUid);
    registerMade(document);
  }
  if (item) {
    item->setItemDefaultDocument(document);
    document->setDefaultItem(item);
  }
  RQ3CAAVekFile* file = nullptr;
  getSessionFile(path, file);
  if (file) {
    // Two datasets of one file name: the file stays with the first one.
    VekDocument* holder = file->getLinkedDocument();
    // Having no linked document is not a conflict. With a holder from dataset A and a call for
    // dataset B, the two journal lines below are written and the call goes on.
    const CATUnicodeString other = holder ? holder->getStringProperty(kDatasetUid) : CATUnicodeString();
    if (holder && other != datasetUid) {
      rq3vek::journal()->writeMsg("Two dataset (%s and %s) have same file name %s",
                                  datasetUid.CastToCharPtr(), other.CastToCharPtr(), path.CastToCharPtr());
      rq3vek::journal()->writeMsg("Link between dataset %s and file is not created (non-blocking conflict)",
                                  datasetUid.CastToCharPtr());
    }
  } else {
    file = new RQ3CAAVekFile();
    file->set_UID(path);
    file->addStringProperty(kFileName, fileName);
    // The file is linked to the document before it is registered, so a later call that finds it
    // can tell from the link which dataset it came from.
    file->linkDocument(document);
    registerMade(file);
  }
  document->setDefaultFile(file);
  journalResult(trace, 0);
  return trace.end(0L);
}

long RQ3CAAVekSession::createComponentsForActivateTerminalNodes(CATIProduct* node, CATIProduct* reference,
                                                                const unsigned char& asOccurrence,
                                                                const CATUnicodeString& itemRevUid,
                                                                const CATUnicodeString& datasetUid,
                                                                const CATUnicodeString& namedRefUid,
                                                                const CATUnicodeString& path) {
  // Works in two steps: createLightComponents finds or makes the item, then
  // storeProductForActivateTerminalNodes attaches the CATIA product to it. Without an item there
  // is nothing to attach to, so the second step is left out.
  EMHOperation trace(_CteCLASS_NAME, "createComponentsForActivateTerminalNodes");
  RQ3CAAVekItem* item = nullptr;
  long rc = createLightComponents(path, itemRevUid, datasetUid, namedRefUid, item);
  if (!item) {
    trace.fail(rq3vek::kFailedCall, "createLightComponents");
    journalResult(trace, rc);
    return trace.end(rc);
  }
  rc = storeProductForActivateTerminalNodes(node, reference, item, asOccurrence);
  if (rc < 0) trace.fail(rq3vek::kFailedCall, "storeProductForActivateTerminalNodes");
  journalResult(trace, rc);
  return trace.end(rc);
}

long RQ3CAAVekSession::storeProductForActivateTerminalNodes(CATIProduct* node, CATIProduct* reference,
                                                            RQ3CAAVekItem* item,
                                                            const unsigned char& asOccurrence) {
  EMHOperation trace(_CteCLASS_NAME, "storeProductForActivateTerminalNodes");
  // Both the item and the node are needed in either mode. The reference product is checked further
  // down, because the occurrence mode does without it.
  if (!item || !node) return trace.end(static_cast<long>(E_FAIL));
  if (asOccurrence) {
    // Not registered: the item holds it and destroys it.
    auto* occurrence = new RQ3CAAVekAbsoluteOccurrence();
    // The UID is computed from the node itself, not from the item, so it tells apart several
    // occurrences that belong to one item.
    occurrence->set_UID(RQ3CAAVekAbsoluteOccurrence::buildUID(node));
    occurrence->set_CATIAProduct(node);
    item->addOwnedAbsoluteOccurrence(occurrence);
    return trace.end(0L);
  }
  RQ3CAAVekDocument* document = nullptr;
  // In reference mode the link starts from the item's default document. An item made with an empty
  // path has none and ends here with E_FAIL.
  if (FAILED(item->getItemDefaultDocument(document)) || !document || !reference)
    return trace.end(static_cast<long>(E_FAIL));
  const CATUnicodeString partNumber = reference->GetPartNumber();
  RQ3CAAVekItem* referenceItem = nullptr;
  // The part number is the key, so nodes sharing a reference product also share one reference
  // item.
  getSessionItem(partNumber, referenceItem);
  if (!referenceItem) {
    referenceItem = new RQ3CAAVekItem();
    referenceItem->set_UID(partNumber);
    referenceItem->addIntegerProperty(_CteVekPROP_MAJ, 0);
    registerMade(referenceItem);
  }
  VekLink* link = document->addGRMItemLink(kReferenceProductLink, referenceItem);
  // A link that already carries a product is left alone, so repeated calls for the same reference
  // keep the first product and do not query for another.
  if (!link || link->getCATIProductProperty(kReferenceProduct)) return trace.end(0L);
  CATIProduct_var definition = node->GetReferenceProduct();
  CATIProduct* product = nullptr;
  // QueryInterface returns a reference that this method owns. It is given back by Release once the
  // link has taken its own, and skipping that call would leak the product.
  HRESULT rc = definition == NULL_var
                   ? static_cast<HRESULT>(E_FAIL)
                   : definition->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product));
  // A success code with a null product becomes E_FAIL, so the caller does not mistake it for a
  // stored product.
  if (FAILED(rc) || !product) return trace.end(static_cast<long>(FAILED(rc) ? rc : E_FAIL));
  // The link holds a reference of its own.
  link->addCATIProductProperty(kReferenceProduct, product);
  product->Release();
  return trace.end(0L);
}

long RQ3CAAVekSession::createComponentsForCompCatalogSpecific(const CATUnicodeString& path,
                                                              CATDocument* catDocument, unsigned char missing,
                                                              RQ3CAAVekItem*& item) {
  // Makes the item, document and file of a catalog component in that order, each relying on the
  // one before. An error part way leaves the components already made in the session; they are not
  // rolled back.
  EMHOperation trace(_CteCLASS_NAME, "createComponentsForCompCatalogSpecific");
  item = nullptr;
  RQ3CAAVekDocument* known = nullptr;
  getSessionDocument(path, known);
  if (known) {
    // A path already known is not built again: its default item is returned, and a document
    // without one is reported as E_FAIL.
    known->getDefaultItem(item);
    const long rc = item ? 0L : static_cast<long>(E_FAIL);
    journalResult(trace, rc);
    return trace.end(rc);
  }

  CATUnicodeString directory, fileName, stripName;
  UTILFile::splitPathAndFileName(path, directory, fileName);
  UTILFile::getFileNameWithoutExtension(fileName, stripName);
  CATListValCATUnicodeString attributes;
  if (_p_cache_manager) {
    // The document is entered in the cache before its attributes are read. Without a cache manager
    // the attribute list stays empty and the item is still made.
    _p_cache_manager->addDocument(path, catDocument);
    _p_cache_manager->getAttributeList(path, attributes);
  }
  item = new RQ3CAAVekItem();
  // A failure here is traced but does not stop the method, so the item is registered and its
  // document is still attempted.
  if (FAILED(
          item->setFrameWorkParameters(path, stripName, attributes, missing, CATListValCATUnicodeString())))
    trace.fail(rq3vek::kFailedCall, "RQ3CAAVekItem::setFrameWorkParameters");
  // The part number is taken from the file name without its extension, and it is set only when the
  // file is there.
  if (!missing) item->setItemPartNumber(stripName);
  // Registered once filled: its UID comes from the fill.
  registerMade(item);
  item->addBooleanProperty(kCatalogComp, 1);

  RQ3CAAToolsCommon tools;
  const int type = tools.returnDocumentType(path);
  // The range test relies on the order of the document type values from TXT to XLSM. The cache
  // manager is tested before it is asked, and the block below may use it freely because
  // designTable is false without one.
  const bool designTable = type >= DOCUMENT_TYPE_TXT && type <= DOCUMENT_TYPE_XLSM && _p_cache_manager &&
                           _p_cache_manager->isDesignTable(path);
  CATListValCATUnicodeString sheets, configurations, checksums;
  if (designTable) {
    item->addBooleanProperty(kIsDesignTable, 1);
    _p_cache_manager->getDesignTableSheets(path, sheets);
    _p_cache_manager->getDesignTableConfigs(path, configurations);
    _p_cache_manager->getDesignTableCksums(path, checksums);
  }

  RQ3CAAVekDocument* document = nullptr;
  CATUnicodeString documentPath = path;
  HRESULT made = item->createDefaultDocument(0, documentPath, catDocument, attributes,
                                             CATListValCATUnicodeString(), document, missing, directory);
  if (FAILED(made) || !document) {
    // A document handed back by a failed call is put with the unregistered components, so the
    // session still holds it while lookups do not find it.
    if (document) keepUnregistered(document);
    trace.fail(rq3vek::kFailedCall, "createDefaultDocument");
    journalResult(trace, E_FAIL);
    return trace.end(static_cast<long>(E_FAIL));
  }
  registerMade(document);
  long rc = 0;
  if (missing) {
    // A missing file gets the broken icon and counts as not modified with action status 0, so no
    // modified status is asked of the cache for it.
    document->setAsBrokenIcon(1);
    document->addIntegerProperty(kModifiedFlag, MODIFIED_FLAG_NOT_MODIFIED);
    document->setActionStatus(0);
  } else {
    // The three arrays must stay parallel, so each sheet adds one entry to each of them. With 3
    // sheets and 2 checksums, the third checksum is stored empty and the positions still match.
    // For other documents the sheet list is empty and the loop does nothing.
    for (int i = 1; i <= sheets.Size(); ++i) {
      document->addStringArrayProperty(_CteSHEET, sheets[i]);
      document->addStringArrayProperty(_CteCFG, entryOf(configurations, i));
      document->addStringArrayProperty(_CteCHECK_SUM, entryOf(checksums, i));
    }
    // Without a cache manager the status stays new. When there is one, its return code becomes the
    // result of the whole method, although the file is still made afterwards.
    EnumModifiedFlag status = MODIFIED_FLAG_NEW;
    if (_p_cache_manager) rc = _p_cache_manager->getModifiedStatus(path, status);
    document->addIntegerProperty(kModifiedFlag, status);
    const bool saveAs = PROCManager::getInstance()->isCommandSaveAs();
    // Save-as wins over the status: an unmodified document gets 1 under that command. Otherwise a
    // modified or new one gets 2 and an unmodified one 0.
    document->setActionStatus(saveAs ? 1 : status != MODIFIED_FLAG_NOT_MODIFIED ? 2 : 0);
  }

  RQ3CAAVekFile* file = nullptr;
  document->createDefaultFile(path, file, missing);
  // The item and the document are already registered at this point, so they remain in the session
  // when the file cannot be made.
  if (!file) {
    trace.fail(rq3vek::kFailedCall, "createDefaultFile");
    journalResult(trace, E_FAIL);
    return trace.end(static_cast<long>(E_FAIL));
  }
  if (missing) file->addStringProperty(kFileName, fileName);
  registerMade(file);
  journalResult(trace, rc);
  return trace.end(rc);
}

// What a door made goes to the registry; one of a UID the registry holds
// already stays the session's all the same, so nothing is lost.
void RQ3CAAVekSession::registerMade(RQ3CAAVekItem* item) {
  // The component must not be null and must already have its UID, since the UID is read back on
  // the next line. Comparing pointers shows whether the registry took this very object or holds an
  // earlier one.
  addSessionItem(item);
  if (getItem(item->get_UID()) != item) keepUnregistered(item);
}

void RQ3CAAVekSession::registerMade(RQ3CAAVekDocument* document) {
  // Goes through addSessionDocument and not addDocument, so a CATProduct registered here also
  // switches on the save-assembly option.
  addSessionDocument(document);
  if (getDocument(document->get_UID()) != document) keepUnregistered(document);
}

void RQ3CAAVekSession::registerMade(RQ3CAAVekFile* file) {
  addSessionFile(file);
  // After a duplicate UID, getFile keeps returning the earlier file, while the caller goes on
  // working with the new one. The unregistered list is what keeps that new one in the session's
  // hands.
  if (getFile(file->get_UID()) != file) keepUnregistered(file);
}
