// The synchronize-active-shapes worker: the process, the work space and the
// shapes of the answer.
#include "RQ3CAACmdSynchronizeActiveShapesFactory.h"

#include "CATDocument.h"
#include "CATILinkableObject.h"
#include "CATIProduct.h"
#include "CATListValCATBaseUnknown_var.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekAbsoluteOccurrence.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "SynchronizeActiveShapesOperation.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "UTILFile.h"
#include "VekConstants.h"
#include "VekDMToXML.h"
#include "VekXMLToDM.h"

using namespace rq3sync;

// Carries out one exchange with the companion: the active product's work space is written to
// desc.xml, the companion completes that file, and the shape pairs read back from it are
// activated. Control runs from startSynchronizeActiveShapesProcess to
// synchronizeActiveShapesProcess, which checks the document and builds the work space, then to
// askAndUpdate and updateActiveShapes. Writer and reader work on the same _p_session, so the work
// space must be built before the request. Two kinds of outcome are kept apart: an HRESULT for a
// step that broke off, and an ok byte for shapes that could not be activated.
const CATUnicodeString RQ3CAACmdSynchronizeActiveShapesFactory::_CteCLASS_NAME(
    "RQ3CAACmdSynchronizeActiveShapesFactory::");

namespace {

const char kDescription[] = "desc.xml";

// Gathers two messages under kListNotUsable and shows them as one information dialog, the reason
// first and the consequence below it. The argument, such as a part number, belongs to the first
// message only.
void showList(int first, int second, const char* argument = nullptr) {
  if (argument)
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(1, kListNotUsable, first, argument);
  else
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNotUsable, first);
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNotUsable, second);
  RQ3CAAIHMMessageDialog::showDynamicInformationMessage(kListNotUsable, false);
}

}  // namespace

RQ3CAACmdSynchronizeActiveShapesFactory::RQ3CAACmdSynchronizeActiveShapesFactory() { initClassVariables(); }

RQ3CAACmdSynchronizeActiveShapesFactory::~RQ3CAACmdSynchronizeActiveShapesFactory() = default;

// Failures set rc instead of returning, so the clean-up at the end is reached from each branch.
HRESULT RQ3CAACmdSynchronizeActiveShapesFactory::startSynchronizeActiveShapesProcess(int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startSynchronizeActiveShapesProcess");
  HRESULT rc = 0;
  unsigned char webClientActive = 0;
  if (PROCManager::getInstance()->setProcessFromCommand(commandId) < 0) {
    op.fail(kErrCallFailed, "PROCManager::setProcessFromCommand");
    rc = E_FAIL;
  } else {
    // When the window's state cannot be read, the web client counts as inactive and the run goes
    // on.
    if (QVManager* web = QVManager::getInstance())
      if (FAILED(web->isActiveWindow(webClientActive))) {
        op.fail(kErrCallFailed, "isActiveWindow");
        webClientActive = 0;
      }
    if (webClientActive) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgWebClientActive);
      rc = E_FAIL;
    } else {
      // A failed initiation is recorded but does not end the run by itself; the next step tests
      // _p_session and fails when it is null.
      if (FAILED(initiateProcess())) op.fail(kErrCallFailed, "startProcess");
      RQ3CAAVekWorkSpace* ws = nullptr;
      rc = synchronizeActiveShapesProcess(ws);
      if (FAILED(rc))
        op.fail(kErrCallFailed, "synchronizeActiveShapesProcess");
      else
        rc = askAndUpdate(ws);
    }
  }
  // Runs after success and refusal alike, and ws is not used past this point. The progress window
  // is enabled again only if an instance already exists.
  releaseProcess();
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
  op.end(rc);
  journal()->close();
  return rc;
}

// Gives 0 only when the answer was read, was not a cancel and could be applied. Each failure shows
// kMsgStopped here, so the caller adds no dialog of its own.
HRESULT RQ3CAACmdSynchronizeActiveShapesFactory::askAndUpdate(RQ3CAAVekWorkSpace* ws) {
  EMHOperation op(_CteCLASS_NAME, "startSynchronizeActiveShapesProcess", EMHOperation::kUntraced);
  const CATUnicodeString description = _p_environment->getTempDirectory() + kDescription;
  journal()->writeMsg("create desc...");
  {
    // The inner scope ends the writer before the companion is asked, so that whatever its
    // destructor still does to desc.xml is done by then.
    VekDMToXML writer(description.CastToCharPtr());
    writer.execute(_p_session);
  }
  journal()->writeMsg("%s", "create desc...100%");
  journal()->writeMsg("run synchroniseActiveShapesCommand...");
  // The outcome is judged by the result information read below, not by this call.
  if (_p_socket) _p_socket->synchronizeActiveShapesCommand();
  EnumResultStatus status;
  TYPVectorCATUnicodeString lines;
  if (FAILED(_tools.getResultInfo(status, lines))) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return op.fail(kErrCallFailed, "getResultInfo", E_FAIL);
  }
  // Status 1 is the companion's cancel. Its first line may hold a message number: with ":cancel"
  // and "11777", message 11777 is shown first and kMsgStopped after it. A line that does not
  // convert to a number is passed over, and only kMsgStopped appears.
  if (status == 1) {
    int message = 0;
    if (lines.size() > 0 && !lines[0].IsNull() && lines[0].ConvertToNum(&message) == 1)
      RQ3CAAIHMMessageDialog::showInformation(0, message);
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return E_FAIL;
  }
  journal()->writeMsg("%s", "run synchronizeActiveShapesCommand...100%");
  if (FAILED(updateActiveShapes(ws))) {
    op.fail(kErrCallFailed, "updateActiveShapes");
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return E_FAIL;
  }
  return 0;
}

// Tells the user the reason for a refusal itself, except when there is no active document, which
// is only recorded. The last two refusals leave ws set, so a caller must go by the result and not
// by the pointer.
HRESULT RQ3CAACmdSynchronizeActiveShapesFactory::synchronizeActiveShapesProcess(RQ3CAAVekWorkSpace*& ws) {
  EMHOperation op(_CteCLASS_NAME, "synchronizeActiveShapesProcess");
  ws = nullptr;
  CATDocument* active = nullptr;
  _tools.getActiveCATDocument(active, 1);
  if (!active) return op.fail(kErrCallFailed, "getActiveCATDocument", E_FAIL);
  if (!UTILFile::isACATProduct(active->StorageName())) {
    showList(kMsgNotAProduct, kMsgStopped);
    return op.end(E_FAIL);
  }
  // A reference is held on root from here on: each way out below has to release it, and its part
  // number must be read before that.
  CATIProduct* root = nullptr;
  _tools.getActiveCATIProduct(active, root);
  if (!root) {
    op.fail(kErrNullObject, "pi_root_prod");
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return op.end(E_FAIL);
  }
  CATUnicodeString used;
  if (!_tools.isACorElement(active, active->StorageName(), used)) {
    showList(kMsgNotFromPdm, kMsgStopped, root->GetPartNumber().CastToCharPtr());
    root->Release();
    return op.end(E_FAIL);
  }
  // Without a session, -1 takes the same way out as a failed build. The root is released before
  // the test so that both outcomes are covered.
  const long built = _p_session ? _p_session->createAssemblyWorkSpace(root, ws, 0, 0) : -1;
  root->Release();
  if (built < 0 || !ws) {
    ws = nullptr;
    op.fail(kErrCallFailed, "createAssemblyWorkSpace");
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return op.end(E_FAIL);
  }
  ws->setCurrentWorkspace(1);
  unsigned char ear = 0, ignored = 0;
  ws->isAnEAR(ear);
  if (ear) {
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNotUsable, kMsgExportAsReference);
    RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNotUsable, kMsgStopped);
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListNotUsable, false);
    return op.end(E_FAIL);
  }
  ws->isAnIgnoreNode(ignored);
  if (ignored) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgIgnoreNode);
    return op.end(E_FAIL);
  }
  // updateActiveShapes looks for this same property and value when it picks the occurrences to
  // treat.
  ws->addIntegerProperty(_CteVekPROP_MAJ, 2);
  return op.end(0);
}

// Fails only when the active product cannot be had. Shapes that could not be activated still give
// 0 and one kMsgNotEveryShape at the end, so askAndUpdate does not report the process as stopped.
HRESULT RQ3CAACmdSynchronizeActiveShapesFactory::updateActiveShapes(RQ3CAAVekWorkSpace* ws) {
  EMHOperation op(_CteCLASS_NAME, "updateActiveShapes");
  {
    // The answer has to be in the session before the work space and its occurrences are asked for
    // their shapes.
    VekXMLToDM reader((_p_environment->getTempDirectory() + kDescription).CastToCharPtr());
    reader.execute(_p_session);
  }
  CATIProduct* root = nullptr;
  if (!ws || FAILED(ws->get_ActiveProduct(root)) || !root) {
    journal()->writeMsg("get_ActiveProduct is failed. Exit.");
    return op.end(E_FAIL);
  }
  unsigned char all = 1, ok = 1;
  // May stay null: activateShapesForProduct then only restores the default.
  TYPVectorCATUnicodeString* shapes = nullptr;
  ws->getActiveShapes(shapes);
  if (FAILED(activateShapesForProduct(root, shapes, ok))) {
    op.fail(kErrCallFailed, "activeShapesForProduct");
    ok = 0;
  }
  // Once 0, this stays 0: a failure on the root is not hidden by later occurrences that succeed.
  all = all && ok;
  TYPVectorPRQ3CAAVekAbsoluteOccurrence* occurrences = nullptr;
  ws->getWorkSpaceAbsolutes(occurrences);
  journal()->writeMsg("nb_abs_occ = %d", occurrences ? occurrences->size() : 0);
  for (int i = 0; occurrences && i < occurrences->size(); ++i) {
    RQ3CAAVekAbsoluteOccurrence* occurrence = (*occurrences)[i];
    CATIProduct* product = nullptr;
    unsigned char component = 0;
    // Occurrences without the value 2 or without a product are skipped and do not count as
    // failures.
    if (!occurrence || occurrence->getIntegerProperty(_CteVekPROP_MAJ) != 2 ||
        FAILED(occurrence->get_CATIAProduct(product)) || !product)
      continue;
    occurrence->isAComponent(component);
    // Components are reached through the product that holds them, whose pairs name them by
    // instance name.
    if (component) continue;
    CATUnicodeString name;
    occurrence->getInstanceName(name);
    journal()->writeMsg("activate shape for product %s", name.CastToCharPtr());
    TYPVectorCATUnicodeString* own = nullptr;
    occurrence->getActiveShapes(own);
    ok = 1;
    if (FAILED(activateShapesForProduct(product, own, ok))) {
      op.fail(kErrCallFailed, "activeShapesForProduct");
      ok = 0;
    }
    all = all && ok;
  }
  // The list is deleted here, not the occurrences it points to.
  delete occurrences;
  if (!all) RQ3CAAIHMMessageDialog::showInformation(0, kMsgNotEveryShape);
  return op.end(0);
}

// The defaults must come first: restored after the pairs, they would undo them. For the same
// reason the last of several pairs with one key wins. A pair that fails clears ok and the loop
// goes on.
HRESULT RQ3CAACmdSynchronizeActiveShapesFactory::activateShapesForProduct(CATIProduct* product,
                                                                          TYPVectorCATUnicodeString* shapes,
                                                                          unsigned char& ok) {
  EMHOperation op(_CteCLASS_NAME, "activateShapesForProduct");
  ok = 1;
  CATDocument* document = nullptr;
  CATUnicodeString fileName;
  unsigned char isPart = 0;
  // If the file name cannot be had, the product is treated as not being a part, so its shapes are
  // counted and its children visited.
  if (FAILED(_tools.getDocumentFileName(product, document, fileName)) || !document)
    op.fail(kErrCallFailed, "getDocumentFileName");
  else
    isPart = UTILFile::isACATPart(fileName) ? 1 : 0;
  unsigned char fine = 1;
  if (FAILED(activateDefaultShape(product, isPart, fine))) op.fail(kErrCallFailed, "activateDefaultShape");
  if (!fine) ok = 0;
  // Takes two entries at a time; a key left without a name is ignored. With {"Ghost.1", "Light",
  // "Holder.1", "Heavy"}, i = 0 finds no component and clears ok, then i = 2 still activates
  // "Heavy" on Holder.1.
  for (int i = 0; shapes && i + 1 < shapes->size(); i += 2) {
    const CATUnicodeString key = (*shapes)[i], name = (*shapes)[i + 1];
    const bool itself = key == CATUnicodeString("CATProduct") || key == CATUnicodeString("CATPart");
    CATIProduct* target = nullptr;
    if (itself) {
      target = product;
      // Balances the Release at the end of the loop, which also serves targets found by the
      // search.
      target->AddRef();
    } else if (FAILED(_tools.searchComponentByInstName(product, key, target)) || !target) {
      journal()->writeMsg("Cannot found component %s", key.CastToCharPtr());
      ok = 0;
      continue;
    }
    unsigned char activated = 0;
    const HRESULT rc = activateShape(target, name, activated);
    // A call that succeeds without activating, as for a missing file, counts against ok just like
    // a failed one.
    if (FAILED(rc) || !activated) {
      if (FAILED(rc)) op.fail(kErrCallFailed, "activateShape");
      if (itself)
        journal()->writeMsg("cannot activate shape %s for %s", name.CastToCharPtr(), key.CastToCharPtr());
      ok = 0;
    }
    target->Release();
  }
  return op.end(0);
}

// Puts a product back on its default shape, then does the same for its components at each level
// below. A part ends after its own shape.
HRESULT RQ3CAACmdSynchronizeActiveShapesFactory::activateDefaultShape(CATIProduct* product,
                                                                      unsigned char isPart,
                                                                      unsigned char& ok) {
  EMHOperation op(_CteCLASS_NAME, "activateDefaultShape");
  ok = 1;
  int count = 0;
  bool representations = true;
  // A part is taken to have representations without counting. For others, a count of zero or a
  // failed count skips the product's own shape but still visits the children.
  if (!isPart) {
    if (FAILED(_tools.getNumberOfShapes(product, count))) {
      op.fail(kErrCallFailed, "GetNumberOfShapes");
      representations = false;
    } else if (count == 0) {
      representations = false;
    }
  }
  if (representations) {
    CATUnicodeString defaultName, active;
    // Without a default name there is nothing to go back to: the method stops here, before the
    // children.
    if (!_p_switch_manager || FAILED(_p_switch_manager->getDefaultRepName(product, defaultName))) {
      op.fail(kErrCallFailed, "getDefaultRepName");
      ok = 0;
      return op.end(E_FAIL);
    }
    if (FAILED(_tools.getActiveShapeRepresentation(product, active))) {
      op.fail(kErrCallFailed, "getActiveShapeRepresentation");
      active = "";
    }
    // Switches only on a real difference: active "Heavy" with default "Light" activates "Light",
    // while an empty active name, also used when reading it failed, changes nothing.
    if (!active.IsNull() && !(active == defaultName)) {
      unsigned char activated = 0;
      if (FAILED(activateShape(product, defaultName, activated)) || !activated) ok = 0;
    }
    if (isPart) return op.end(0);
  }
  CATListValCATBaseUnknown_var* children = product->GetChildren("CATIProduct");
  // This list counts from 1 to Size() inclusive.
  for (int i = 1; children && i <= children->Size(); ++i) {
    CATIProduct* child = nullptr;
    if ((*children)[i] == NULL_var ||
        FAILED((*children)[i]->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&child))) || !child)
      continue;
    CATDocument* document = nullptr;
    // Other children are left alone here; those among the marked occurrences get their own turn in
    // updateActiveShapes.
    if (_tools.isAComponent(child, product, document)) {
      journal()->writeMsg("Its a component");
      unsigned char fine = 1;
      // Passing 0 for isPart makes the call count the component's shapes and go on to its own
      // children.
      if (FAILED(activateDefaultShape(child, 0, fine)) || !fine) ok = 0;
    }
    child->Release();
  }
  delete children;
  return op.end(0);
}

// ok becomes 1 only after the switch itself succeeded. An empty name, an unknown shape or a
// missing file gives 0 with ok at 0, so callers have to test both.
HRESULT RQ3CAACmdSynchronizeActiveShapesFactory::activateShape(CATIProduct* product,
                                                               const CATUnicodeString& shapeName,
                                                               unsigned char& ok) {
  EMHOperation op(_CteCLASS_NAME, "activateShape");
  ok = 0;
  // Serves only the closing journal line, so failing to read it does not stop the activation.
  CATUnicodeString instance;
  if (FAILED(_tools.getPrdInstanceNameWithoutNewLines(product, instance)))
    op.fail(kErrCallFailed, "getPrdInstanceNameWithoutNewLines");
  if (shapeName.IsNull()) {
    journal()->writeMsg("i_shape_name is empty");
    return op.end(0);
  }
  CATDocument* document = nullptr;
  CATUnicodeString fileName;
  if (FAILED(_tools.getDocumentFileName(product, document, fileName)))
    return op.fail(kErrCallFailed, "getDocumentFileName", E_FAIL);
  CATILinkableObject* representation = nullptr;
  if (FAILED(product->GetShapeRep(representation, shapeName)) || !representation) {
    op.fail(kErrCallFailed, "GetShapeRep");
  } else if (CATDocument* shapeDocument = representation->GetDocument()) {
    const CATUnicodeString file = shapeDocument->StorageName();
    journal()->writeMsg("sr_file_name=%s", file.CastToCharPtr());
    // The file is looked for before the switch, so a shape whose file is gone leaves the product's
    // active shape as it was.
    if (!UTILFile::existingFile(file)) {
      journal()->writeMsg("shape representation file %s doesn't exist", file.CastToCharPtr());
    } else if (FAILED(_tools.setActiveShapeRepresentation(product, shapeName))) {
      op.fail(kErrCallFailed, "setActiveShapeRepresentation");
    } else {
      ok = 1;
    }
  } else {
    journal()->writeMsg("p_sr_doc is null");
  }
  // Reached from each branch above, so the representation is released whether or not it was
  // activated.
  if (representation) representation->Release();
  journal()->writeMsg("result of activateShape %s for product [%s] : %d", shapeName.CastToCharPtr(),
                      instance.CastToCharPtr(), static_cast<int>(ok));
  return op.end(0);
}
