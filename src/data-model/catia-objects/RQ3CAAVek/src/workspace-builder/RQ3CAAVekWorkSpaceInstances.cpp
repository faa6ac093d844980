// The occurrences of an assembly work space: one child instance at a time,
// its occurrence, the item, document and file of its document (made once per
// document), and its relative occurrence under the parent's item.
#include <cstring>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIProduct.h"
#include "ENVManager.h"
#include "EnumLoadedFor.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekAssemblyBuild.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekModel.h"
#include "RQ3CAAVekRelativeOccurrence.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekTrace.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekUtilities.h"

namespace {

// Messages of the naming checks and of a duplicate part number.
const int kBlankEdgedName = 11167;
const int kCancelled = 11102;
const int kEmptyNameList = 11235;
const int kEmptyName = 11546;
const int kEmptyNameWhere = 11547;
const int kDuplicatePartNumber = 11122;
const int kDuplicateList = 11202;

const CATUnicodeString kLoadTypeTag("<LoadType>");
const CATUnicodeString kForeignMark("FF");
const CATUnicodeString kIsCompCatalog("IsCompCatalog");
const CATUnicodeString kHasComponentShapeRep("HasComponentShapeRep");
const CATUnicodeString kTotalComponent("totalComponent");

bool blankEdged(const CATUnicodeString& name) {
  const int length = name.GetLengthInChar();
  return length > 0 && (name.SubString(0, 1) == " " || name.SubString(length - 1, 1) == " ");
}

bool isCatalogLinksSequence(RQ3CAAVekSession* session) {
  unsigned char sequence = 0;
  if (session) session->getCatalogLinksSequence(sequence);
  return sequence != 0;
}

// The type of the host document a session document is bound to.
bool boundToProduct(RQ3CAAVekDocument* document) {
  CATDocument* host = nullptr;
  if (document) document->getCATIADocument(host);
  return host && host->IsA() && std::strcmp(host->IsA(), "CATProduct") == 0;
}

// The cgr loads of a side file.
bool loadedAsCgr(RQ3CAACache* cache, const CATUnicodeString& fullName) {
  CATUnicodeString type;
  if (cache) cache->getDataAtLine(fullName, kLoadTypeTag, type);
  return type == "Cgr" || type == "consultCgr" || type == "LFCCgr";
}

}  // namespace

long RQ3CAAVekWorkSpace::markParentModifiedBySynch(VekComponent* parent) {
  auto* occurrence =
      rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(parent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
  int status = 0;
  if (occurrence)
    occurrence->getModifiedStatus(&status);
  else if (parent == this)
    getModifiedStatus(&status);
  else
    return 0;
  rq3vek::journal()->writeMsg("component parent_current_status=%d", status);
  if (status == -1 || status == 1 || status == 3) return 0;
  rq3vek::journal()->writeMsg("change component's parent modified status to MODIFIED_BY_SYNCH");
  PROCManager* process = PROCManager::getInstance();
  const bool keepAction = process->isCommandSaveAs() || process->isCommandSaveSelected();
  if (occurrence) {
    occurrence->setAbsolutesModifiedStatus(5);
    if (!keepAction) occurrence->setActionStatus(2);
  } else {
    setModifiedStatus(5);
    if (!keepAction) setActionStatus(2);
  }
  if (keepAction && _p_session) _p_session->setSaveManagerEnabled(1);
  return 0;
}

long RQ3CAAVekWorkSpace::createAbsoluteOccurrence(VekComponent* parentComponent, CATIProduct* child,
                                                  int index, RQ3CAACache* cache,
                                                  CATUnicodeString shortFileName,
                                                  CATUnicodeString fullFileName, unsigned char foreignFile,
                                                  unsigned char ignoreNode, CATUnicodeString componentPath,
                                                  int level, RQ3CAAVekDocument* sessionDocument,
                                                  RQ3CAAVekAbsoluteOccurrence*& occurrence) {
  rq3vek::Trace trace(_CteCLASS_NAME, "createAbsoluteOccurrence");
  occurrence = nullptr;
  auto* created = new RQ3CAAVekAbsoluteOccurrence();
  HRESULT rc = ignoreNode ? created->setFrameWorkParametersForIgnoreNode(child, shortFileName, fullFileName)
                          : created->setFrameWorkParametersForAbsolute(
                                parentComponent, child, index, cache, shortFileName, fullFileName,
                                foreignFile, componentPath, level, sessionDocument);
  // Every occurrence made here is the work space's, filed or not (a fill that
  // stopped half-way may already be its parent's child; a second ignore node
  // has the first one's empty UID).
  keepUnowned(created);
  if (FAILED(rc)) {
    trace.error(rq3vek::kFailedCall, "setFrameWorkParametersForAbsolute");
    return trace.end(static_cast<long>(rc));
  }
  linkAbsoluteOccurrence(created);
  created->setWorkSpace(this);

  unsigned char read = 0, ignored = 0;
  created->mustReadFromCATIA(read);
  created->isAnIgnoreNode(ignored);
  if (!PROCManager::getInstance()->manageStructureAnalysis() && !read && !ignored) {
    unsigned char flexible = 0;
    created->isFlexibleInAContextParent(flexible);
    rq3vek::journal()->writeMsg(flexible ? "isFlexibleInAContextParent returns TRUE"
                                         : "isFlexibleInAContextParent returns FALSE");
    if (flexible) created->setAsPseudoForeignFile(1);
  }
  if (_p_env_manager && _p_env_manager->isManageBomOrder()) created->valuateCATIAOrderInstanceProperty();
  occurrence = created;
  return trace.end(0L);
}

long RQ3CAAVekWorkSpace::createAbsoluteComponent(VekComponent* parentComponent, CATIProduct* child,
                                                 CATUnicodeString /*componentPath*/,
                                                 CATUnicodeString componentName, int index,
                                                 RQ3CAAVekAbsoluteOccurrence*& occurrence) {
  rq3vek::Trace trace(_CteCLASS_NAME, "createAbsoluteComponent");
  occurrence = nullptr;
  auto* created = new RQ3CAAVekAbsoluteOccurrence();
  // The component's UID continues its parent's.
  const CATUnicodeString prefix = parentComponent ? parentComponent->get_UID() : CATUnicodeString();
  HRESULT rc =
      created->setFrameWorkParametersForComponent(parentComponent, child, prefix, componentName, index);
  // Its document destroys a component it filed; any other is the work space's.
  RQ3CAAVekDocument* holder = nullptr;
  if (auto* parent = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(parentComponent,
                                                                  _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME))
    parent->getAbsoluteDocument(holder);
  else if (parentComponent == this)
    holder = rq3vek::exactly<RQ3CAAVekDocument>(getLinkedDocument(), _CteRQ3CAAVekDOCUMENT_CLASSNAME);
  TYPMapCATUnicodeStringPVoid* filed = holder ? holder->getLinkedComponentAbsoluteOccurrences() : nullptr;
  if (!filed || filed->find(created->get_UID(), CATUnicodeString()) != created) keepUnowned(created);
  if (FAILED(rc)) {
    trace.error(rq3vek::kFailedCall, "setFrameWorkParametersForComponent");
    return trace.end(static_cast<long>(rc));
  }
  occurrence = created;
  return trace.end(0L);
}

long RQ3CAAVekWorkSpace::searchLinkedDocuments(RQ3CAAVekAbsoluteOccurrence* occurrence,
                                               RQ3CAAVekDocument* document, int type) {
  rq3vek::Trace trace(_CteCLASS_NAME, "searchLinkedDocuments", true);
  PROCManager* process = PROCManager::getInstance();
  unsigned char answer = 0;
  if (_p_session) _p_session->getSaveLinkAnswer(&answer);
  const bool compCatalog = getBooleanProperty(kIsCompCatalog) != 0;
  const bool active = isCurrentWorkspace() != 0;
  if (type == DOCUMENT_TYPE_CATPRODUCT && (active || compCatalog || answer))
    searchForFlatteningLinks(occurrence);
  if (type == DOCUMENT_TYPE_CATPART) {
    long rc = checkForMMLAssy(occurrence);
    if (rc < 0) {
      trace.error(rq3vek::kFailedCall, "checkForMMLAssy");
      return trace.end(rc);
    }
    if (!(_p_env_manager && _p_env_manager->searchRefRefLinks())) {
      rc = getMMLFromCache(occurrence);
      if (rc < 0) {
        trace.error(rq3vek::kFailedCall, "getMMLFromCache");
        return trace.end(rc);
      }
    } else {
      const bool saving = process->isCommandSave() || process->isCommandSaveAs() ||
                          process->isCommandImport() || process->isCommandBRR();
      const bool catalogReads =
          compCatalog && (process->isCommandSaveAs() || process->isCommandCreateSpreadsheet() ||
                          process->isCommandImport() || process->isCommandBRR());
      if (!saving || active || catalogReads || answer) {
        rc = searchForMML(occurrence);
        if (rc < 0) {
          trace.error(rq3vek::kFailedCall, "searchForMML");
          return trace.end(rc);
        }
      }
    }
  }
  if (_p_session && _p_session->isDesignTablesManagedOnCurrentProcess() &&
      rq3vek::searchesDesignTables(this, _p_session)) {
    long rc = searchForDesignTable(this, occurrence, document);
    if (rc < 0) {
      trace.error(rq3vek::kFailedCall, "searchForDesignTable");
      return trace.end(rc);
    }
  }
  return trace.end(0L);
}

long RQ3CAAVekWorkSpace::createAssemblyInstance(CATIProduct* parentProduct, CATIProduct* child,
                                                VekComponent* parentComponent,
                                                CATUnicodeString& componentPath, int level,
                                                RQ3CAAVekAbsoluteOccurrence*& occurrence,
                                                unsigned char& secondaryPart) {
  rq3vek::Trace trace(_CteCLASS_NAME, "createAssemblyInstance");
  occurrence = nullptr;
  secondaryPart = 0;
  auto fail = [&trace](HRESULT rc, const char* failed) {
    trace.error(rq3vek::kFailedCall, failed);
    return trace.end(static_cast<long>(FAILED(rc) ? rc : E_FAIL));
  };
  PROCManager* process = PROCManager::getInstance();
  if (!parentComponent || !child) {
    trace.error(rq3vek::kNullArgument, "ip_parent_component");
    return trace.end(static_cast<long>(E_FAIL));
  }

  // ---- Naming checks
  CATUnicodeString instanceName;
  if (FAILED(_p_tools->getPrdInstanceNameWithoutNewLines(child, instanceName)))
    trace.error(rq3vek::kFailedCall, "getPrdInstanceNameWithoutNewLines");
  if (blankEdged(instanceName)) {
    trace.error(rq3vek::kNameWithLineBreaks, instanceName);
    if (!process->get_stop_process()) {
      RQ3CAAIHMMessageDialog::showInformation(1, kBlankEdgedName, instanceName.CastToCharPtr());
      if (process->isCommandSave() || process->isCommandSaveAs())
        RQ3CAAIHMMessageDialog::showInformation(0, kCancelled);
    }
    process->set_stop_process(true);
    return trace.end(static_cast<long>(E_FAIL));
  }
  ++_instance_counter;

  // ---- Kind of child
  const CATUnicodeString pathOnEntry = componentPath;
  CATDocument* childDocument = nullptr;
  CATUnicodeString componentName, fullName;
  const bool component =
      _p_tools->isAComponent(child, parentProduct, childDocument, componentPath, componentName) != 0;
  unsigned char foreign = 0;
  if (component) {
    CATUnicodeString shapePath;
    isAForeignFile(child, foreign, shapePath);
    if (foreign) fullName = shapePath;
  }
  if (!component || !foreign) {
    HRESULT rc = _p_tools->getDocumentFileName(child, childDocument, fullName);
    if (FAILED(rc)) return fail(rc, "getDocumentFileName");
  }
  if (foreign && process->isProcessStateDetails() &&
      !(_p_env_manager && _p_env_manager->manageForeignFilesOnSave()) &&
      !(UTILFile::getExtension(fullName).Compare("Cgr") > 0 && loadedAsCgr(_p_cache_manager, fullName)))
    return trace.end(0L);
  CATUnicodeString directory, shortName;
  if (FAILED(UTILFile::splitPathAndFileName(fullName, directory, shortName)))
    return fail(E_FAIL, "splitPathAndFileName");
  if (instanceName.IsNull()) {
    CATUnicodeString parentName;
    if (parentProduct) {
      if (!parentProduct->GetFatherProduct())
        parentName = parentProduct->GetPartNumber();
      else
        parentProduct->GetPrdInstanceName(parentName);
    }
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kEmptyNameList, kEmptyName);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(2, kEmptyNameList, kEmptyNameWhere,
                                                       shortName.CastToCharPtr(), parentName.CastToCharPtr());
    return trace.end(0L);
  }
  const CATUnicodeString extension = VekUtilities::getFileExtension(shortName);
  RQ3CAAVekDocument* sessionDocument = nullptr;
  if (!_p_session || FAILED(_p_session->getSessionDocument(fullName, sessionDocument)))
    return fail(E_FAIL, "getSessionDocument");
  const bool broken = _p_tools->isBrokenIcon(child, _p_switch_manager) != 0;
  rq3vek::journal()->writeMsg(broken ? "is a broken icon" : "is not a broken icon");
  // The fills read the document's side file through the cache.
  if (_p_cache_manager) _p_cache_manager->addDocument(fullName, childDocument);

  // ---- Component children
  if (component && !foreign) {
    rq3vek::journal()->writeMsg("Current absolute occurrence is component");
    long rc = createAbsoluteComponent(parentComponent, child, componentPath, componentName, _instance_counter,
                                      occurrence);
    if (rc < 0 || !occurrence) return fail(rc, "createAbsoluteComponent");
    unsigned char ignore = 0;
    if (_p_ignore_nodes_manager)
      _p_ignore_nodes_manager->isAnIgnoreNode(child, shortName, RQ3CAAToolsIgnoreNodes::_CteKIND_COMPONENT,
                                              ignore);
    if (ignore) {
      occurrence->setAsIgnoreNode(1);
      return trace.end(0L);
    }
    unsigned char hasShapes = 0, shapesModified = 0;
    long shapes = getShapeRepresentations(child, occurrence, extension, 0, hasShapes, shapesModified);
    if (shapes < 0) return fail(shapes, "getShapeRepresentations");
    if (hasShapes) {
      rq3vek::journal()->writeMsg("set CteVekABS_PROPERTY_HAS_COMPONENT_SHAPE_REP to TRUE");
      parentComponent->addBooleanProperty(kHasComponentShapeRep, 1);
      const int total = parentComponent->getIntegerProperty(kTotalComponent);
      parentComponent->addIntegerProperty(kTotalComponent, (total < 0 ? 0 : total) + 1);
    }
    if (shapesModified) markParentModifiedBySynch(parentComponent);
    return trace.end(0L);
  }

  // ---- Document children
  const int type = _p_tools->returnDocumentType(shortName);
  rq3vek::journal()->writeMsg("abs_type = %d", type);
  if (type == DOCUMENT_TYPE_CATPRODUCT && !broken && _p_env_manager &&
      _p_env_manager->needToCheckGhostLinks()) {
    unsigned char conform = 0;
    if (checkProductConformity(child, conform) < 0 || !conform) return fail(E_FAIL, "checkProductConformity");
  }
  if (shortName.IsNull()) {
    rq3vek::journal()->writeMsg("abs_file_name is empty");
    sessionDocument = nullptr;
  }
  if (sessionDocument && process->isProcessStateDetailsFactory() &&
      !(_p_env_manager && _p_env_manager->isManageCatiaStatusInCatiaTree())) {
    rq3vek::journal()->writeMsg("Le document existe deja en session!\n");
    return trace.end(0L);
  }
  unsigned char ignore = 0;
  if (!broken) {
    unsigned char reference = 0;
    RQ3CAAToolsExportAsReference().isAnExportAsReference(fullName, reference);
    if (_p_ignore_nodes_manager)
      _p_ignore_nodes_manager->isAnIgnoreNode(child, shortName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE,
                                              ignore);
    ignore = ignore || reference;
  } else if (_p_ignore_nodes_manager) {
    _p_ignore_nodes_manager->isAnIgnoreNode(child, CATUnicodeString(),
                                            RQ3CAAToolsIgnoreNodes::_CteKIND_BROKEN_ICON, ignore);
  }

  // ---- Secondary parts: a document of the parent's document, no occurrence
  if (!ignore && !broken && isASecondaryPart(fullName, child)) {
    const long attached = attachSecondaryPart(child, childDocument, fullName, directory, shortName,
                                              parentComponent, level, secondaryPart);
    return trace.end(attached);
  }

  // ---- The occurrence
  long made =
      createAbsoluteOccurrence(parentComponent, child, _instance_counter, _p_cache_manager, shortName,
                               fullName, foreign, ignore, componentPath, level, sessionDocument, occurrence);
  if (made < 0 || !occurrence) return fail(made, "createAbsoluteOccurrence");
  if (ignore) {
    occurrence->setAsIgnoreNode(1);
    return trace.end(0L);
  }
  RQ3CAAVekItem* parentItem = nullptr;
  if (auto* parent = rq3vek::exactly<RQ3CAAVekAbsoluteOccurrence>(
          parentComponent, _CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME)) {
    parent->getAbsoluteItem(parentItem);
    if (!parentItem) return fail(E_FAIL, "getAbsoluteItem");
  } else {
    getWorkSpaceItem(parentItem);
    if (!parentItem) return fail(E_FAIL, "getWorkSpaceItem");
  }
  unsigned char mustRead = 0;
  occurrence->mustReadFromCATIA(mustRead);
  if (broken) occurrence->setAsBrokenIcon(1);

  // ---- Item, document and file
  unsigned char documentBroken = 0;
  if (sessionDocument) sessionDocument->isABrokenIcon(documentBroken);
  const bool refreshBroken = sessionDocument && documentBroken && !broken;
  const bool refreshForeign =
      sessionDocument && !refreshBroken && foreign && !boundToProduct(sessionDocument);
  const bool creation = !sessionDocument;
  RQ3CAAVekItem* item = nullptr;
  RQ3CAAVekDocument* document = nullptr;
  RQ3CAAVekFile* file = nullptr;
  bool opened = false, switched = false;
  // What creation made goes to the session, or stays the work space's when the
  // session keeps another of its UID or the call stops before registering it.
  struct Registration {
    RQ3CAAVekWorkSpace* workSpace;
    RQ3CAAVekItem*& item;
    RQ3CAAVekDocument*& document;
    RQ3CAAVekFile*& file;
    bool active = false;
    ~Registration() {
      if (!active) return;
      RQ3CAAVekSession* session = workSpace->_p_session;
      RQ3CAAVekItem* kept = nullptr;
      RQ3CAAVekFile* keptFile = nullptr;
      if (session && item) session->addSessionItem(item), session->getSessionItem(item->get_UID(), kept);
      if (item && kept != item) workSpace->keepUnowned(item);
      if (session && document) session->addSessionDocument(document);
      if (document && (!session || session->getDocument(document->get_UID()) != document))
        workSpace->keepUnowned(document);
      if (session && file) session->addSessionFile(file), session->getSessionFile(file->get_UID(), keptFile);
      if (file && keptFile != file) workSpace->keepUnowned(file);
    }
  } registration{this, item, document, file};

  if (!creation && !refreshBroken && !refreshForeign) {
    sessionDocument->getDefaultItem(item);
    if (!item) return fail(E_FAIL, "getDefaultItem");
  } else {
    const bool dummy = RQ3CAAToolsDummyPart::getInstance()->isADummyPart(child, 1) != 0;
    const bool designTableData = _p_cache_manager && _p_cache_manager->isDesignTable(fullName);
    if (!((!mustRead && designTableData) || dummy)) {
      if (!childDocument && type == DOCUMENT_TYPE_CATPART && UTILFile::existingFile(fullName) &&
          !(broken && process->isProcessStateDetailsFactory())) {
        HRESULT rc = _p_tools->getAndSwitchdocument(child, _p_switch_manager, childDocument);
        if (FAILED(rc)) return fail(rc, "getAndSwitchdocument");
        opened = childDocument != nullptr;
        if (!childDocument) occurrence->setAsBrokenIcon(1);
      }
      EnumWorkMode mode = WORK_MODE_NONE;
      if (childDocument && type == DOCUMENT_TYPE_CATPART &&
          SUCCEEDED(RQ3CAAToolsWorkModeServices::getWorkMode(child, mode)) && mode != WORK_MODE_DESIGN) {
        _p_switch_manager->setWorkMode(child, WORK_MODE_DESIGN, mode, shortName, 0);
        switched = true;
      }
    }
    CATListValCATUnicodeString keys, values;
    long rc = manageProperties(childDocument, child, fullName, type, keys, values);
    if (rc < 0) return fail(rc, "manageProperties");
    const CATUnicodeString partNumber = child->GetPartNumber();
    unsigned char nowBroken = 0;
    occurrence->isABrokenIcon(nowBroken);

    if (creation) {
      registration.active = true;
      HRESULT made = occurrence->createDefaultItem(fullName, partNumber, keys, item, nowBroken, values);
      if (FAILED(made) || !item) {
        // A failed item is linked to nothing.
        delete item;
        item = nullptr;
        return fail(made, "createDefaultItem");
      }
      RQ3CAAVekItem* same = nullptr;
      _p_session->getSessionItem(item->get_UID(), same);
      RQ3CAAVekDocument* sameDocument = nullptr;
      if (same) same->getItemDefaultDocument(sameDocument);
      unsigned char open = 0;
      if (_p_cache_manager) _p_cache_manager->isOpen(fullName, open);
      const bool unchangedPart = type == DOCUMENT_TYPE_CATPART && open && process->isCommandSave();
      if (same && same != item && !nowBroken && !dummy && sameDocument && !unchangedPart) {
        CATIProduct* root = nullptr;
        CATUnicodeString rootFile, sameFile;
        _p_tools->getRootCatiproduct(child, root, rootFile);
        sameDocument->getFullPathName(sameFile);
        if (root && _p_tools->isFileInAssembly(root, sameFile)) {
          RQ3CAAIHMMessageDialog::showInformation(1, kDuplicatePartNumber, item->get_UID().CastToCharPtr());
          RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kDuplicateList, kDuplicatePartNumber,
                                                             item->get_UID().CastToCharPtr());
          rq3vek::journal()->writeMsg("Duplicate part number for p_document %s", fullName.CastToCharPtr());
          process->set_stop_process(true);
          return trace.end(static_cast<long>(E_FAIL));
        }
      }
      HRESULT filled = item->createDefaultDocument(level, fullName, childDocument, keys, values, document,
                                                   nowBroken, directory);
      occurrence->setAbsoluteFullFileName(fullName);
      if (foreign) {
        if (!UTILFile::existingFile(directory + UTILFile::getPathSeparator() + shortName) && _p_env_manager &&
            _p_env_manager->manageForeignFilesOnSave()) {
          occurrence->setActionStatus(0);
          occurrence->setModifiedStatus(0);
        }
        EnumLoadedFor loadedFor = LOADED_FOR_NONE;
        _p_tools->isLoadedForLFCOrConsultOrAsCGR(fullName, nullptr, loadedFor);
        if (loadedFor == LOADED_FOR_LFC_CGR || loadedFor == LOADED_FOR_CONSULT_CGR ||
            loadedFor == LOADED_FOR_CGR)
          occurrence->setAsCacheComponent();
        else
          occurrence->setAsForeignFile(1);
        if (document) document->addStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE, kForeignMark);
      }
      if (FAILED(filled) || !document) return fail(filled, "createDefaultDocument");
      if (process->get_stop_process()) return trace.end(static_cast<long>(filled));
      unsigned char hasShapes = 0, shapesModified = 0;
      if (getShapeRepresentations(child, document, extension, 0, hasShapes, shapesModified) < 0)
        trace.error(rq3vek::kFailedCall, "getShapeRepresentations");
      int status = 0;
      occurrence->getModifiedStatus(&status);
      if (shapesModified && status != -1 && status != 1 && status != 3) {
        rq3vek::journal()->writeMsg("abs occ parent_current_status=%d", status);
        rq3vek::journal()->writeMsg("change abs occ modified status to MODIFIED_BY_SYNCH");
        occurrence->setAbsolutesModifiedStatus(5);
        occurrence->setActionStatus(2);
      }
      document->createDefaultFile(shortName, file, nowBroken);
      if (!file) return fail(E_FAIL, "createDefaultFile");
    } else {
      sessionDocument->getDefaultItem(item);
      if (!item) return fail(E_FAIL, "getDefaultItem");
      if (refreshBroken) item->setFrameWorkParameters(fullName, partNumber, keys, nowBroken, values);
      sessionDocument->setFrameWorkParameters(level, fullName, childDocument, keys, values, nowBroken,
                                              directory);
      occurrence->setAbsoluteFullFileName(fullName);
      if (refreshBroken) {
        if (process->get_stop_process()) return trace.end(0L);
        RQ3CAAVekFile* defaultFile = nullptr;
        sessionDocument->getDefaultFile(defaultFile);
        if (defaultFile) {
          defaultFile->setFrameWorkParameters(shortName, childDocument, nowBroken, 0);
          sessionDocument->setDefaultFile(defaultFile);
        }
      } else {
        sessionDocument->addStringProperty(_CteVekPROP_IS_A_FOREIGN_FILE, kForeignMark);
      }
    }

    // ---- Searches for the documents linked to the child
    if (!nowBroken) {
      long found = searchLinkedDocuments(occurrence, creation ? document : sessionDocument, type);
      if (found < 0) return fail(found, "searchLinkedDocuments");
    }
  }

  // ---- Relative occurrence
  occurrence->setAbsoluteItem(item);
  item->addAbsoluteOccurrence(occurrence);
  rq3vek::journal()->writeMsg("Looking for relative occurrence of absolue %s",
                              occurrence->get_UID().CastToCharPtr());
  RQ3CAAVekRelativeOccurrence* relative = nullptr;
  occurrence->getRelativeOccurrence(relative);
  long result = 0;
  if (!relative) {
    rq3vek::journal()->writeMsg("Relative occurrence of absolue %s does not exist. Create one.",
                                occurrence->get_UID().CastToCharPtr());
    CATUnicodeString occUid;
    occurrence->getOccurrenceID(occUid);
    HRESULT rc = parentItem->createRelativeOccurrence(occUid, instanceName, item, relative);
    if (FAILED(rc) || !relative) {
      trace.error(rq3vek::kFailedCall, "createRelativeOccurrence");
      result = FAILED(rc) ? rc : E_FAIL;
    }
  }
  if (relative) {
    double matrix[16] = {};
    _p_tools->getRelativeMatrixInParentContext(child, matrix);
    relative->setRelativeMatrix(matrix);
    occurrence->setRelativeOccurrence(relative);
    rq3vek::journal()->writeMsg("Relative occurrence was successful created for absolue %s",
                                occurrence->get_UID().CastToCharPtr());
  }
  if (foreign) componentPath = pathOnEntry;

  // ---- What this call opened or switched goes back
  if ((opened || switched) && childDocument && !isCatalogLinksSequence(_p_session)) {
    if (switched) _p_switch_manager->restore(shortName);
    if (opened) CATDocumentServices::Remove(*childDocument, 1);
  }
  return trace.end(result);
}
