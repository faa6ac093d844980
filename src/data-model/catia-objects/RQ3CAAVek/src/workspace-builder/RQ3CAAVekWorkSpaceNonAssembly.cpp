// The work spaces of what is not walked as a product tree: one open CATIA
// document of any type (a drawing with its sheets, a part, a process, an
// analysis, a catalog, a product taken as a single document), a dummy part
// known by its file name alone, and a non-CATIA file used in a product tree.
#include "APIDraftingInterfaces.h"
#include "CATDocument.h"
#include "CATIDrawing.h"
#include "CATIProduct.h"
#include "CATISheet.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPCATISheet.h"
#include "UTILFile.h"
#include "VekConstants.h"

namespace {

const CATUnicodeString kFullPathName("fullPathName");
const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kIsSecondary("IsSecondary");
const CATUnicodeString kIsForeignFile("IsForeignFile");
const CATUnicodeString kIsCacheComponent("IsCacheComponent");
const CATUnicodeString kType("Type");
const CATUnicodeString kNbSheets("nbSheets");
const CATUnicodeString kModifiedChildren("modified_children");
const CATUnicodeString kLoadTypeTag("<LoadType>");
const CATUnicodeString kForeignMark("FF");
const CATUnicodeString kUserCancel(":user_cancel");

// The two positive numbers select the dialog messages. The statuses below them are compared with 0
// and 1 further on: kReused is -1 so that an item taken from the session counts neither as
// modified (1) nor as unchanged (0).
const int kCancelled = 11102;
const int kSecondaryPartRefused = 11152;
const int kReused = -1;
const int kModified = 1;

bool isCompCatalog(VekComponent* ws) { return ws->getBooleanProperty(kIsCompCatalog) != 0; }

// The cgr loads make a cache component rather than a foreign file.
bool loadedAsCgr(RQ3CAACache* cache, const CATUnicodeString& fullPath) {
  // Without a cache the type stays empty, no comparison matches, and the caller marks the work
  // space as a foreign file.
  CATUnicodeString type;
  if (cache) cache->getDataAtLine(fullPath, kLoadTypeTag, type);
  return type == "Cgr" || type == "consultCgr" || type == "LFCCgr";
}

void progress(int a, int b, int c, const char* text) {
  SOCKManagerForProgressBar::getInstance()->sendMessageToProgressBar(a, b, c, text);
}

// The commands whose builds tell the progress window about each work space.
bool tellsProgress(PROCManager* process) {
  // Other commands run the same build without the 303 and 304 messages. The short message for a
  // document with nothing linked does not depend on this test.
  return process->isCommandSave() || process->isCommandSaveAs() || process->isCommandSaveSelected() ||
         process->isCommandImport() || process->isCommandBRR();
}

// The user cancelled in the progress window: told, written as the result.
bool cancelledByUser() {
  // A true answer means the dialog has been shown and the result file written, so a caller only
  // has to end its own operation with E_FAIL.
  if (!SOCKManagerForProgressBar::getInstance()->isProcessCanceledByUser()) return false;
  RQ3CAAIHMMessageDialog::showInformation(0, kCancelled);
  RQ3CAAToolsCommon::createResultFile(kUserCancel);
  return true;
}

}  // namespace

// Builds in stages: sheets of a drawing, binding, exclusion, item and document, then linked
// documents, design tables and secondary parts. Each stage reads what the earlier ones stored in
// the work space, so the order matters. A return of 0 does not prove that an item exists: ignored
// documents and a stopped process also end with 0. With light set, the build ends once the item
// and document are in place.
long RQ3CAAVekWorkSpace::createNonAssemblyWorkSpace(CATDocument* document, unsigned char light,
                                                    const CATListValCATUnicodeString& catalogPath) {
  EMHOperation trace(_CteCLASS_NAME, "createNonAssemblyWorkSpace");
  unsigned char mmlProgressTold = 0;
  // Read on entry, before any link search can change it, and used much later to decide whether
  // this build still has to raise the flag. The session is tested here because the null check
  // comes after.
  if (_p_session) _p_session->getMMLLinksSequenceForPB(mmlProgressTold);
  if (!document) return trace.fail(rq3vek::kNullArgument, "ip_catdocument", static_cast<long>(E_FAIL));
  if (!_p_session || !_p_tools)
    return trace.fail(rq3vek::kNullObject, "_p_session", static_cast<long>(E_FAIL));
  PROCManager* process = PROCManager::getInstance();
  const int type = _p_tools->returnDocumentType(document->StorageName());

  // ---- A drawing's sheets
  int sheetCount = 0;
  CATUnicodeString activeSheet;
  long rc = 0;
  if (type == DOCUMENT_TYPE_CATDRAWING) {
    rc = bindDrawingSheets(trace, document, sheetCount, activeSheet);
    // The helpers receive the trace by reference and end it themselves when the build must stop.
    // The test is therefore on the trace and not on rc; a helper that succeeds returns 0 and
    // leaves the trace open.
    if (trace.ended()) return rc;
  }

  // ---- Binding
  rc = bindActiveDocument(trace, document, type);
  if (trace.ended()) return rc;

  // ---- Documents left out
  const CATUnicodeString fullPath = getStringProperty(kFullPathName);
  CATUnicodeString directory, shortName;
  UTILFile::splitPathAndFileName(fullPath, directory, shortName);
  unsigned char reference = 0, ignore = 0;
  RQ3CAAToolsExportAsReference().isAnExportAsReference(shortName, reference);
  // The ignore test needs a product, which the binding sets only for parts and products. The
  // export-as-reference test above goes by the short file name and so applies to every document
  // type.
  if (_p_ignore_nodes_manager && _p_active_product)
    _p_ignore_nodes_manager->isAnIgnoreNode(_p_active_product, shortName,
                                            RQ3CAAToolsIgnoreNodes::_CteKIND_ACTIVE_DOCUMENT, ignore);
  // Both flags are stored even when only one is raised, and the build ends as a success before an
  // item is made or the document is added to the cache.
  if (ignore || reference) {
    setAsIgnoreNode(ignore);
    setAsEAR(reference);
    return trace.end(0L);
  }

  // ---- Item, document and file: the session's when it has them
  RQ3CAAVekDocument* known = nullptr;
  _p_session->getSessionDocument(fullPath, known);
  RQ3CAAVekItem* knownItem = nullptr;
  if (known) {
    setWorkSpaceDefaultDocument(known);
    known->getDefaultItem(knownItem);
    // A known document that has a default item is reused as it is, even for a catalog component.
    // The refusal below concerns only a known secondary part without an item.
    if (knownItem) {
      setWorkSpaceItem(knownItem);
      setModifiedStatus(kReused);
    } else if (known->getBooleanProperty(kIsSecondary) && isCompCatalog(this)) {
      // A secondary part belongs to its parent's document, never to a catalog.
      RQ3CAAIHMMessageDialog::showError(1, kSecondaryPartRefused, fullPath.CastToCharPtr());
      return trace.end(static_cast<long>(E_FAIL));
    }
  }
  // A known document without an item also comes here, with the session's document already set as
  // the default one, so that is in place when the item is created.
  if (!knownItem) {
    rc = createWorkSpaceItem();
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "createWorkSpaceItem", rc);
    // A process stopped during the creation is not an error: the build ends with 0 and the steps
    // below, cache registration included, are skipped.
    if (process->get_stop_process()) return trace.end(0L);
  }

  // A null document returned with a good code is turned into E_FAIL, so the caller cannot take it
  // for a success, and own can be used below without further tests.
  RQ3CAAVekDocument* own = nullptr;
  rc = getWorkSpaceDefaultDocument(own);
  if (rc < 0 || !own)
    return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument",
                      rc < 0 ? rc : static_cast<long>(E_FAIL));
  unsigned char saveLinks = 0;
  _p_session->getSaveLinkAnswer(&saveLinks);
  // The count and active sheet name were gathered by bindDrawingSheets before any document object
  // was at hand; they are stored only now. A null name leaves the active sheet untouched.
  if (type == DOCUMENT_TYPE_CATDRAWING) {
    own->addIntegerProperty(kNbSheets, sheetCount);
    if (!activeSheet.IsNull()) own->setDWActiveSheet(activeSheet);
  }
  // Done before the light return, so light builds register their document too, and before the
  // cache is asked for the links of the same path.
  if (_p_cache_manager) _p_cache_manager->addDocument(fullPath, document);
  int status = 0;
  getModifiedStatus(&status);
  // Only status 1 sets the property. An item marked with -1 above is not reported as having
  // modified children.
  if (status == kModified) addBooleanProperty(kModifiedChildren, 1);

  if (light) return trace.end(0L);

  // ---- Nothing linked, nothing changed: only the progress window is told
  CATListValCATUnicodeString linked;
  if (_p_cache_manager) _p_cache_manager->getLinkedDoc(fullPath, _p_session->getStagingPath(), linked);
  // All three conditions are needed to leave early. A part with no links and status 0 sends -2 as
  // its third value, any other type -1, while a status of -1 goes on to the searches. Without a
  // cache manager the list stays empty and counts as no links. A drawing that leaves here has its
  // sheet count but has not been through createWorkSpaceSheets.
  if (linked.Size() == 0 && status == 0 && !process->manageStructureAnalysis()) {
    progress(0, 0, type == DOCUMENT_TYPE_CATPART ? -2 : -1, "0");
    return trace.end(0L);
  }

  // ---- The linked documents of its kind
  rc = searchLinkedDocumentsOfKind(trace, type, saveLinks != 0, fullPath, catalogPath);
  if (trace.ended()) return rc;
  const bool active = isCurrentWorkspace() != 0;
  // A catalog component under Save As is treated like the current work space, here and in
  // searchLinkedDocumentsOfKind, so its links and design tables are searched although it is not
  // the current one.
  const bool catalogInSaveAs = isCompCatalog(this) && process->isCommandSaveAs();

  // ---- Design tables: a failed search does not stop the build
  if (_p_session->isDesignTablesManagedOnCurrentProcess() &&
      (process->isCommandCheckin() || process->isCommandCheckout() || process->isCommandStateDetails() ||
       process->isCommandStateDetailsUpdate() || active || catalogInSaveAs ||
       process->isCommandCreateSpreadsheet() || process->isCommandImport() || process->isCommandBRR() ||
       saveLinks))
    searchForDesignTable(this, document);

  // ---- Progress and multi-model links
  if (cancelledByUser()) return trace.end(static_cast<long>(E_FAIL));
  // A raised sequence flag means that a link search is under way. Work spaces built during it stay
  // silent, so the progress window does not get a 303 or 304 message for each of them.
  unsigned char drawLinks = 0, mmlLinks = 0, catalogLinks = 0;
  _p_session->getDrawLinksSequence(drawLinks);
  _p_session->getMMLSequence(mmlLinks);
  _p_session->getCatalogLinksSequence(catalogLinks);
  const bool tell = !drawLinks && !mmlLinks && !catalogLinks && tellsProgress(process);
  if (type == DOCUMENT_TYPE_CATPART) {
    if (tell) {
      progress(0, 304, 0, "1");
      // The flag is raised only if it was down on entry.
      if (!mmlProgressTold) _p_session->setMMLLinksSequenceForPB(1);
    }
    // Runs for every part that gets this far, whether or not progress is told; only the messages
    // depend on the command.
    rc = createMissingMML();
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "createMissingMML", rc);
  }
  if (tell) progress(0, 303, 0, "1");

  // ---- Secondary parts of a product taken as a single document
  if (cancelledByUser()) return trace.end(static_cast<long>(E_FAIL));
  // The second cancel test above comes after createMissingMML, so a cancel during that step is
  // seen before this analysis starts. Only products are concerned, and bindActiveDocument has
  // already set the product passed here.
  if (type == DOCUMENT_TYPE_CATPRODUCT && process->manageSPAnalysisFirstLevel()) {
    rc = firstLevelAnalysisForSP(_p_active_product, this);
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "firstLevelAnalysisForSP", rc);
  }
  return trace.end(0L);
}

// Runs before the document itself is bound. The drawing and both sheet lists go into the work
// space, while the count and active sheet name go back to the caller, which stores them on the
// document object later.
long RQ3CAAVekWorkSpace::bindDrawingSheets(EMHOperation& trace, CATDocument* document, int& sheetCount,
                                           CATUnicodeString& activeSheet) {
  _p_session->set_is_there_drawing(1);
  CATIDrawing* drawing = nullptr;
  HRESULT rc = APIDraftingInterfaces::getCATIDrawing(document, drawing);
  if (FAILED(rc) || !drawing)
    return trace.fail(rq3vek::kFailedCall, "APIDraftingInterfaces::getCATIDrawing",
                      static_cast<long>(FAILED(rc) ? rc : E_FAIL));
  // The document holds the drawing: the work space borrows it.
  drawing->Release();
  set_ActiveDrawing(drawing);
  auto* ordered = new TYPVectorPCATISheet();
  auto* treeOrder = new TYPVectorPCATISheet();
  // Detail sheets are included only when an environment manager exists and asks for them; without
  // one the argument is false.
  rc = APIDraftingInterfaces::getSheetsList(drawing, _p_env_manager && _p_env_manager->saveDetailSheet(),
                                            *ordered, *treeOrder, sheetCount, activeSheet);
  // Both take the sheets' references, also of a partial list.
  set_ActiveSheets(ordered);
  setSpecTreeSheets(treeOrder);
  // Tested only after both lists have been handed to the work space, so a failing call leaves no
  // list behind that nobody holds.
  if (FAILED(rc))
    return trace.fail(rq3vek::kFailedCall, "APIDraftingInterfaces::getSheetsList", static_cast<long>(rc));
  return 0;
}

// Binds the document first, then what its type adds: the root product for a part or a product, the
// catalog for a catalog. Drawings, processes and analyses get the document alone.
long RQ3CAAVekWorkSpace::bindActiveDocument(EMHOperation& trace, CATDocument* document, int type) {
  // Only a failing HRESULT stops the binding; a success code such as S_FALSE lets it go on.
  HRESULT upToDate = _p_tools->documentIsUpToDate(document, type);
  if (FAILED(upToDate))
    return trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::documentIsUpToDate",
                      static_cast<long>(upToDate));
  long rc = set_ActiveDocument(document);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "set_ActiveDocument", rc);
  if (type == DOCUMENT_TYPE_CATPRODUCT || type == DOCUMENT_TYPE_CATPART) {
    CATIProduct* root = nullptr;
    HRESULT found = _p_tools->getActiveCATIProduct(document, root);
    if (FAILED(found) || !root)
      return trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::getActiveCATIProduct",
                        static_cast<long>(FAILED(found) ? found : E_FAIL));
    rc = set_ActiveProduct(root);
    // The local reference is given back before rc is tested, so it is dropped on the failing path
    // as well.
    root->Release();
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "set_ActiveProduct", rc);
  } else if (type == DOCUMENT_TYPE_CATALOG) {
    rc = set_ActiveCatalog();
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "set_ActiveCatalog", rc);
  }
  return 0;
}

// One branch per document type. A failing search ends the trace with its code, which stops the
// caller; otherwise the result is 0 with the trace still open, also when the commands or flags
// called for no search.
long RQ3CAAVekWorkSpace::searchLinkedDocumentsOfKind(EMHOperation& trace, int type, bool saveLinks,
                                                     const CATUnicodeString& fullPath,
                                                     const CATListValCATUnicodeString& catalogPath) {
  PROCManager* process = PROCManager::getInstance();
  long rc = 0;
  const bool active = isCurrentWorkspace() != 0;
  const bool catalogComponent = isCompCatalog(this);
  const bool catalogInSaveAs = catalogComponent && process->isCommandSaveAs();
  switch (type) {
    case DOCUMENT_TYPE_CATDRAWING: {
      rc = createWorkSpaceSheets();
      if (rc < 0) return trace.end(rc);
      long searched = 0;
      // Stays true when neither branch below runs, so the result is judged only after a real
      // search.
      bool search = true;
      if (process->manageDWGLinks()) {
        // The flag is raised just around the search and lowered before its result is tested, so a
        // failing search does not leave it up.
        _p_session->setDrawLinksSequence(1);
        if (process->isCommandCreateSpreadsheet())
          searched = searchDWGLinksForSpreadSheet();
        else if (catalogComponent)
          searched = searchForDWGLinkedDoc();
        else
          searched = searchForDWGLinks();
        _p_session->setDrawLinksSequence(0);
        search = false;
      } else if (process->manageDWGLinkedDoc() &&
                 (active || process->getToSaveAllDrawingsInSession() || catalogInSaveAs)) {
        _p_session->setDrawLinksSequence(1);
        searched = searchForDWGLinkedDoc();
        _p_session->setDrawLinksSequence(0);
        search = false;
      }
      if (!search && searched < 0) return trace.end(searched);
      break;
    }
    case DOCUMENT_TYPE_CATPROCESS:
      if (process->manageMFGLinkedDoc() && (active || catalogInSaveAs)) {
        rc = searchForMFGLink();
        if (rc < 0) return trace.end(rc);
      }
      break;
    case DOCUMENT_TYPE_CATANALYSIS:
      if (process->manageAnalysisLinkedDoc() && (active || catalogInSaveAs)) {
        rc = searchForAnalysisLink();
        if (rc < 0) return trace.end(rc);
      }
      break;
    case DOCUMENT_TYPE_CATPART: {
      // Checked for every part, before the choice of where its links come from. Without an
      // environment manager, or when it does not search these links, they are read from the cache.
      // Otherwise they are searched only for the current work space, when links are to be saved,
      // or for a catalog component under the listed commands; any other part goes on with no
      // search.
      rc = checkForMMLAssy(this);
      if (rc < 0) return trace.end(rc);
      if (!(_p_env_manager && _p_env_manager->searchRefRefLinks())) {
        rc = getMMLFromCache(this);
      } else if (active || saveLinks ||
                 (catalogComponent && (process->isCommandSaveAs() || process->isCommandCreateSpreadsheet() ||
                                       process->isCommandImport() || process->isCommandBRR()))) {
        rc = searchForMML(this);
      }
      if (rc < 0) return trace.end(rc);
      break;
    }
    case DOCUMENT_TYPE_CATALOG:
      if (process->manageCatalogLinkedDoc()) {
        _p_session->setCatalogLinksSequence(1);
        // The path grows on a copy: a list of two catalogs becomes three for the search below,
        // while the caller's list keeps two.
        CATListValCATUnicodeString path = catalogPath;
        path.Append(fullPath);
        rc = searchForCatalogLink(path);
        if (rc < 0) return trace.end(rc);
        // Only the current work space lowers the flag and restores the work modes. A catalog below
        // it leaves the flag up, so the search around it still counts as running.
        if (active) {
          _p_session->setCatalogLinksSequence(0);
          restoreAllWorkMode(0);
        }
      }
      if (_p_cache_manager) {
        CATListValCATUnicodeString skipped;
        // A failed read is reported but returns no error code: the list is left unset and the
        // result is still 0.
        if (FAILED(_p_cache_manager->getSkippedOccList(fullPath, skipped)))
          trace.fail(rq3vek::kFailedCall, "RQ3CAACache::getSkippedOccList");
        else
          setSkippedOccList(skipped);
      }
      break;
    default:
      break;
  }
  return 0;
}

// Makes one file object per sheet, following the tree-order list that bindDrawingSheets stored,
// which must therefore have run before. A name and its file are added in the same pass, so both
// follow the same order.
long RQ3CAAVekWorkSpace::createWorkSpaceSheets() {
  EMHOperation trace(_CteCLASS_NAME, "createWorkSpaceSheets");
  RQ3CAAVekDocument* document = nullptr;
  getWorkSpaceDefaultDocument(document);
  if (!document)
    return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument", static_cast<long>(E_FAIL));
  if (!_p_spec_tree_sheets)
    return trace.fail(rq3vek::kNullObject, "p_vec_catisheet", static_cast<long>(E_FAIL));
  TYPVectorCATUnicodeString names;
  unsigned char sameNames = 0;
  if (FAILED(_p_tools->computeSheetNameAsAuxiliary(_p_spec_tree_sheets, names, sameNames)))
    return trace.fail(rq3vek::kFailedCall, "RQ3CAAToolsCommon::computeSheetNameAsAuxiliary",
                      static_cast<long>(E_FAIL));
  if (sameNames) document->setDrawingWithSameSheetNames();
  for (int i = 0; i < names.size(); ++i) {
    const CATUnicodeString name = names[i];
    auto* file = new RQ3CAAVekFile();
    if (FAILED(document->addSheetName(name)) || FAILED(file->setFrameWorkParameters(name, nullptr, 0, 1)) ||
        FAILED(document->addSheetFile(file))) {
      // The document did not accept this file, so it is handed over as unowned, whereas a file
      // that was accepted is registered below. Neither path deletes it here.
      keepUnowned(file);
      trace.fail(rq3vek::kFailedCall, "addSheetFile");
      return trace.end(static_cast<long>(E_FAIL));
    }
    registerMade(file);
  }
  return trace.end(0L);
}

// With no document to bind, the path comes from the caller. There is no cache registration,
// exclusion test or link search either: only the item is made.
long RQ3CAAVekWorkSpace::createNonAssemblyWorkSpaceForDummyPart(const CATUnicodeString& path,
                                                                CATIProduct* product, unsigned char foreign) {
  EMHOperation trace(_CteCLASS_NAME, "createNonAssemblyWorkSpaceForDummyPart");
  // The product stands for a file that is not loaded: no document.
  _p_active_document = nullptr;
  // The reference is exchanged by hand: the old product is released and the new one gets its
  // AddRef. The same product given again changes nothing, so it is not counted twice, and a null
  // product leaves the present one in place.
  if (product && _p_active_product != product) {
    if (_p_active_product) _p_active_product->Release();
    _p_active_product = product;
    product->AddRef();
  }
  long rc = setFullPathName(path);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "setFullPathName", rc);
  setCurrentWorkspace(0);
  if (foreign) {
    addBooleanProperty(kIsForeignFile, 1);
    addStringProperty(kType, "COMP");
  }
  rc = createWorkSpaceItemForDummyPart();
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "createWorkSpaceItemForDummyPart", rc);
  return trace.end(0L);
}

// Needs both the document and its product, and makes its own item without looking for one in the
// session. It keeps the exclusion tests of the general build but sends no progress and searches no
// links besides design tables.
long RQ3CAAVekWorkSpace::createNonAssemblyWorkSpaceForForeignFile(CATDocument* document,
                                                                  CATIProduct* product) {
  EMHOperation trace(_CteCLASS_NAME, "createNonAssemblyWorkSpaceForForeignFile");
  if (!document || !product)
    return trace.fail(rq3vek::kNullArgument, "ip_catdocument / ipi_catiproduct", static_cast<long>(E_FAIL));
  long rc = set_ActiveProduct(product);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "set_ActiveProduct", rc);
  // The foreign file's own document, not the product's.
  rc = set_ActiveDocument(document);
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "set_ActiveDocument", rc);
  const CATUnicodeString fullPath = getStringProperty(kFullPathName);
  CATUnicodeString directory, shortName;
  UTILFile::splitPathAndFileName(fullPath, directory, shortName);
  unsigned char reference = 0, ignore = 0;
  RQ3CAAToolsExportAsReference().isAnExportAsReference(shortName, reference);
  if (_p_ignore_nodes_manager)
    _p_ignore_nodes_manager->isAnIgnoreNode(product, shortName,
                                            RQ3CAAToolsIgnoreNodes::_CteKIND_ACTIVE_DOCUMENT, ignore);
  if (ignore || reference) {
    setAsIgnoreNode(ignore);
    setAsEAR(reference);
    return trace.end(0L);
  }

  // The load type decides the kind: "consultCgr" gives a cache component of type Cgr, while an
  // unknown or empty type gives a foreign file of type COMP. The properties are set before the
  // item is created.
  if (loadedAsCgr(_p_cache_manager, fullPath)) {
    addBooleanProperty(kIsCacheComponent, 1);
    addStringProperty(kType, "Cgr");
  } else {
    addBooleanProperty(kIsForeignFile, 1);
    addStringProperty(kType, "COMP");
  }
  rc = createWorkSpaceItem();
  if (rc < 0) return trace.fail(rq3vek::kFailedCall, "WorkSpaceItem", rc);
  if (PROCManager::getInstance()->get_stop_process()) return trace.end(0L);

  RQ3CAAVekDocument* own = nullptr;
  rc = getWorkSpaceDefaultDocument(own);
  if (rc < 0 || !own)
    return trace.fail(rq3vek::kFailedCall, "getWorkSpaceDefaultDocument",
                      rc < 0 ? rc : static_cast<long>(E_FAIL));
  if (_p_cache_manager) _p_cache_manager->addDocument(fullPath, document);
  int status = 0;
  getModifiedStatus(&status);
  if (status == kModified) addBooleanProperty(kModifiedChildren, 1);
  // Set in both cases, so the document of a cgr cache component carries the foreign mark too.
  own->addStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE, kForeignMark);

  // Unlike in createNonAssemblyWorkSpace, the search does not depend on the command, and a failure
  // here stops the build.
  if (_p_session && _p_session->isDesignTablesManagedOnCurrentProcess()) {
    rc = searchForDesignTable(this, document);
    if (rc < 0) return trace.fail(rq3vek::kFailedCall, "searchForDesignTable", rc);
  }
  return trace.end(0L);
}
