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
#include "EMHOperation.h"
#include "ENVManager.h"
#include "EnumLoadedFor.h"
#include "JNLManager.h"
#include "LifeCycleObject.h"
#include "PROCManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAACmdSaveMessages.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveTargets.h"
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
// Null until getInstance first succeeds, and null again after kill() or the destructor. It is
// assigned only when the constructor has returned, so nothing the constructor calls may ask
// getInstance for the utility: it would find null here and start building a second one.
RQ3CAACmdSaveUtility* RQ3CAACmdSaveUtility::_singleton = nullptr;

namespace {

using rq3save::kCallFailed;
using rq3save::sessionDocuments;
using rq3saveout::fileNameOf;
using rq3saveout::kNullArgument;
// The masks' container and the client its features are made for.
const CATUnicodeString kMaskContainer("MSKContainer");
const CATUnicodeString kMaskClient("MSK");

}  // namespace

// ---- Lifetime -----------------------------------------------------------------------

RQ3CAACmdSaveUtility* RQ3CAACmdSaveUtility::getInstance() {
  // The variant is chosen once, on the first call, and kept until kill(); a later change in what
  // isPX1Available answers has no effect on the living instance. The nothrow allocation leaves
  // _singleton null when memory runs out, so the result can be null, and the next call tries
  // again.
  if (!_singleton) {
    ENVManager* environment = ENVManager::getInstance();
    if (environment && environment->isPX1Available())
      _singleton = new (std::nothrow) RQ3CAACmdSaveUtilityPX1;
    else
      _singleton = new (std::nothrow) RQ3CAACmdSaveUtilityDflt;
  }
  return _singleton;
}

// Pointers taken earlier from getInstance are dead after this. The next getInstance builds a new
// utility, which takes a new record of the documents then open.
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
  // A constructor has no result to return, so a failed set-up is only recorded on the operation.
  // The members not reached stay null, which is why the methods below test _p_session, _p_tools
  // and _p_environment before use.
  EMHOperation op(_CteCLASS_NAME, "Constructeur RQ3CAACmdSaveUtility");
  const HRESULT rc = initClassVariables();
  if (FAILED(rc)) op.fail(kCallFailed, "initClassVariables");
  // This snapshot is what removeAllDocumentsInSession uses to tell the engineer's documents from
  // those the save opened. The utility must therefore exist before the save opens its first
  // document, or that document would count as the engineer's and stay open. It is taken even when
  // initClassVariables failed.
  for (CATDocument* document : sessionDocuments()) _documents_at_start.push_back(document);
  op.end(rc);
}

RQ3CAACmdSaveUtility::~RQ3CAACmdSaveUtility() {
  releaseClassVariables();
  if (_singleton == this) _singleton = nullptr;
}

// The steps run in order and stop at the first failure, leaving the later members null. Without a
// switch manager, for example, _p_tools is never created and verifySelection returns E_FAIL at
// once; without a cache manager the tools and the environment are already set, and only
// _p_doc_properties is missing too.
HRESULT RQ3CAACmdSaveUtility::initClassVariables() {
  const EMHOperation op(_CteCLASS_NAME, "initClassVariables", EMHOperation::kUntraced);
  RQ3CAAVekSession::getCATIASessionInstance(_p_session);
  // The pointer, not the call's result, decides whether there is a session.
  if (!_p_session) {
    op.fail(kCallFailed, "getCATIASessionInstance");
    return E_FAIL;
  }
  HRESULT rc = _p_session->get_SwitchManager(_p_switch_manager);
  if (FAILED(rc) || !_p_switch_manager) {
    op.fail(kCallFailed, "get_SwitchManager");
    // A call that succeeds but gives no object must not pass as success, so E_FAIL stands in for
    // its result; a real failure code is handed on unchanged. The cache manager below is treated
    // the same way.
    return FAILED(rc) ? rc : E_FAIL;
  }
  _p_tools = new (std::nothrow) RQ3CAAToolsCommon;
  _p_environment = ENVManager::getInstance();
  rc = _p_session->get_CacheManager(_p_cache_manager);
  if (FAILED(rc) || !_p_cache_manager) {
    op.fail(kCallFailed, "get_CacheManager");
    return FAILED(rc) ? rc : E_FAIL;
  }
  _p_doc_properties = RQ3CAAToolsCADDOCProperties::getInstance();
  return 0;
}

// Only the tools and the document properties are deleted; the session, its managers and the
// environment are borrowed and left alone. Resetting both pointers makes a second call harmless.
HRESULT RQ3CAACmdSaveUtility::releaseClassVariables() {
  delete _p_tools;
  _p_tools = nullptr;
  delete _p_doc_properties;
  _p_doc_properties = nullptr;
  return 0;
}

// ---- Variants -------------------------------------------------------------------------

// ---- The selection check --------------------------------------------------------------

namespace {

// The load purposes that forbid saving the document (1 to 4; 5, CGR only, passes).
bool loadedForbidden(RQ3CAAToolsCommon& tools, const CATUnicodeString& path, CATDocument* document) {
  EnumLoadedFor loadedFor = LOADED_FOR_NONE;
  // The range test leans on the order of EnumLoadedFor: a value added between the two bounds would
  // forbid the save as well. The first call must answer true before loadedFor is looked at, and a
  // purpose outside the range passes even then.
  return tools.isLoadedForLFCOrConsultOrAsCGR(path, document, loadedFor) && loadedFor >= LOADED_FOR_LFC &&
         loadedFor <= LOADED_FOR_CONSULT_CGR;
}

}  // namespace

namespace {

// The steps of verifySelection for Save Selected. A step that ends the
// operation (trace.ended()) gives the result verifySelection returns.

// The selection refused: the journal says why, the user is shown the message
// and the operation fails.
HRESULT refused(EMHOperation& trace, const char* why, int message) {
  // The text goes through a fixed "%s", so a percent sign in it is printed and not read as a
  // format.
  JNLManager::getInstance()->writeMsg("%s", why);
  RQ3CAAIHMMessageDialog::showError(0, message);
  return trace.end(E_FAIL);
}

// A document that does not come from the PDM, or is loaded to compare or
// consult, is refused (11132).
HRESULT refuseNonCorElement(EMHOperation& trace, RQ3CAAToolsCommon& tools, CATDocument* document,
                            const CATUnicodeString& path) {
  CATUnicodeString used;
  // Both refusals show the user the same message, so only the journal line tells which of the two
  // rules was broken. The name returned in `used` is not needed here.
  if (!tools.isACorElement(document, path, used))
    return refused(trace, "Selected component is not a Cor element.", 11132);
  if (loadedForbidden(tools, path, document))
    return refused(trace, "Selected component is loaded for Compare or Consulting.", 11132);
  // The operation is still open at this return. Callers go by trace.ended(), not by the code, to
  // know whether to carry on with the next check.
  return 0;
}

// A part or drawing active without selection: saved alone (level 2) when it
// comes from the PDM and is not loaded to compare or consult.
HRESULT verifyActiveDocument(EMHOperation& trace, RQ3CAAToolsCommon& tools, CATDocument* active,
                             const CATUnicodeString& activeName, EnumAnalysisLevel& level) {
  if (UTILFile::isACATPart(activeName, "") || UTILFile::isACATDrawing(activeName, "")) {
    const HRESULT rc = refuseNonCorElement(trace, tools, active, activeName);
    if (trace.ended()) return rc;
    level = 2;
    return trace.end(0);
  }
  // verifySelection sends products another way, so what arrives here is neither part, drawing nor
  // product; the message names its extension.
  const CATUnicodeString extension = UTILFile::getExtension(activeName);
  RQ3CAAIHMMessageDialog::showError(1, 11104, extension.CastToCharPtr());
  return trace.end(E_FAIL);
}

// An export as reference, or an ignore node, selected or below the selection.
HRESULT refuseExcludedSelection(EMHOperation& trace, RQ3CAAVekSession* session, CATIProduct* product,
                                const CATUnicodeString& fullPath, const CATUnicodeString& fileName) {
  RQ3CAAToolsExportAsReference references;
  unsigned char ear = 0, holdsEar = 0;
  // A question that fails counts as "no": the failure is recorded, the flag is put back to 0 in
  // case the call had touched it, and the check goes on. The first flag is about the selected
  // document itself, the second about what lies below it.
  if (FAILED(references.isAnExportAsReference(fullPath, ear))) {
    trace.fail(kCallFailed, "isAnExportAsReference");
    ear = 0;
  }
  if (FAILED(references.hasAnEAR(product, holdsEar))) {
    trace.fail(kCallFailed, "hasAnEAR");
    holdsEar = 0;
  }
  if (ear || holdsEar) {
    // The two lines are gathered under 11212 first and then shown to the user as one message.
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11132);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11119);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11212, false);
    return trace.end(E_FAIL);
  }

  RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
  // Without the manager the ignore nodes cannot be judged; that is recorded, but it does not
  // refuse the selection.
  if (FAILED(session->getIgnoreNodesManager(ignoreNodes)) || !ignoreNodes) {
    trace.fail(kCallFailed, "RQ3CAAVekSession::getIgnoreNodesManager");
  } else {
    unsigned char ignored = 0, holdsIgnored = 0;
    // The results of these two calls are not looked at. Both flags start at 0, so a call that sets
    // nothing counts as "not ignored".
    ignoreNodes->isAnIgnoreNode(product, fileName, 0, ignored);
    ignoreNodes->hasAnIgnoreNode(product, holdsIgnored);
    if (ignored || holdsIgnored) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11132);
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11212, 11155);
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11212, false);
      return trace.end(E_FAIL);
    }
  }
  return 0;
}

// A secondary part selected: its parent product is saved instead, when the user agrees.
HRESULT climbFromSecondaryPart(EMHOperation& trace, RQ3CAAToolsCommon& tools, RQ3CAAVekSession* session,
                               RQ3CAACache* cache, CATIProduct*& product, CATDocument*& document,
                               CATUnicodeString& fullPath, CATUnicodeString& fileName) {
  JNLManager* journal = JNLManager::getInstance();
  if (!cache) return trace.fail(kCallFailed, "RQ3CAAVekSession::get_CacheManager", E_FAIL);
  // The questions put to the cache below all use fullPath as the key, so the document is entered
  // under that path first.
  cache->addDocument(fullPath, document);
  unsigned char isNew = 0;
  HRESULT rc = cache->isNew(fullPath, isNew);
  if (FAILED(rc)) return trace.fail(kCallFailed, "RQ3CAACache::isNew", rc);
  CATUnicodeString itemRevUID;
  rc = cache->getDataAtLine(fullPath, "<ItemRevUID>", itemRevUID);
  // A missing <ItemRevUID> is an error only for a document the cache does not call new; for a new
  // one the work goes on with whatever itemRevUID holds.
  if (FAILED(rc) && !isNew) return trace.fail(kCallFailed, "RQ3CAACache::getDataAtLine", rc);
  unsigned char secondary = 0;
  rc = tools.isElementSecondaryPart(product, isNew, itemRevUID, secondary);
  if (FAILED(rc)) return trace.fail(kCallFailed, "isElementSecondaryPart", rc);
  // For anything but a secondary part, the product, document, path and file name go back to the
  // caller as they came.
  if (!secondary) return 0;
  journal->writeMsg("current selection is a secondary part");
  // An answer of 2 stops the save; any other answer moves up to the parent.
  if (RQ3CAAIHMMessageDialog::showOKCancel(0, 11153) == 2) {
    journal->writeMsg("user select to stop process");
    return trace.end(E_FAIL);
  }
  // The parent is fetched and tested before the part is given up, so that on failure `product`
  // still holds the reference the caller owns.
  CATIProduct_var father = product->GetFatherProduct();
  if (!father) return trace.fail(kCallFailed, "CATIProduct::GetFatherProduct", E_FAIL);
  product->Release();
  product = static_cast<CATIProduct*>(father);
  // `father` drops its own reference when this function returns. The AddRef gives `product` one
  // that outlasts it, in place of the reference released just above.
  product->AddRef();
  session->addBooleanProperty("getParentOnSaveSelected", 1);
  // The document, path and file name still describe the secondary part. They are worked out again
  // from the parent, because refuseUnsavableSelection and chooseSaveLevel must judge what will
  // really be saved.
  document = nullptr;
  tools.getDocumentFileName(product, document, fullPath);
  fileName = fileNameOf(fullPath);
  return 0;
}

// What cannot be saved alone: not from the PDM, loaded to compare or consult,
// under a reference product, a CATIA component.
HRESULT refuseUnsavableSelection(EMHOperation& trace, RQ3CAAToolsCommon& tools, CATIProduct* product,
                                 CATDocument* document, const CATUnicodeString& fullPath) {
  const HRESULT rc = refuseNonCorElement(trace, tools, document, fullPath);
  if (trace.ended()) return rc;
  // As with 11132, the two cases below share one message for the user and differ only in the
  // journal.
  if (tools.isUnderRefProduct(product))
    return refused(trace, "Selected component is under a reference product.", 11138);
  if (tools.isComponent(product)) return refused(trace, "Selected component is a CATIA component.", 11138);
  return 0;
}

// The level of the save: a part alone (2), a product with its structure (1)
// or alone (2) as the user answers. Always ends the operation.
HRESULT chooseSaveLevel(EMHOperation& trace, RQ3CAAToolsCommon& tools, RQ3CAAToolsSwitchMgt* switchManager,
                        CATIProduct* product, const CATUnicodeString& activeName,
                        const CATUnicodeString& fullPath, const CATUnicodeString& fileName,
                        EnumAnalysisLevel& level) {
  JNLManager* journal = JNLManager::getInstance();
  if (UTILFile::isACATPart(fileName, "")) {
    // The dummy part check is passed over when its manager cannot be had; the part is then handled
    // like any other.
    if (RQ3CAAToolsDummyPart::getInstance() &&
        RQ3CAAToolsDummyPart::getInstance()->isADummyPart(product, 1)) {
      journal->writeMsg("Selected CATPart is a dummy part.");
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, 11206, 11180, fullPath.CastToCharPtr());
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, 11206, 11110);
      RQ3CAAIHMMessageDialog::showDynamicErrorMessage(11206, false);
      return trace.end(E_FAIL);
    }
    if (!switchManager) return trace.fail(kCallFailed, "RQ3CAAVekSession::get_SwitchManager", E_FAIL);
    CATDocument* switched = nullptr;
    // The part's document is switched before the level is set. What comes back in `switched` is
    // not examined, so the level is 2 whatever the switch yields.
    tools.getAndSwitchdocument(product, switchManager, switched);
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
  // True when the selected product is the active document itself. It changes only the message, not
  // the level: answer 3 (with structure) gives level 1 with 11135 for the active product and 11131
  // for one below it; answer 4 (alone) gives level 2 with 11136 or 11130. The paths are compared
  // as exact text.
  const bool same = activeName == fullPath;
  const int answer = RQ3CAAIHMMessageDialog::showQuestionYesNoCancel(0, 11129);
  if (answer == 3) {
    RQ3CAAIHMMessageDialog::showInformation(0, same ? 11135 : 11131);
    level = 1;
  } else if (answer == 4) {
    RQ3CAAIHMMessageDialog::showInformation(0, same ? 11136 : 11130);
    level = 2;
  } else {
    // Any answer other than 3 or 4 cancels, and `level` keeps the 0 that verifySelection gave it.
    journal->writeMsg("Operation is cancelled");
    return trace.end(E_FAIL);
  }
  return trace.end(0);
}

}  // namespace

// Decides what the command will save. Save As only hands the selected products to the session,
// Save Selected runs the chain of checks below, and other commands ignore the selection. Level 0
// means that no level was chosen, which is also the successful outcome for every command but Save
// Selected.
HRESULT RQ3CAACmdSaveUtility::verifySelection(unsigned char& selectionUsed, EnumAnalysisLevel& level) {
  EMHOperation trace(_CteCLASS_NAME, "verifySelection", EMHOperation::kReturnRecord);
  selectionUsed = 0;
  level = 0;
  // Either is null when initClassVariables stopped early.
  if (!_p_session || !_p_tools) return trace.end(E_FAIL);
  RQ3CAAToolsCommon& tools = *_p_tools;
  CATDocument* active = nullptr;
  if (FAILED(_p_session->getActiveCATDocument(active, 0)) || !active)
    return trace.fail(kCallFailed, "getActiveCATDocument", E_FAIL);
  PROCManager* process = PROCManager::getInstance();
  if (process->isCommandSaveAs()) {
    CATListPtrCATBaseUnknown products;
    tools.getSelectedProducts(products);
    // An empty selection is no error for Save As: the session's list is left untouched and
    // selectionUsed stays 0.
    if (products.Size() > 0) {
      _p_session->setListOfCSO(products);  // takes over the references
      selectionUsed = 1;
    }
    return trace.end(0);
  }
  if (!process->isCommandSaveSelected()) {
    JNLManager::getInstance()->writeMsg("Selection is ignored in current command");
    return trace.end(0);
  }

  const CATUnicodeString activeName = active->StorageName();
  // With no product active there is no structure to select from, so the active document is judged
  // itself and selectionUsed stays 0.
  if (!UTILFile::isACATProduct(activeName, ""))
    return verifyActiveDocument(trace, tools, active, activeName, level);

  CATIProduct* product = nullptr;
  if (FAILED(tools.getSelectedElement(product)) || !product)
    return trace.fail(kCallFailed, "RQ3CAAToolsCommon::getSelectedElement", E_FAIL);
  selectionUsed = 1;
  // Set up as soon as the product is known not to be null, since each return below leaves the
  // function with a reference held.
  const rq3save::ReleasedAtEnd release{product};

  CATDocument* document = nullptr;
  CATUnicodeString fullPath;
  tools.getDocumentFileName(product, document, fullPath);
  CATUnicodeString fileName = fileNameOf(fullPath);
  // The order matters. Exclusions are refused before climbFromSecondaryPart can bother the user
  // with a question; the climb comes before refuseUnsavableSelection, so that the parent is judged
  // when it replaces the part; the level comes last because chooseSaveLevel always ends the
  // operation. With part A selected under product B, A is tested for exclusion, then B for the
  // remaining rules and the level.
  HRESULT rc = refuseExcludedSelection(trace, _p_session, product, fullPath, fileName);
  if (trace.ended()) return rc;
  rc = climbFromSecondaryPart(trace, tools, _p_session, _p_cache_manager, product, document, fullPath,
                              fileName);
  if (trace.ended()) return rc;
  rc = refuseUnsavableSelection(trace, tools, product, document, fullPath);
  if (trace.ended()) return rc;
  return chooseSaveLevel(trace, tools, _p_switch_manager, product, activeName, fullPath, fileName, level);
}

// Mode 1 looks for the new file name in the staging folder, any other mode for the old name at the
// document's own path. With new name b.CATPart, old name a.CATPart and path D:\p, mode 1 gives the
// staging path followed by b.CATPart, and the others D:\p\a.CATPart. `opened` is 1 only when this
// call itself opened the document.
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
  // Both names come with the answer: neither may lead out of its folder (an
  // empty one finds nothing, as before).
  const CATUnicodeString& joined = mode == 1 ? fileName : oldName;
  if (!joined.IsNull() && !rq3save::acceptName(joined, oldName)) return E_FAIL;
  CATUnicodeString pathName;
  document->getPathName(pathName);
  const CATUnicodeString oldPath =
      pathName.IsNull() ? oldName : pathName + UTILFile::getPathSeparator() + oldName;
  // No separator is put between the staging path and the name, so getStagingPath has to supply it;
  // the old path gets its own just above.
  const CATUnicodeString path = mode == 1 ? _p_session->getStagingPath() + fileName : oldPath;
  unsigned char found = 0;
  HRESULT rc = _p_tools->getDocumentInSessionAndCache(path, catiaDocument, found);
  // The file is opened only when the lookup did not report it found and its type is 2. For other
  // types the lookup's result is returned as it is and catiaDocument may be null, so callers need
  // to test the pointer as well as the code.
  if ((!catiaDocument || !found) && _p_tools->returnDocumentType(path) == 2) {
    JNLManager::getInstance()->writeMsg("opening document [%s]", path.CastToCharPtr());
    rc = CATDocumentServices::OpenDocument(path, catiaDocument, 0);
    opened = SUCCEEDED(rc) && catiaDocument ? 1 : 0;
  }
  return rc;
}

HRESULT RQ3CAACmdSaveUtility::checkCatalogStagingConflict() {
  EMHOperation trace(_CteCLASS_NAME, "checkCatalogStagingConflict", EMHOperation::kReturnRecord);
  const CATUnicodeString setting = _p_environment ? _p_environment->checkCatalogStagingConflictOnSave() : "";
  // The upper-case copy serves only the comparison, so "none" and "None" switch the check off too;
  // the items receive the setting as it was written.
  CATUnicodeString upper = setting;
  upper.ToUpper();
  if (upper == "NONE" || !_p_session) return trace.end(0);
  TYPMapCATUnicodeStringPVoid* items = _p_session->getItems();
  if (!items) return trace.end(0);
  // nextObject takes no position, so the map itself keeps the place of the walk. An item's check
  // must not start another walk over the same map.
  for (void* object = items->beginObject(); object; object = items->nextObject()) {
    // The map holds plain void pointers to VekItem. The cast goes back through that type first,
    // because a direct cast to the derived class could give a wrong address if its base does not
    // lie at the start of the object.
    auto* item =
        static_cast<RQ3CAAVekItem*>(static_cast<VekItem*>(object));  // the registry holds CATIA-side items
    if (item) item->checkCatalogStagingConflict(setting);
  }
  return trace.end(0);
}

void RQ3CAACmdSaveUtility::manageToSaveAllDrawingsInSession() {
  EMHOperation trace(_CteCLASS_NAME, "manageToSaveAllDrawingsInSession", EMHOperation::kReturnRecord);
  PROCManager* process = PROCManager::getInstance();
  // Stays false unless the setting is YES, or is QUESTION and the user answers 3. The question is
  // asked only when the session holds a drawing.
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
  // Set in every case, false included, so that a true left by an earlier command does not carry
  // over into this one.
  process->setToSaveAllDrawingsInSession(flag);
  JNLManager::getInstance()->writeMsg("SaveAllDrawingsInSession is set to %d",
                                      process->getToSaveAllDrawingsInSession() ? 1 : 0);
  trace.end(0);
}

bool RQ3CAACmdSaveUtility::isWindowOpenedForDocument(CATUnicodeString fileName,
                                                     CATUnicodeString oldFileName) {
  const EMHOperation op(_CteCLASS_NAME, "isWindowOpenForDocument", EMHOperation::kUntraced);
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) {
    op.fail(kCallFailed, "CATFrmLayout::GetCurrentLayout");
    return false;
  }
  CATFrmWindow* current = layout->GetCurrentWindow();
  // The current window is needed to restore the display below, so without one the answer is false
  // even if other windows exist.
  if (!current) {
    op.fail(kCallFailed, "CATFrmLayout::GetCurrentWindow");
    return false;
  }
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  // CATIA lists count from 1. A window without an editor, or an editor without a document, is
  // skipped.
  for (int i = 1; i <= windows.Size(); ++i) {
    CATFrmEditor* editor = windows[i] ? windows[i]->GetEditor() : nullptr;
    CATDocument* document = editor ? editor->GetDocument() : nullptr;
    if (!document) continue;
    const CATUnicodeString name = fileNameOf(document->StorageName());
    // Only file names are compared, without their folders and with case counting; the document may
    // be open under either its new or its old name.
    if (name == fileName || name == oldFileName) {
      // The found window is made current and the former one straight after it, so the user's
      // window is the current one again on return.
      layout->SetCurrentWindow(windows[i]);
      layout->SetCurrentWindow(current);
      return true;
    }
  }
  return false;
}

// ---- The side files of the temporary folder -------------------------------------------

HRESULT RQ3CAACmdSaveUtility::commitSideFile(UTILExchangeFile& file, const char* operation) {
  // A file that already failed while being written is not committed at all; it takes the same path
  // as a failed commit.
  const HRESULT rc = file.failed() ? E_FAIL : file.commit();
  if (SUCCEEDED(rc)) return rc;
  file.discard();
  rq3saveout::journal()->writeMsg("Cannot write %s (%s)", file.path().CastToCharPtr(), file.failure());
  // Whatever already stands at the final path is deleted, so that an older file of the same name
  // cannot be taken for the one this save failed to write.
  if (UTILFile::existingFile(file.path())) UTILFile::deleteFile(file.path());
  rq3saveout::report(operation, rq3saveout::kFileNotWritten, file.path());
  // The name is kept for the save to know which side files are missing. The caller gets the code
  // of the failed write, not that of the deletion.
  _side_files_not_written.Append(fileNameOf(file.path()));
  return rc;
}

// ---- The CATIA session after a save ---------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::removeAllDocumentsInSession() {
  EMHOperation trace(_CteCLASS_NAME, "removeAllDocumentsInSession", EMHOperation::kReturnRecord);
  // Only what the save opened, and never a document with unsaved changes: the
  // engineer's own documents stay as they were, whatever way the save ended.
  std::vector<const CATDocument*> passedOver;
  // Each removal changes the session's list, so the walk starts afresh after it. The loop ends
  // because every round either removes a document or finds none left outside passedOver. With A
  // open at the start and B and C opened by the save, round one passes over A and removes B, round
  // two removes C, and round three removes nothing.
  for (bool removed = true; removed;) {
    removed = false;
    for (CATDocument* document : sessionDocuments()) {
      if (std::find(passedOver.begin(), passedOver.end(), document) != passedOver.end()) continue;
      const bool openedBySave = std::find(_documents_at_start.begin(), _documents_at_start.end(), document) ==
                                _documents_at_start.end();
      // The tests run from left to right, so _p_tools is known to be there before it is asked, and
      // without it nothing is removed.
      if (!openedBySave || !_p_tools || !_p_tools->isDocumentInSessionManagedByKlix(document) ||
          document->IsDirty()) {
        passedOver.push_back(document);
        continue;
      }
      // Read before the removal, since the document must not be touched once Remove has succeeded.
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
  // Succeeds even when documents stayed open; one that could not be removed is left as it is.
  return trace.end(0);
}

// ---------------------------------------------------------------- masks taken off before the write

HRESULT RQ3CAACmdSaveUtility::removeMasksForWorkspaces(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  EMHOperation trace(_CteCLASS_NAME, "removeMasksForWorkspaces", EMHOperation::kReturnRecord);
  HRESULT rc = S_OK;
  std::vector<CATUnicodeString> met;
  for (int w = 0; workspaces && w < workspaces->size(); ++w) {
    RQ3CAAVekWorkSpace* workspace = (*workspaces)[w];
    TYPVectorPRQ3CAAVekDocument* documents = nullptr;
    // The list belongs to this method and is deleted on both ways out, while the documents in it
    // are not. Deleting a null list does nothing.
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
      // Parts and drawings are left alone, and so are products whose update status is 0.
      if (!UTILFile::isACATProduct(fileName) || update == 0) continue;
      CATIProduct* product = nullptr;
      workspace->getCATIProduct(fileName, product);
      if (!product) {
        trace.fail(kCallFailed, "RQ3CAAVekWorkspace::getCATIProduct");
        continue;
      }
      // A failure here is recorded and the container is still removed; one product that fails does
      // not keep the next ones from being treated.
      if (RQ3CAAToolsMask::removeAllMasks(product) < 0) trace.fail(kCallFailed, "removeAllMasks");
      rc = removeApplicativeContainer(product, kMaskContainer, kMaskClient);
      if (FAILED(rc)) trace.fail(kCallFailed, "removeApplicativeContainer");
    }
    delete documents;
  }
  return trace.end(rc);
}

HRESULT RQ3CAACmdSaveUtility::removeApplicativeContainer(CATIProduct* product,
                                                         const CATUnicodeString& containerName,
                                                         const CATUnicodeString& identifier) {
  EMHOperation trace(_CteCLASS_NAME, "removeApplicativeContainer", EMHOperation::kReturnRecord);
  if (!product) return trace.fail(kNullArgument, "ipi_product", E_FAIL);
  // The container sits in the document of the reference product, not in that of the instance, so
  // the way leads from the instance to its reference and from there to the document.
  CATIProduct_var reference = product->GetReferenceProduct();
  CATILinkableObject_var linkable =
      reference == NULL_var ? CATBaseUnknown_var() : CATBaseUnknown_var(reference);
  CATDocument* document = linkable == NULL_var ? nullptr : linkable->GetDocument();
  // Without a document there is nothing to take off, which counts as success; so does a missing
  // container below.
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
    // Counts from 1, and a null list simply ends the loop. The list itself is deleted after it, so
    // a caller must not use its pointer again.
    for (int i = 1; members && i <= members->Size(); ++i) {
      CATISpecObject_var member = (*members)[i];
      if (member == NULL_var) continue;
      CATIContainer* holder = member->GetFeatContainer();
      if (!holder) continue;
      const CATUnicodeString name = member->GetName();
      if (SUCCEEDED(holder->Remove(member.get())))
        journal->writeMsg("Remove object [%s] from [%s]", name.CastToCharPtr(),
                          containerName.CastToCharPtr());
      // GetFeatContainer returned a counted reference, which is given back whether or not the
      // removal worked.
      holder->Release();
    }
    delete members;
  };
  CATIClientContainer_var client = CATBaseUnknown_var(container);
  // A container without this interface is turned into a failure code, so that the SUCCEEDED test
  // below skips the call on a null handle.
  rc = client == NULL_var ? static_cast<HRESULT>(E_NOINTERFACE) : S_OK;
  CATListValCATBaseUnknown_var* members = nullptr;
  if (SUCCEEDED(rc)) rc = client->ListMembers(IID_CATISpecObject, identifier, members);
  if (FAILED(rc) || !members) {
    // A failed listing by client does not stop the work: the second listing below still runs.
    if (RQ3CAADebugOptions::getDebugModeValue()) journal->writeMsg("CATIClientContainer::ListMembers");
    delete members;
  } else {
    removeEach(members);
  }
  // removeEach has deleted the first list, so the pointer is cleared before it is used again. The
  // second pass is not limited to the client's identifier and takes the features the first one
  // left.
  members = nullptr;
  if (SUCCEEDED(container->ListMembersHere("CATISpecObject", members))) removeEach(members);

  LifeCycleObject_var life = CATBaseUnknown_var(container);
  // From here on rc speaks for the container alone: a failed listing above does not reach the
  // result, while a container without LifeCycleObject returns E_NOINTERFACE. Its features are
  // taken out before it is removed itself.
  rc = life == NULL_var ? static_cast<HRESULT>(E_NOINTERFACE) : S_OK;
  if (SUCCEEDED(rc)) {
    life->remove();
    journal->writeMsg("Remove applicative container on document [%s]",
                      document->StorageName().CastToCharPtr());
  }
  // Gives back the reference obtained from CATGetApplicativeContainer; the two handles made from
  // it hold and release their own.
  container->Release();
  return trace.end(rc);
}
