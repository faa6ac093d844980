// The save utility: its lifetime, the selection check and the lookups of the
// passes, the masks taken off the products before they are written, and the
// close of the documents the save opened.
#include "RQ3CAACmdSaveUtility.h"

#include <algorithm>
#include <new>

#include "CATAppliContServices.h"
#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATIClientContainer.h"
#include "CATIContainer.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATListOfCATFrmWindow.h"
#include "CATSession.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "EnumLoadedFor.h"
#include "JNLManager.h"
#include "LifeCycleObject.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdSaveLinks.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsCADDOCProperties.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsMask.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILFile.h"

const CATUnicodeString RQ3CAACmdSaveUtility::_CteCLASS_NAME("RQ3CAACmdSaveUtility::");
const CATUnicodeString RQ3CAACmdSaveUtility::_CteFILE_DOC_ENV("File");
const CATUnicodeString RQ3CAACmdSaveUtility::_CtePAGEJOINER_EXE("PageJoiner.exe");
const CATUnicodeString RQ3CAACmdSaveUtility::_CteELEC_PARAMETER_PREFIX("CATIAElec_");
RQ3CAACmdSaveUtility* RQ3CAACmdSaveUtility::_singleton = nullptr;

namespace {

using rq3savelinks::fileNameOf;
using rq3savelinks::kCallFailed;
using rq3savelinks::kNullArgument;
using rq3savelinks::report;
using rq3savelinks::Trace;
// The masks' container and the client its features are made for.
const CATUnicodeString kMaskContainer("MSKContainer");
const CATUnicodeString kMaskClient("MSK");

std::vector<CATDocument*> sessionDocuments() {
  std::vector<CATDocument*> out;
  CATSession* session = CATSession::GetPtrSession();
  const CATListPtrCATDocument* documents = session ? session->ListDocuments() : nullptr;
  if (documents)
    for (int i = 1; i <= documents->Size(); ++i) out.push_back((*documents)[i]);
  return out;
}

}  // namespace

// ---- Lifetime -----------------------------------------------------------------------

RQ3CAACmdSaveUtility* RQ3CAACmdSaveUtility::getInstance() {
  if (!_singleton) {
    ENVManager* environment = ENVManager::getInstance();
    if (environment && environment->isPX1Available())
      _singleton = new (std::nothrow) RQ3CAACmdSaveUtilityPX1;
    else
      _singleton = new (std::nothrow) RQ3CAACmdSaveUtilityDflt;
  }
  return _singleton;
}

HRESULT RQ3CAACmdSaveUtility::kill() {
  if (_singleton) delete _singleton;  // the destructor clears _singleton
  _singleton = nullptr;
  return 0;
}

RQ3CAACmdSaveUtility::RQ3CAACmdSaveUtility()
    : _p_session(nullptr),
      _p_switch_manager(nullptr),
      _p_tools(nullptr),
      _p_environment(nullptr),
      _p_cache_manager(nullptr),
      _p_doc_properties(nullptr) {
  const CATUnicodeString context = _CteCLASS_NAME + "Constructeur RQ3CAACmdSaveUtility";
  JNLManager::getInstance()->writeFunctionBegin(context.CastToCharPtr());
  const HRESULT rc = initClassVariables();
  if (FAILED(rc)) EMHManager::getInstance()->writeMsg(context, kCallFailed, "initClassVariables");
  for (CATDocument* document : sessionDocuments()) _documents_at_start.push_back(document);
  JNLManager::getInstance()->writeFunctionEnd(context.CastToCharPtr(), static_cast<int>(rc));
}

RQ3CAACmdSaveUtility::~RQ3CAACmdSaveUtility() {
  releaseClassVariables();
  if (_singleton == this) _singleton = nullptr;
}

HRESULT RQ3CAACmdSaveUtility::initClassVariables() {
  RQ3CAAVekSession::getCATIASessionInstance(_p_session);
  if (!_p_session) {
    report("initClassVariables", kCallFailed, "getCATIASessionInstance");
    return E_FAIL;
  }
  HRESULT rc = _p_session->get_SwitchManager(_p_switch_manager);
  if (FAILED(rc) || !_p_switch_manager) {
    report("initClassVariables", kCallFailed, "get_SwitchManager");
    return FAILED(rc) ? rc : E_FAIL;
  }
  _p_tools = new (std::nothrow) RQ3CAAToolsCommon;
  _p_environment = ENVManager::getInstance();
  rc = _p_session->get_CacheManager(_p_cache_manager);
  if (FAILED(rc) || !_p_cache_manager) {
    report("initClassVariables", kCallFailed, "get_CacheManager");
    return FAILED(rc) ? rc : E_FAIL;
  }
  _p_doc_properties = RQ3CAAToolsCADDOCProperties::getInstance();
  return 0;
}

HRESULT RQ3CAACmdSaveUtility::releaseClassVariables() {
  delete _p_tools;
  _p_tools = nullptr;
  delete _p_doc_properties;
  _p_doc_properties = nullptr;
  return 0;
}

// ---- Variants -------------------------------------------------------------------------

namespace {

HRESULT notBuilt(const char* variant, const char* operation) {
  EMHManager::getInstance()->writeMsg(CATUnicodeString(variant) + operation, kCallFailed, operation);
  JNLManager::getInstance()->writeMsg("%s%s: the writing of documents is not part of this build.", variant,
                                      operation);
  return E_NOTIMPL;
}

}  // namespace

RQ3CAACmdSaveUtilityDflt::~RQ3CAACmdSaveUtilityDflt() = default;
HRESULT RQ3CAACmdSaveUtilityDflt::saveSecondaryParts(RQ3CAAVekWorkSpace*, RQ3CAAVekDocument*) {
  return notBuilt("RQ3CAACmdSaveUtilityDflt::", "saveSecondaryParts");
}
HRESULT RQ3CAACmdSaveUtilityDflt::saveAnalysisFiles(RQ3CAAVekWorkSpace*) {
  return notBuilt("RQ3CAACmdSaveUtilityDflt::", "saveAnalysisFiles");
}
HRESULT RQ3CAACmdSaveUtilityDflt::saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace*) {
  return notBuilt("RQ3CAACmdSaveUtilityDflt::", "saveCATIAFilesInWorkSpaces");
}

RQ3CAACmdSaveUtilityPX1::~RQ3CAACmdSaveUtilityPX1() = default;
HRESULT RQ3CAACmdSaveUtilityPX1::saveSecondaryParts(RQ3CAAVekWorkSpace*, RQ3CAAVekDocument*) {
  return notBuilt("RQ3CAACmdSaveUtilityPX1::", "saveSecondaryParts");
}
HRESULT RQ3CAACmdSaveUtilityPX1::saveAnalysisFiles(RQ3CAAVekWorkSpace*) {
  return notBuilt("RQ3CAACmdSaveUtilityPX1::", "saveAnalysisFiles");
}
HRESULT RQ3CAACmdSaveUtilityPX1::saveCATIAFilesInWorkSpaces(TYPVectorPRQ3CAAVekWorkSpace*) {
  return notBuilt("RQ3CAACmdSaveUtilityPX1::", "saveCATIAFilesInWorkSpaces");
}

// ---- The selection check --------------------------------------------------------------

namespace {

// The load purposes that forbid saving the document (1 to 4; 5, CGR only, passes).
bool loadedForbidden(RQ3CAAToolsCommon& tools, const CATUnicodeString& path, CATDocument* document) {
  EnumLoadedFor loadedFor = LOADED_FOR_NONE;
  return tools.isLoadedForLFCOrConsultOrAsCGR(path, document, loadedFor) && loadedFor >= LOADED_FOR_LFC &&
         loadedFor <= LOADED_FOR_CONSULT_CGR;
}

}  // namespace

HRESULT RQ3CAACmdSaveUtility::verifySelection(unsigned char& selectionUsed, EnumAnalysisLevel& level) {
  Trace trace("verifySelection");
  JNLManager* journal = JNLManager::getInstance();
  selectionUsed = 0;
  level = 0;
  if (!_p_session || !_p_tools) return trace.end(E_FAIL);
  RQ3CAAToolsCommon& tools = *_p_tools;
  CATDocument* active = nullptr;
  if (FAILED(_p_session->getActiveCATDocument(active, 0)) || !active) {
    report("verifySelection", kCallFailed, "getActiveCATDocument");
    return trace.end(E_FAIL);
  }
  PROCManager* process = PROCManager::getInstance();
  if (process->isCommandSaveAs()) {
    CATListPtrCATBaseUnknown products;
    tools.getSelectedProducts(products);
    if (products.Size() > 0) {
      _p_session->setListOfCSO(products);  // takes over the references
      selectionUsed = 1;
    }
    return trace.end(0);
  }
  if (!process->isCommandSaveSelected()) {
    journal->writeMsg("Selection is ignored in current command");
    return trace.end(0);
  }

  const CATUnicodeString activeName = active->StorageName();
  if (!UTILFile::isACATProduct(activeName, "")) {
    if (UTILFile::isACATPart(activeName, "") || UTILFile::isACATDrawing(activeName, "")) {
      CATUnicodeString used;
      if (!tools.isACorElement(active, activeName, used)) {
        journal->writeMsg("Selected component is not a Cor element.");
        RQ3CAAIHMMessageDialog::showError(0, 11132);
        return trace.end(E_FAIL);
      }
      if (loadedForbidden(tools, activeName, active)) {
        journal->writeMsg("Selected component is loaded for Compare or Consulting.");
        RQ3CAAIHMMessageDialog::showError(0, 11132);
        return trace.end(E_FAIL);
      }
      level = 2;
      return trace.end(0);
    }
    const CATUnicodeString extension = UTILFile::getExtension(activeName);
    RQ3CAAIHMMessageDialog::showError(1, 11104, extension.CastToCharPtr());
    return trace.end(E_FAIL);
  }

  CATIProduct* product = nullptr;
  if (FAILED(tools.getSelectedElement(product)) || !product) {
    report("verifySelection", kCallFailed, "RQ3CAAToolsCommon::getSelectedElement");
    return trace.end(E_FAIL);
  }
  selectionUsed = 1;
  struct Release {
    CATIProduct*& p;
    ~Release() {
      if (p) p->Release();
    }
  } release{product};

  CATDocument* document = nullptr;
  CATUnicodeString fullPath;
  tools.getDocumentFileName(product, document, fullPath);
  CATUnicodeString fileName = fileNameOf(fullPath);

  RQ3CAAToolsExportAsReference references;
  unsigned char ear = 0, holdsEar = 0;
  if (FAILED(references.isAnExportAsReference(fullPath, ear))) {
    report("verifySelection", kCallFailed, "isAnExportAsReference");
    ear = 0;
  }
  if (FAILED(references.hasAnEAR(product, holdsEar))) {
    report("verifySelection", kCallFailed, "hasAnEAR");
    holdsEar = 0;
  }
  if (ear || holdsEar) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11132);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11119);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11212, false);
    return trace.end(E_FAIL);
  }

  RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
  if (FAILED(_p_session->getIgnoreNodesManager(ignoreNodes)) || !ignoreNodes) {
    report("verifySelection", kCallFailed, "RQ3CAAVekSession::getIgnoreNodesManager");
  } else {
    unsigned char ignored = 0, holdsIgnored = 0;
    ignoreNodes->isAnIgnoreNode(product, fileName, 0, ignored);
    ignoreNodes->hasAnIgnoreNode(product, holdsIgnored);
    if (ignored || holdsIgnored) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11132);
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11155);
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11212, false);
      return trace.end(E_FAIL);
    }
  }

  if (!_p_cache_manager) {
    report("verifySelection", kCallFailed, "RQ3CAAVekSession::get_CacheManager");
    return trace.end(E_FAIL);
  }
  _p_cache_manager->addDocument(fullPath, document);
  unsigned char isNew = 0;
  HRESULT rc = _p_cache_manager->isNew(fullPath, isNew);
  if (FAILED(rc)) {
    report("verifySelection", kCallFailed, "RQ3CAACache::isNew");
    return trace.end(rc);
  }
  CATUnicodeString itemRevUID;
  rc = _p_cache_manager->getDataAtLine(fullPath, "<ItemRevUID>", itemRevUID);
  if (FAILED(rc) && !isNew) {
    report("verifySelection", kCallFailed, "RQ3CAACache::getDataAtLine");
    return trace.end(rc);
  }
  unsigned char secondary = 0;
  rc = tools.isElementSecondaryPart(product, isNew, itemRevUID, secondary);
  if (FAILED(rc)) {
    report("verifySelection", kCallFailed, "isElementSecondaryPart");
    return trace.end(rc);
  }
  if (secondary) {
    journal->writeMsg("current selection is a secondary part");
    if (RQ3CAAIHMMessageDialog::showOKCancel(0, 11153) == 2) {
      journal->writeMsg("user select to stop process");
      return trace.end(E_FAIL);
    }
    CATIProduct_var father = product->GetFatherProduct();
    if (!father) {
      report("verifySelection", kCallFailed, "CATIProduct::GetFatherProduct");
      return trace.end(E_FAIL);
    }
    product->Release();
    product = static_cast<CATIProduct*>(father);
    product->AddRef();
    _p_session->addBooleanProperty("getParentOnSaveSelected", 1);
    document = nullptr;
    tools.getDocumentFileName(product, document, fullPath);
    fileName = fileNameOf(fullPath);
  }

  CATUnicodeString used;
  if (!tools.isACorElement(document, fullPath, used)) {
    journal->writeMsg("Selected component is not a Cor element.");
    RQ3CAAIHMMessageDialog::showError(0, 11132);
    return trace.end(E_FAIL);
  }
  if (loadedForbidden(tools, fullPath, document)) {
    journal->writeMsg("Selected component is loaded for Compare or Consulting.");
    RQ3CAAIHMMessageDialog::showError(0, 11132);
    return trace.end(E_FAIL);
  }
  if (tools.isUnderRefProduct(product)) {
    journal->writeMsg("Selected component is under a reference product.");
    RQ3CAAIHMMessageDialog::showError(0, 11138);
    return trace.end(E_FAIL);
  }
  if (tools.isComponent(product)) {
    journal->writeMsg("Selected component is a CATIA component.");
    RQ3CAAIHMMessageDialog::showError(0, 11138);
    return trace.end(E_FAIL);
  }

  if (UTILFile::isACATPart(fileName, "")) {
    if (RQ3CAAToolsDummyPart::getInstance() &&
        RQ3CAAToolsDummyPart::getInstance()->isADummyPart(product, 1)) {
      journal->writeMsg("Selected CATPart is a dummy part.");
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, 11206, 11180, fullPath.CastToCharPtr());
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11206, 11110);
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11206, false);
      return trace.end(E_FAIL);
    }
    if (!_p_switch_manager) {
      report("verifySelection", kCallFailed, "RQ3CAAVekSession::get_SwitchManager");
      return trace.end(E_FAIL);
    }
    CATDocument* switched = nullptr;
    tools.getAndSwitchdocument(product, _p_switch_manager, switched);
    RQ3CAAIHMMessageDialog::showInformation(0, 11130);
    level = 2;
    return trace.end(0);
  }
  if (!UTILFile::isACATProduct(fileName, "")) {
    const CATUnicodeString extension = UTILFile::getExtension(fileName);
    RQ3CAAIHMMessageDialog::showError(1, 11104, extension.CastToCharPtr());
    journal->writeMsg("Unhandled document extension type %s", extension.CastToCharPtr());
    return trace.end(E_FAIL);
  }
  journal->writeMsg("comparing [%s] with [%s]", activeName.CastToCharPtr(), fullPath.CastToCharPtr());
  const bool same = activeName == fullPath;
  const int answer = RQ3CAAIHMMessageDialog::showQuestionYesNoCancel(0, 11129);
  if (answer == 3) {
    RQ3CAAIHMMessageDialog::showInformation(0, same ? 11135 : 11131);
    level = 1;
  } else if (answer == 4) {
    RQ3CAAIHMMessageDialog::showInformation(0, same ? 11136 : 11130);
    level = 2;
  } else {
    journal->writeMsg("Operation is cancelled");
    return trace.end(E_FAIL);
  }
  return trace.end(0);
}

HRESULT RQ3CAACmdSaveUtility::getDocumentFromMode(unsigned char mode, RQ3CAAVekDocument* document,
                                                  CATDocument*& catiaDocument, unsigned char& opened) {
  catiaDocument = nullptr;
  opened = 0;
  if (!document || !_p_session || !_p_tools) return E_FAIL;
  CATUnicodeString fileName, oldName;
  if (document->getBooleanProperty("IsSecondary")) {
    fileName = document->getStringProperty("New_File_name");
    oldName = document->getStringProperty("ShortFileName");
  } else {
    document->getFileName(fileName);
    document->getOriginalDocumentName(oldName);
  }
  CATUnicodeString pathName;
  document->getPathName(pathName);
  const CATUnicodeString oldPath =
      pathName.IsNull() ? oldName : pathName + UTILFile::getPathSeparator() + oldName;
  const CATUnicodeString path = mode == 1 ? _p_session->getStagingPath() + fileName : oldPath;
  unsigned char found = 0;
  HRESULT rc = _p_tools->getDocumentInSessionAndCache(path, catiaDocument, found);
  if ((!catiaDocument || !found) && _p_tools->returnDocumentType(path) == 2) {
    JNLManager::getInstance()->writeMsg("opening document [%s]", path.CastToCharPtr());
    rc = CATDocumentServices::OpenDocument(path, catiaDocument, 0);
    opened = SUCCEEDED(rc) && catiaDocument ? 1 : 0;
  }
  return rc;
}

HRESULT RQ3CAACmdSaveUtility::checkCatalogStagingConflict() {
  Trace trace("checkCatalogStagingConflict");
  const CATUnicodeString setting = _p_environment ? _p_environment->checkCatalogStagingConflictOnSave() : "";
  CATUnicodeString upper = setting;
  upper.ToUpper();
  if (upper == "NONE" || !_p_session) return trace.end(0);
  TYPMapCATUnicodeStringPVoid* items = _p_session->getItems();
  if (!items) return trace.end(0);
  for (void* object = items->beginObject(); object; object = items->nextObject()) {
    auto* item =
        static_cast<RQ3CAAVekItem*>(static_cast<VekItem*>(object));  // the registry holds CATIA-side items
    if (item) item->checkCatalogStagingConflict(setting);
  }
  return trace.end(0);
}

void RQ3CAACmdSaveUtility::manageToSaveAllDrawingsInSession() {
  Trace trace("manageToSaveAllDrawingsInSession");
  PROCManager* process = PROCManager::getInstance();
  bool flag = false;
  if (process->isCommandToSaveAllDrawingsInSession() && _p_environment) {
    CATUnicodeString value = _p_environment->getCATIASaveAllDrawingsInSession();
    value.ToUpper();
    if (value == "YES") {
      flag = true;
    } else if (value == "QUESTION") {
      if (_p_tools && _p_tools->isThereAnyDrawingInSession())
        flag = RQ3CAAIHMMessageDialog::showQuestion(0, 11541) == 3;
    }
  }
  process->setToSaveAllDrawingsInSession(flag);
  JNLManager::getInstance()->writeMsg("SaveAllDrawingsInSession is set to %d",
                                      process->getToSaveAllDrawingsInSession() ? 1 : 0);
  trace.end(0);
}

bool RQ3CAACmdSaveUtility::isWindowOpenedForDocument(CATUnicodeString fileName,
                                                     CATUnicodeString oldFileName) {
  const CATUnicodeString context = _CteCLASS_NAME + "isWindowOpenForDocument";
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) {
    EMHManager::getInstance()->writeMsg(context, kCallFailed, "CATFrmLayout::GetCurrentLayout");
    return false;
  }
  CATFrmWindow* current = layout->GetCurrentWindow();
  if (!current) {
    EMHManager::getInstance()->writeMsg(context, kCallFailed, "CATFrmLayout::GetCurrentWindow");
    return false;
  }
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  for (int i = 1; i <= windows.Size(); ++i) {
    CATFrmEditor* editor = windows[i] ? windows[i]->GetEditor() : nullptr;
    CATDocument* document = editor ? editor->GetDocument() : nullptr;
    if (!document) continue;
    const CATUnicodeString name = fileNameOf(document->StorageName());
    if (name == fileName || name == oldFileName) {
      layout->SetCurrentWindow(windows[i]);
      layout->SetCurrentWindow(current);
      return true;
    }
  }
  return false;
}

// ---- The CATIA session after a save ---------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::removeAllDocumentsInSession() {
  Trace trace("removeAllDocumentsInSession");
  // Only what the save opened, and never a document with unsaved changes: the
  // engineer's own documents stay as they were, whatever way the save ended.
  std::vector<const CATDocument*> passedOver;
  for (bool removed = true; removed;) {
    removed = false;
    for (CATDocument* document : sessionDocuments()) {
      if (std::find(passedOver.begin(), passedOver.end(), document) != passedOver.end()) continue;
      const bool openedBySave = std::find(_documents_at_start.begin(), _documents_at_start.end(), document) ==
                                _documents_at_start.end();
      if (!openedBySave || !_p_tools || !_p_tools->isDocumentInSessionManagedByKlix(document) ||
          document->IsDirty()) {
        passedOver.push_back(document);
        continue;
      }
      const CATUnicodeString name = document->StorageName();
      if (FAILED(CATDocumentServices::Remove(*document, 1))) {
        passedOver.push_back(document);
        continue;
      }
      JNLManager::getInstance()->writeMsg("Document %s has been removed", name.CastToCharPtr());
      removed = true;  // the list changed: walk it again
      break;
    }
  }
  return trace.end(0);
}

// ---------------------------------------------------------------- masks taken off before the write

HRESULT RQ3CAACmdSaveUtility::removeMasksForWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  Trace trace("removeMasksForWorkspaces");
  HRESULT rc = S_OK;
  std::vector<CATUnicodeString> met;
  for (int w = 0; workspaces && w < workspaces->size(); ++w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    if (!workspace || workspace->getAllWorkSpaceDocuments(documents) < 0 || !documents) {
      delete documents;
      continue;
    }
    for (int d = 0; d < documents->size(); ++d) {
      RQ3CAAVekDocument* document = (*documents)[d];
      if (!document) continue;
      CATUnicodeString fileName;
      document->getFileName(fileName);
      // A product document of several work spaces is treated once.
      if (std::find(met.begin(), met.end(), fileName) != met.end()) continue;
      met.push_back(fileName);
      int update = 0;
      document->getUpdateStatus(update);
      if (!UTILFile::isACATProduct(fileName) || update == 0) continue;
      CATIProduct* product = nullptr;
      workspace->getCATIProduct(fileName, product);
      if (!product) {
        report("removeMasksForWorkspaces", kCallFailed, "RQ3CAAVekWorkspace::getCATIProduct");
        continue;
      }
      if (RQ3CAAToolsMask::removeAllMasks(product) < 0)
        report("removeMasksForWorkspaces", kCallFailed, "removeAllMasks");
      rc = removeApplicativeContainer(product, kMaskContainer, kMaskClient);
      if (FAILED(rc)) report("removeMasksForWorkspaces", kCallFailed, "removeApplicativeContainer");
    }
    delete documents;
  }
  return trace.end(rc);
}

HRESULT RQ3CAACmdSaveUtility::removeApplicativeContainer(CATIProduct* product,
                                                         const CATUnicodeString& containerName,
                                                         const CATUnicodeString& identifier) {
  Trace trace("removeApplicativeContainer");
  if (!product) {
    report("removeApplicativeContainer", kNullArgument, "ipi_product");
    return trace.end(E_FAIL);
  }
  CATIProduct_var reference = product->GetReferenceProduct();
  CATILinkableObject_var linkable =
      reference == NULL_var ? CATBaseUnknown_var() : CATBaseUnknown_var(reference);
  CATDocument* document = linkable == NULL_var ? nullptr : linkable->GetDocument();
  if (!document) return trace.end(S_OK);
  JNLManager* journal = JNLManager::getInstance();
  CATIContainer* container = nullptr;
  HRESULT rc = CATGetApplicativeContainer(reinterpret_cast<void**>(&container), document, IID_CATIContainer,
                                          containerName);
  if (FAILED(rc) || !container) {
    journal->writeMsg("Cannot get applicative container [%s]", containerName.CastToCharPtr());
    return trace.end(S_OK);
  }
  // Each member leaves through the container that holds it.
  auto removeEach = [&](CATListValCATBaseUnknown_var* members) {
    for (int i = 1; members && i <= members->Size(); ++i) {
      CATISpecObject_var member = (*members)[i];
      if (member == NULL_var) continue;
      CATIContainer* holder = member->GetFeatContainer();
      if (!holder) continue;
      const CATUnicodeString name = member->GetName();
      if (SUCCEEDED(holder->Remove(member.get())))
        journal->writeMsg("Remove object [%s] from [%s]", name.CastToCharPtr(),
                          containerName.CastToCharPtr());
      holder->Release();
    }
    delete members;
  };
  CATIClientContainer_var client = CATBaseUnknown_var(container);
  rc = client == NULL_var ? static_cast<HRESULT>(E_NOINTERFACE) : S_OK;
  CATListValCATBaseUnknown_var* members = nullptr;
  if (SUCCEEDED(rc)) rc = client->ListMembers(IID_CATISpecObject, identifier, members);
  if (FAILED(rc) || !members) {
    if (RQ3CAADebugOptions::getDebugModeValue()) journal->writeMsg("CATIClientContainer::ListMembers");
    delete members;
  } else {
    removeEach(members);
  }
  members = nullptr;
  if (SUCCEEDED(container->ListMembersHere("CATISpecObject", members))) removeEach(members);

  LifeCycleObject_var life = CATBaseUnknown_var(container);
  rc = life == NULL_var ? static_cast<HRESULT>(E_NOINTERFACE) : S_OK;
  if (SUCCEEDED(rc)) {
    life->remove();
    journal->writeMsg("Remove applicative container on document [%s]",
                      document->StorageName().CastToCharPtr());
  }
  container->Release();
  return trace.end(rc);
}
