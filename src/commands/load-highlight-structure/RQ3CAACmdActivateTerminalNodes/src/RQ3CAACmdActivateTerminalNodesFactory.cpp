// The activate-terminal-nodes worker: the process, the selection and the walk.
#include "RQ3CAACmdActivateTerminalNodesFactory.h"

#include "ActivateTerminalNodesOperation.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATListOfCATUnicodeString.h"
#include "CATListOfPointers.h"
#include "CATListValCATBaseUnknown_var.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsAssyConfig.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekFile.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPVekItem.h"
#include "TYPVectorPVekLink.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekLink.h"

using namespace rq3atn;

// Finds the components of an assembly configuration that need a shape, has the companion fetch
// their files and makes those files the active shapes. The process checks the active document,
// then walks the selection or the whole product, recursing between processProduct and
// processChildren; the walk leaves its finds as items in the session. After the walk these items
// are written to a file, the companion is asked and its answer decides whether shapes are set. Two
// flags link the phases: one picks all instances or the stored ones, the other records an
// activation made during the walk.
const CATUnicodeString RQ3CAACmdActivateTerminalNodesFactory::_CteCLASS_NAME(
    "RQ3CAACmdActivateTerminalNodesFactory::");

namespace {

// The names of the product's shape representations; false when the host cannot tell.
bool shapeNames(CATIProduct* product, CATListValCATUnicodeString& names) {
  // Emptied first, so that a false return leaves no names. activateSelectedInstances relies on
  // this when it tests the size after a failed call.
  names.RemoveAll();
  CATListValCATUnicodeString* list = nullptr;
  if (!product || FAILED(product->GetAllShapesNames(list, 1)) || !list) {
    delete list;
    return false;
  }
  // The host's list belongs to the caller, so it is copied and then deleted.
  names = *list;
  delete list;
  return true;
}

// The product's reference as a product (counted); null without one.
CATIProduct* referenceOf(CATIProduct* product) {
  CATIProduct_var reference = product ? product->GetReferenceProduct() : CATIProduct_var();
  CATIProduct* out = nullptr;
  // QueryInterface adds a reference to out, which therefore outlives the smart pointer; the caller
  // must release it.
  if (reference != NULL_var) reference->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&out));
  return out;
}

// The file name of the item's default document's default file; empty without one.
CATUnicodeString defaultFileName(RQ3CAAVekItem* item) {
  RQ3CAAVekDocument* document = nullptr;
  RQ3CAAVekFile* file = nullptr;
  CATUnicodeString name;
  if (item && SUCCEEDED(item->getItemDefaultDocument(document)) && document &&
      SUCCEEDED(document->getDefaultFile(file)) && file)
    file->getFileName(name);
  return name;
}

// The session's items are the CATIA side's.
RQ3CAAVekItem* lightItem(VekItem* item) {
  // The class name is tested before the static_cast, which checks nothing itself. Null and items
  // of another class give null, and callers skip those.
  return item && item->instanceOf(_CteRQ3CAAVekITEM_CLASSNAME) ? static_cast<RQ3CAAVekItem*>(item) : nullptr;
}

// The product is one of the list's (the same object).
bool listed(CATListPtrCATBaseUnknown& products, CATIProduct* product) {
  // Compares addresses only and takes no reference. CATIA lists count from 1, unlike the TYPVector
  // loops further down, which start at 0.
  for (int i = 1; i <= products.Size(); ++i)
    if (products[i] == product) return true;
  return false;
}

// Gives back one reference for each entry, then empties the list so that no released pointer can
// be reached through it.
void releaseAll(CATListPtrCATBaseUnknown& products) {
  for (int i = 1; i <= products.Size(); ++i)
    if (products[i]) products[i]->Release();
  products.RemoveAll();
}

}  // namespace

RQ3CAACmdActivateTerminalNodesFactory::RQ3CAACmdActivateTerminalNodesFactory() { initClassVariables(); }

RQ3CAACmdActivateTerminalNodesFactory::~RQ3CAACmdActivateTerminalNodesFactory() = default;

// Runs the checks as one chain in which the first refusal sets the result and skips the rest.
// askAndActivate runs only when walk returns true, and its result then replaces the one walk left
// in rc.
HRESULT RQ3CAACmdActivateTerminalNodesFactory::startActivateTerminalNodesProcess(int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startActivateTerminalNodesProcess");
  // Both flags are only ever raised during a run, so they are cleared here; otherwise a second run
  // of the same worker would start with the choices of the first.
  _all_instances = false;
  _direct_activation = false;
  HRESULT rc = PROCManager::getInstance()->setProcessFromCommand(commandId);
  if (rc < 0) {
    op.fail(kErrCallFailed, "PROCManager::setProcessFromCommand");
  } else {
    // Turns a positive success code into 0, so that the process does not return it as its own
    // result.
    rc = 0;
    if (FAILED(initiateProcess())) op.fail(kErrCallFailed, "initiateProcess");
    unsigned char webClientActive = 0;
    if (QVManager* web = QVManager::getInstance())
      if (FAILED(web->isActiveWindow(webClientActive))) {
        op.fail(kErrCallFailed, "isActiveWindow");
        // When the window state cannot be read, the web client counts as not active and the
        // process goes on.
        webClientActive = 0;
      }
    // The condition below ignores the call's return value and tests the pointer alone, so active
    // has to start as null.
    CATDocument* active = nullptr;
    if (webClientActive) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgWebClientActive);
      rc = E_FAIL;
    } else if (_tools.getActiveCATDocument(active, 1), !active) {
      rc = E_FAIL;
    } else if (!isActiveDocumentValid(active)) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgNotAConfiguration);
      rc = E_FAIL;
    } else if (walk(active, rc)) {
      rc = askAndActivate();
    }
  }
  // Reached on every path, including a refused check and a failed setProcessFromCommand, so an
  // added branch must not return before it.
  releaseProcess();
  return op.end(rc);
}

unsigned char RQ3CAACmdActivateTerminalNodesFactory::isActiveDocumentValid(CATDocument* document) {
  EMHOperation op(_CteCLASS_NAME, "isActiveDocumentValid");
  if (!document || !(document->IsA() == CATUnicodeString("CATProduct"))) return op.end(0);
  CATIProduct* root = nullptr;
  // A failed call leaves root null, which makes the document not valid. A root that was obtained
  // is counted and released below.
  _tools.getActiveCATIProduct(document, root);
  const unsigned char valid = root && RQ3CAAToolsAssyConfig::isAssyConfigRootProduct(root) ? 1 : 0;
  if (root) root->Release();
  return op.end(valid);
}

// Chooses the starting products and gives each the context and father's reference that
// processProduct would have received had the walk come down from above. It returns false without a
// root or when the user ends the process at the question; rc then holds the final result.
bool RQ3CAACmdActivateTerminalNodesFactory::walk(CATDocument* active, HRESULT& rc) {
  EMHOperation op(_CteCLASS_NAME, "startActivateTerminalNodesProcess", EMHOperation::kUntraced);
  CATIProduct* root = nullptr;
  CATListPtrCATBaseUnknown selected;
  if (SUCCEEDED(_tools.getSelectedProducts(selected)) && selected.Size() > 0) {
    _tools.getActiveCATIProduct(active, root);
    if (!root) {
      releaseAll(selected);
      rc = E_FAIL;
      op.fail(kErrCallFailed, "getActiveCATIProduct");
      return false;
    }
    // Must come before the loop: it removes products that the walk of a selected ancestor will
    // reach anyway, and it may raise _all_instances, which processComponent reads during the walk.
    cleanUpSelection(root, selected);
    for (int i = 1; i <= selected.Size(); ++i) {
      auto* product = dynamic_cast<CATIProduct*>(selected[i]);
      if (!product) continue;
      CATIProduct_var father = product->GetFatherProduct();
      HRESULT one = 0;
      if (father == NULL_var) {
        // Without a father the product is a root. The null reference sends processProduct down its
        // last branch, where the product's own reference becomes the context.
        one = processProduct(product, nullptr, nullptr);
      } else {
        CATIProduct* reference = referenceOf(father);
        CATDocument* document = nullptr;
        if (reference) _tools.getCATDocument(reference, document);
        // The father may be defined in a subassembly's document. The context is then that
        // document's root product, not the active one; if it cannot be obtained, the selected
        // product is skipped.
        if (document != active) {
          CATIProduct* context = nullptr;
          if (document) _tools.getActiveCATIProduct(document, context);
          if (context) {
            one = processProduct(product, context, reference);
            context->Release();
          }
        } else {
          one = processProduct(product, reference ? root : nullptr, reference);
        }
        if (reference) reference->Release();
      }
      // A failed product does not end the process: a negative result becomes 0 and the remaining
      // products are still walked.
      rc = one < 0 ? 0 : one;
    }
    releaseAll(selected);
  } else {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNoSelection, kMsgNoSelectionTitle);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNoSelection, kMsgNoSelectionWhole);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNoSelection, kMsgNoSelectionStop);
    // The answer kAnswerYes ends the process with 0 before anything is walked. Any other answer
    // takes the whole product.
    if (RQ3CAAIHMMessageDialog::showDynamicQuestionMessage(kListNoSelection, false) == kAnswerYes) {
      rc = 0;
      return false;
    }
    // Set before the walk, because processComponent passes the mode on with each item it creates
    // and askAndActivate later picks the activation method by the same flag.
    _all_instances = true;
    _tools.getActiveCATIProduct(active, root);
    if (!root) {
      rc = E_FAIL;
      op.fail(kErrCallFailed, "getActiveCATIProduct");
      return false;
    }
    const HRESULT one = processProduct(root, nullptr, nullptr);
    rc = one < 0 ? 0 : one;
  }
  if (root) root->Release();
  return true;
}

// Sends the items found by the walk to the companion and applies the answer. The vector of items
// is deleted on every way out, so a new return must delete it too.
HRESULT RQ3CAACmdActivateTerminalNodesFactory::askAndActivate() {
  EMHOperation op(_CteCLASS_NAME, "startActivateTerminalNodesProcess", EMHOperation::kUntraced);
  const CATUnicodeString documents = _p_environment->getTempDirectory() + kDocumentsFile;
  TYPVectorPVekItem* items = _p_session ? _p_session->getItemsWithMajExisting() : nullptr;
  HRESULT rc = 0;
  if (!items || items->size() == 0) {
    // Without items the companion is not asked. If the walk already activated a shape, the
    // information that nothing was activated would be untrue and is left out.
    if (_direct_activation) {
      RQ3CAAIHMMessageDialog::showDynamicWarningMessage(kListWarnings, true);
    } else {
      RQ3CAAIHMMessageDialog::showDynamicWarningMessage(kListWarnings, false);
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgNothingActivated);
      UTILFile::deleteFile(documents);
    }
    delete items;
    return 0;
  }
  {
    // The inner block ends the writer's lifetime before the companion is asked to work from the
    // file.
    VekDMToXML writer(documents.CastToCharPtr());
    writer.execute(items);
  }
  // Without a progress window the pointer stays null, and both cancel checks are passed over.
  SOCKManagerForProgressBar* progress =
      SOCKManagerForProgressBar::isInstantiated() ? SOCKManagerForProgressBar::getInstance() : nullptr;
  if (progress && progress->isProcessCanceledByUser()) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    RQ3CAAToolsCommon::createResultFile(":user_cancel");
    delete items;
    return E_FAIL;
  }
  journal()->writeMsg("run activateTerminalNodesCommand...");
  if (_p_socket) _p_socket->activateTerminalNodesCommand();
  journal()->writeMsg("%s", "run activateTerminalNodesCommand...100%");
  // The companion's call returns nothing that is used here; its outcome is read back through
  // getResultInfo. Status 0 is the only one that leads to an activation.
  EnumResultStatus status;
  TYPVectorCATUnicodeString lines;
  if (FAILED(_tools.getResultInfo(status, lines))) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    op.fail(kErrCallFailed, "getResultInfo");
    delete items;
    return E_FAIL;
  }
  if (status != 0) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    rc = E_FAIL;
  } else {
    if (progress) progress->sendMessageToProgressBar(0, 517, 0, "3");
    // The user may have cancelled while the companion was working. This is the last check before
    // the product is changed.
    if (progress && progress->isProcessCanceledByUser()) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
      RQ3CAAToolsCommon::createResultFile(":user_cancel");
      rc = E_FAIL;
    } else {
      rc = _all_instances ? activateAllInstances(items) : activateSelectedInstances(items);
    }
  }
  // The warnings gathered during the walk are shown even if the answer was refused or the user
  // cancelled after it. The earlier returns for a cancel or an unreadable answer do not reach this
  // line.
  RQ3CAAIHMMessageDialog::showDynamicWarningMessage(kListWarnings, true);
  delete items;
  return rc;
}

// Keeps a product only if none of its ancestors is selected. With A, B below A, and C elsewhere
// selected, B is released and A and C remain, so B is not walked twice. The order of selection
// does not matter, since ancestors are looked up in the full list while the result grows in a
// separate one.
HRESULT RQ3CAACmdActivateTerminalNodesFactory::cleanUpSelection(CATIProduct* root,
                                                                CATListPtrCATBaseUnknown& selected) {
  EMHOperation op(_CteCLASS_NAME, "cleanUpSelection");
  if (!root) return op.end(0);
  if (listed(selected, root)) {
    // The root stands for the whole product, so the other entries are released and only the root
    // is walked.
    _all_instances = true;
    for (int i = 1; i <= selected.Size(); ++i)
      if (selected[i] != root && selected[i]) selected[i]->Release();
    selected.RemoveAll();
    selected.Append(root);
    return op.end(0);
  }
  CATListPtrCATBaseUnknown kept;
  for (int i = 1; i <= selected.Size(); ++i) {
    auto* product = dynamic_cast<CATIProduct*>(selected[i]);
    if (!product) continue;
    bool below = false;
    for (CATIProduct_var father = product->GetFatherProduct(); father != NULL_var && !below;
         father = father->GetFatherProduct()) {
      CATIProduct* ancestor = nullptr;
      if (SUCCEEDED(father->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&ancestor))) &&
          ancestor) {
        below = listed(selected, ancestor);
        ancestor->Release();
      }
    }
    if (below)
      product->Release();
    else
      kept.Append(product);
  }
  // Only the pointers are copied. The references of the kept products pass to the caller, who
  // releases them through the same list.
  selected = kept;
  return op.end(0);
}

// Sorts a product by where it is defined. If its reference lies in the same document as its
// father's, it is a component and its shapes and identity decide what happens; otherwise it has a
// document of its own, or is the start of the walk, and only its children matter.
HRESULT RQ3CAACmdActivateTerminalNodesFactory::processProduct(CATIProduct* product, CATIProduct* context,
                                                              CATIProduct* parentReference) {
  EMHOperation op(_CteCLASS_NAME, "processProduct");
  CATIProduct* reference = referenceOf(product);
  if (!reference) return op.end(E_FAIL);
  CATDocument* referenceDocument = nullptr;
  CATDocument* parentDocument = nullptr;
  _tools.getCATDocument(reference, referenceDocument);
  if (parentReference) _tools.getCATDocument(parentReference, parentDocument);
  HRESULT rc = 0;
  // The test of parentReference is needed: without it parentDocument stays null and would equal a
  // referenceDocument that could not be found.
  if (parentReference && referenceDocument == parentDocument) {
    // A component, defined in its father's document.
    CATListValCATUnicodeString names;
    // When the host cannot tell the shapes, known is false and the component is handled like one
    // without shapes.
    const bool known = shapeNames(product, names);
    CATUnicodeString itemRevUid, datasetUid, namedRefUid, fileName;
    if (known && names.Size() == 1) {
      CATUnicodeString active;
      _tools.getActiveShapeRepresentation(product, active);
      // The identity is looked up only if no shape is active. A component that has an active
      // shape, or lacks the identity, is left as it is and just its children are walked.
      if (active.IsNull() && RQ3CAAToolsAssyConfig::hasKlixAssyConfigProperty(
                                 reference, itemRevUid, datasetUid, namedRefUid, fileName)) {
        if (FAILED(_tools.setActiveShapeRepresentation(product, names[1])))
          op.fail(kErrCallFailed, "setActiveShapeRepresentation");
        _direct_activation = true;
      }
      rc = processChildren(product, context, reference);
    } else if (known && names.Size() > 1) {
      rc = processChildren(product, context, reference);
    } else if (RQ3CAAToolsAssyConfig::hasKlixAssyConfigProperty(reference, itemRevUid, datasetUid,
                                                                namedRefUid, fileName)) {
      // The walk ends at this component: it becomes an item and its children are not visited.
      rc = processComponent(product, context, itemRevUid, datasetUid, namedRefUid, fileName);
    } else if (product->GetChildrenCount() > 0) {
      rc = processChildren(product, context, reference);
    } else {
      // Neither shape, identity nor children: the user can only be told, by the part number of the
      // reference.
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListWarnings, kMsgNodesWithoutIdentity);
      RQ3CAAIHMMessageDialog::addDynamicUnlocalizedMessage(kListWarnings, reference->GetPartNumber(), true);
    }
  } else {
    // The product's own reference replaces the context for everything below. Under a root R, a
    // component gets R's reference as context; below a subassembly S with its own document,
    // components get that of S.
    rc = processChildren(product, reference, reference);
  }
  reference->Release();
  return op.end(rc);
}

HRESULT RQ3CAACmdActivateTerminalNodesFactory::processComponent(CATIProduct* product, CATIProduct* context,
                                                                const CATUnicodeString& itemRevUid,
                                                                const CATUnicodeString& datasetUid,
                                                                const CATUnicodeString& namedRefUid,
                                                                const CATUnicodeString& fileName) {
  EMHOperation op(_CteCLASS_NAME, "processComponent");
  // In selected mode (1) the instances are stored with the item, for activateSelectedInstances to
  // go through; for all instances the mode is 0.
  const unsigned char selectedMode = _all_instances ? 0 : 1;
  const long rc = _p_session
                      ? _p_session->createComponentsForActivateTerminalNodes(
                            product, context, selectedMode, itemRevUid, datasetUid, namedRefUid, fileName)
                      : static_cast<long>(E_FAIL);
  if (rc < 0) op.fail(kErrCallFailed, "createComponentsForActivateTerminalNodes");
  return op.end(static_cast<HRESULT>(rc));
}

// Passes reference on as the father's reference of each child, which is what processProduct
// compares documents with. A failed child does not stop its siblings, and without children the
// result is 0.
HRESULT RQ3CAACmdActivateTerminalNodesFactory::processChildren(CATIProduct* product, CATIProduct* context,
                                                               CATIProduct* reference) {
  CATListValCATBaseUnknown_var* children = product->GetChildren("CATIProduct");
  HRESULT rc = 0;
  for (int i = 1; children && i <= children->Size(); ++i) {
    CATIProduct* child = nullptr;
    if ((*children)[i] == NULL_var ||
        FAILED((*children)[i]->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&child))) || !child)
      continue;
    rc = processProduct(child, context, reference);
    child->Release();
  }
  // The list comes from GetChildren and is deleted here; deleting null, when there was none, does
  // nothing.
  delete children;
  return rc;
}

// Works per reference, not per instance: each reference linked to the item's document gets the
// file once, and the called tool activates it on the instances. A failure is recorded and the loop
// goes on, so the result is 0.
HRESULT RQ3CAACmdActivateTerminalNodesFactory::activateAllInstances(TYPVectorPVekItem* items) {
  EMHOperation op(_CteCLASS_NAME, "activateAllInstances");
  const CATUnicodeString folder = _p_environment->getReferencePath();
  for (int i = 0; items && i < items->size(); ++i) {
    auto* item = lightItem((*items)[i]);
    RQ3CAAVekDocument* document = nullptr;
    if (!item || FAILED(item->getItemDefaultDocument(document)) || !document) continue;
    const CATUnicodeString fileName = defaultFileName(item);
    TYPVectorPVekLink* links =
        document->getGRMItemLinksWhereUsedAsPrimary(CATUnicodeString("CATIA_reference_product"));
    for (int l = 0; links && l < links->size(); ++l) {
      CATBaseUnknown* held = (*links)[l] ? (*links)[l]->getCATIProductProperty("reference_product") : nullptr;
      auto* reference = dynamic_cast<CATIProduct*>(held);
      // Without a file name the path would be the bare folder, so nothing is added for that link.
      if (!reference || fileName.IsNull()) continue;
      if (FAILED(_tools.addShapeRepAndActivateAllInstances(reference, folder + fileName)))
        op.fail(kErrCallFailed, "addShapeRepAndActivateAllInstances");
    }
    delete links;
  }
  return op.end(0);
}

// Works on the occurrences stored with each item during the walk, so other instances of the same
// reference are not addressed. Failures are recorded and the result is 0.
HRESULT RQ3CAACmdActivateTerminalNodesFactory::activateSelectedInstances(TYPVectorPVekItem* items) {
  EMHOperation op(_CteCLASS_NAME, "activateSelectedInstances");
  const CATUnicodeString folder = _p_environment->getReferencePath();
  for (int i = 0; items && i < items->size(); ++i) {
    auto* item = lightItem((*items)[i]);
    TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
    if (!item || FAILED(item->getAbsoluteOccurrences(occurrences)) || !occurrences) {
      delete occurrences;
      continue;
    }
    for (int o = 0; o < occurrences->size(); ++o) {
      CATIProduct* product = nullptr;
      if (!(*occurrences)[o] || FAILED((*occurrences)[o]->get_CATIAProduct(product)) || !product) continue;
      CATListValCATUnicodeString names;
      // The shapes are read again for each occurrence, as they may differ from what the walk saw.
      // A single shape is activated instead of adding a second one; an occurrence with several is
      // left alone.
      if (shapeNames(product, names) && names.Size() == 1) {
        if (FAILED(_tools.setActiveShapeRepresentation(product, names[1])))
          op.fail(kErrCallFailed, "setActiveShapeRepresentation");
      } else if (names.Size() == 0) {
        if (FAILED(_tools.addShapeRepAndActivateInstance(product, folder + defaultFileName(item))))
          op.fail(kErrCallFailed, "addShapeRepAndActivateInstance");
      }
    }
    delete occurrences;
  }
  return op.end(0);
}
