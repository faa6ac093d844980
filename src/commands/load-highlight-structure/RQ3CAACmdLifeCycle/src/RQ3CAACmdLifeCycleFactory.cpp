// The life-cycle worker's run, the description of one element and the
// check-out sub-process.
#include "RQ3CAACmdLifeCycleFactory.h"

#include <initializer_list>
#include <vector>

#include "CATCSO.h"
#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATIDesignTable.h"
#include "CATIProduct.h"
#include "CATListOfPointers.h"
#include "CATPathElement.h"
#include "ENVManager.h"
#include "LifeCycleOperation.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAACache.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsExportAsReference.h"
#include "RQ3CAAToolsIgnoreNodes.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILFile.h"
#include "VekDMToXML.h"
#include "VekXMLToDM.h"

using namespace rq3lifecycle;

// Carries out one check-in or check-out as a chain of steps that share a Run. The selection is
// read, each accepted element gets its Check_Action in the session, the session is written to
// desc.xml, the companion is told to work on it, and its answer is applied. A step that must stop
// calls finishRun, which frees what the run holds and ends the operation, so finishRun has to
// happen once per run. A refused element does not stop the run: its reason waits in list 11210
// until sendCheckCommand shows it.
const CATUnicodeString RQ3CAACmdLifeCycleFactory::_CteCLASS_NAME("RQ3CAACmdLifeCycleFactory::");

namespace {

// Document types (RQ3CAAToolsCommon::returnDocumentType).
const int kProduct = 1, kPart = 2, kProcess = 4, kAnalysis = 5;
// Set together with Check_Action on what processElement and processDesignTable newly describe.
const int kActionStatus = 2;

bool isAnyOf(int type, std::initializer_list<int> types) {
  for (int t : types)
    if (t == type) return true;
  return false;
}

}  // namespace

RQ3CAACmdLifeCycleFactory::RQ3CAACmdLifeCycleFactory() = default;

RQ3CAACmdLifeCycleFactory::~RQ3CAACmdLifeCycleFactory() = default;

HRESULT RQ3CAACmdLifeCycleFactory::initClassVariables() { return S_OK; }

// The result 1 is not a failure for FAILED(), so a caller reports no error and goes on with the
// next element; it knows from its "described" flag that this one does not count. The two lines
// must be added in this order, since the second carries no name.
HRESULT RQ3CAACmdLifeCycleFactory::refuse(const CATUnicodeString& name, int reason) {
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(1, kListReasons, _check_message,
                                                                  name.CastToCharPtr());
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(0, kListReasons, reason);
  return 1;
}

// What one run learns of the session and describes, from step to step.
struct RQ3CAACmdLifeCycleFactory::Run {
  CATListPtrCATBaseUnknown selected;  // held, released at the end
  CATListValCATUnicodeString designTables;
  CATDocument* active = nullptr;
  CATUnicodeString activeName;
  int activeType = 0;
  bool checkOut = false;
  int action = 1;  // "Check_Action": 0 check-out, 1 check-in
  bool icons = false;
  // Still 0 after all the describing steps, it makes sendCheckCommand stop before anything is
  // written.
  int described = 0;
  // Grows under check-out only, because dummy parts are refused under check-in; above 0 it makes
  // applyAnswer run the loading script.
  int dummiesCheckedOut = 0;
  // Path of the description file, kept because applyAnswer reads back the same file that
  // sendCheckCommand wrote.
  CATUnicodeString desc;
};

// What the walk over the selected products of an active product shares.
struct RQ3CAACmdLifeCycleFactory::ProductScan {
  explicit ProductScan(RQ3CAAToolsIgnoreNodes* nodes) : ignoreNodes(nodes) {}
  // Null when the session gave no manager; the ignore-node tests are then left out.
  RQ3CAAToolsIgnoreNodes* ignoreNodes;
  RQ3CAAToolsExportAsReference references;
  RQ3CAAToolsDummyPart* dummies = RQ3CAAToolsDummyPart::getInstance();
  CATListValCATUnicodeString handled;  // a document selected twice is described once and counted once
  int skipped = 0;                     // components that are not foreign, secondary parts
};

// After each step op.ended() decides, not rc: a step that ended the operation has already gone
// through finishRun, and a second pass would release the selected products twice.
HRESULT RQ3CAACmdLifeCycleFactory::startLifeCycleFactory() {
  EMHOperation op(_CteCLASS_NAME, "startLifeCycleFactory");
  Run run;
  HRESULT rc = beginRun(op, run);
  if (op.ended()) return rc;
  rc = readSelection(op, run);
  if (op.ended()) return rc;
  if (run.activeType == kProduct) {
    rc = describeSelectedProducts(op, run);
    if (op.ended()) return rc;
  } else {
    describeActiveDocument(op, run);
  }
  describeDesignTables(op, run);
  rc = sendCheckCommand(op, run);
  if (op.ended()) return rc;
  rc = applyAnswer(op, run);
  if (op.ended()) return rc;
  return finishRun(op, run, rc);
}

// Sets up what the later steps rely on: the direction of the run and the message number that
// refuse() uses.
HRESULT RQ3CAACmdLifeCycleFactory::beginRun(EMHOperation& op, Run& run) {
  PROCManager* process = PROCManager::getInstance();
  process->setProcessLifeCycleFactory();
  const HRESULT rc = initiateProcess();
  if (FAILED(rc)) {
    op.fail(kErrCallFailed, "initiateProcess");
    // Nothing is selected yet, so finishRun has no product to release here, but it still enables
    // the progress bar and releases the process.
    return finishRun(op, run, rc);
  }
  // Nothing can be checked in or out from the web-client window, so the run stops there. Without a
  // manager, or when the query fails, the run goes on as if the window were not active.
  if (QVManager* web = QVManager::getInstance()) {
    unsigned char active = 0;
    if (SUCCEEDED(web->isActiveWindow(active)) && active) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgCannotHandleOne);
      return finishRun(op, run, E_FAIL);
    }
  }
  run.checkOut = process->isProcessCheckout();
  run.action = run.checkOut ? 0 : 1;
  // Kept in the object and not in Run because refuse() needs it, and processElement and
  // processDesignTable can call refuse() without a Run.
  _check_message = run.checkOut ? kMsgCheckOut : kMsgCheckIn;
  run.icons = process->manageCATIAIcons();
  return S_OK;
}

HRESULT RQ3CAACmdLifeCycleFactory::readSelection(EMHOperation& op, Run& run) {
  // The session is tested here once for the whole run; the later steps use _p_session without
  // testing it again.
  if (FAILED(_tools.getActiveCATDocument(run.active, 1)) || !run.active || !_p_session) {
    op.fail(kErrCallFailed, "getActiveCATDocument");
    return finishRun(op, run, E_FAIL);
  }
  run.activeName = run.active->StorageName();
  run.activeType = _tools.returnDocumentType(run.activeName);
  HRESULT rc = S_OK;
  // For other document types the selection is not read: both lists stay empty and
  // describeActiveDocument takes the active document itself.
  if (isAnyOf(run.activeType, {kProduct, kPart, kProcess, kAnalysis}) &&
      FAILED(rc = _tools.getSelectedProductsAndDesignTables(run.selected, run.designTables))) {
    op.fail(kErrCallFailed, "getSelectedProductsAndDesignTables");
    return finishRun(op, run, rc);
  }
  return S_OK;
}

HRESULT RQ3CAACmdLifeCycleFactory::describeSelectedProducts(EMHOperation& op, Run& run) {
  if (run.selected.Size() == 0) {
    journal()->writeMsg(" No object is selected. Stop process.");
    RQ3CAAIHMMessageDialog::showError(0, kMsgNothingSelected);
    return finishRun(op, run, E_FAIL);
  }
  journal()->writeMsg("Number of selected objet(s) = %d", run.selected.Size());
  RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
  // Reported but not fatal: the scan goes on with a null manager.
  if (FAILED(_p_session->getIgnoreNodesManager(ignoreNodes)) || !ignoreNodes)
    op.fail(kErrCallFailed, "getIgnoreNodesManager");
  ProductScan scan(ignoreNodes);
  // CATIA lists count from 1. The cast adds no reference, so the product stays owned by
  // run.selected; an element that is no product arrives as null and is reported by
  // describeSelectedProduct.
  for (int i = 1; i <= run.selected.Size(); ++i) {
    const HRESULT rc = describeSelectedProduct(op, run, scan, dynamic_cast<CATIProduct*>(run.selected[i]));
    if (op.ended()) return rc;
  }
  // Skipped elements have no line in list 11210, so a selection made only of them needs its own
  // message: three plain components give 11174, a single one 11138. With two skipped and one
  // refused the run goes on, and sendCheckCommand shows the refusal and stops.
  if (scan.skipped == run.selected.Size()) {
    RQ3CAAIHMMessageDialog::showError(0,
                                      run.selected.Size() == 1 ? kMsgCannotHandleOne : kMsgCannotHandleAny);
    return finishRun(op, run, E_FAIL);
  }
  return S_OK;
}

HRESULT RQ3CAACmdLifeCycleFactory::describeSelectedProduct(EMHOperation& op, Run& run, ProductScan& scan,
                                                           CATIProduct* product) {
  if (!product) {
    op.fail(kErrCallFailed, "pi_prod");
    return S_OK;
  }
  const bool component = _tools.isComponent(product) != 0;
  bool foreign = false;
  // When the environment does not manage foreign files, foreign stays false and
  // nameSelectedProduct skips every component.
  if (component && _p_environment->manageForeignFilesOnSave()) {
    const HRESULT rc = analyseForeignComponent(product, foreign);
    if (FAILED(rc)) {
      op.fail(kErrCallFailed, "getShapeRepresentations");
      // Ends the whole run, unlike the other failures met while scanning, which cost only the
      // product concerned.
      return finishRun(op, run, rc);
    }
  }
  CATUnicodeString name, fileName;
  bool dummy = false;
  // The order matters: the first call gives the name that the second one tests, and the second
  // fills fileName and dummy for the description.
  if (nameSelectedProduct(op, scan, product, component, foreign, name) &&
      maySelectedProductBeDescribed(op, run, scan, product, name, fileName, dummy))
    describeSelectedElement(op, run, product, name, fileName, dummy, foreign);
  return S_OK;
}

// The two lists are filled by getShapeRepresentations and belong to this method, which deletes
// them on success and on failure alike; deleting a null pointer does nothing.
HRESULT RQ3CAACmdLifeCycleFactory::analyseForeignComponent(CATIProduct* product, bool& foreign) {
  CATListValCATUnicodeString *shapeNames = nullptr, *shapePaths = nullptr;
  const HRESULT rc =
      _tools.getShapeRepresentations(product, "CATProduct", _p_switch_manager, shapeNames, shapePaths);
  if (SUCCEEDED(rc)) {
    unsigned char isForeign = 0;
    _tools.preAnalysisForForeignFile(product, shapePaths, isForeign);
    foreign = isForeign != 0;
  }
  delete shapeNames;
  delete shapePaths;
  return rc;
}

bool RQ3CAACmdLifeCycleFactory::nameSelectedProduct(const EMHOperation& op, ProductScan& scan,
                                                    CATIProduct* product, bool component, bool foreign,
                                                    CATUnicodeString& name) {
  CATDocument* document = nullptr;
  _tools.getDocumentFileName(product, document, name);
  // With no document there is no file name to show, so the refusal names the product's instance
  // instead.
  if (name.IsNull()) {
    _tools.getPrdInstanceNameWithoutNewLines(product, name);
    refuse(name, kReasonNoDocument);
    return false;
  }
  // A component that is not a foreign file has no file of its own to check in or out; it is
  // counted as skipped and gets no reason.
  if (component && !foreign) {
    ++scan.skipped;
    return false;
  }
  // The master shape's path replaces the document name found above, so duplicates among foreign
  // components are recognised by their shape file.
  if (foreign && FAILED(_tools.getMasterShapeRepresentationPathName(product, name))) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getMasterShapeRepresentationPathName");
    return false;
  }
  // Locate gives a position from 1, or 0 when absent. The name is recorded before the remaining
  // tests, so a document selected three times and then refused still gives its two lines once.
  // Repeats are not added to skipped.
  if (scan.handled.Locate(name) > 0) return false;
  scan.handled.Append(name);
  return true;
}

bool RQ3CAACmdLifeCycleFactory::maySelectedProductBeDescribed(const EMHOperation& op, const Run& run,
                                                              ProductScan& scan, CATIProduct* product,
                                                              const CATUnicodeString& name,
                                                              CATUnicodeString& fileName, bool& dummy) {
  CATUnicodeString directory;
  if (FAILED(UTILFile::splitPathAndFileName(name, directory, fileName))) {
    op.fail(kErrCallFailed, "splitPathAndFileName");
    return false;
  }
  unsigned char flag = 0, ancestor = 0;
  // Two questions: the first looks at the file itself by name, the second at the product's
  // ancestors; either one is enough to refuse.
  scan.references.isAnExportAsReference(name, flag);
  scan.references.hasAnEAR(product, ancestor);
  if (flag || ancestor) {
    refuse(fileName, kReasonExportAsReference);
    return false;
  }
  flag = ancestor = 0;
  if (scan.ignoreNodes) {
    scan.ignoreNodes->isAnIgnoreNode(product, fileName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE, flag);
    scan.ignoreNodes->hasAnIgnoreNode(product, ancestor);
  }
  if (flag || ancestor) {
    refuse(fileName, kReasonIgnoreNode);
    return false;
  }
  // Being a dummy part is no obstacle to a check-out. The flag goes back to the caller, which then
  // describes the product without a document.
  dummy = scan.dummies && scan.dummies->isADummyPart(product, 1);
  if (dummy && !run.checkOut) {
    refuse(fileName, kReasonDummyPartCheckIn);
    return false;
  }
  CATUnicodeString description;
  if (FAILED(_tools.getInstanceDescription(product, description))) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getInstanceDescription");
  } else if (description.SearchSubString("SecondaryPart") == 0) {
    journal()->writeMsg("current element %s is a Secondary Part", name.CastToCharPtr());
    ++scan.skipped;
    return false;
  }
  return true;
}

void RQ3CAACmdLifeCycleFactory::describeSelectedElement(const EMHOperation& op, Run& run,
                                                        CATIProduct* product, const CATUnicodeString& name,
                                                        const CATUnicodeString& fileName, bool dummy,
                                                        bool foreign) {
  bool done = false;
  HRESULT element = S_OK;
  // Tested before foreign, so a dummy part takes this branch in either case. The null document
  // makes processElement pass over its tests for part documents; those on the product were made
  // during the scan.
  if (dummy) {
    element = processElement(nullptr, product, run.action, name, foreign, done);
    if (done) ++run.dummiesCheckedOut;
  } else if (foreign) {
    element = describeForeignComponent(op, run, product, fileName, done);
  } else {
    element = describeProductDocument(run, product, fileName, done);
  }
  // Only negative results are errors; the 1 of a refusal passes silently, and done keeps it out of
  // the count.
  if (FAILED(element)) op.fail(kErrCallFailed, "processElement");
  if (done) ++run.described;
}

HRESULT RQ3CAACmdLifeCycleFactory::describeForeignComponent(const EMHOperation& op, const Run& run,
                                                            CATIProduct* product,
                                                            const CATUnicodeString& fileName, bool& done) {
  CATUnicodeString shapeName, shapePath;
  // The default representation is the shape that gets described. Failures here are reported on the
  // spot and S_OK returned, so that describeSelectedElement does not report them a second time.
  if (!_p_switch_manager || FAILED(_p_switch_manager->getDefaultRepName(product, shapeName))) {
    op.fail(kErrCallFailed, "getDefaultRepName");
    return S_OK;
  }
  if (FAILED(_tools.getShapePathName(product, shapeName, shapePath))) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getShapePathName");
    return S_OK;
  }
  CATDocument* shape = documentInSessionOrDesignMode(product, shapePath);
  if (!shape) {
    op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getDocumentInSession");
    refuse(fileName, kReasonNoDocument);
    return S_OK;
  }
  // The product goes along with the shape's document, which tells processElement not to repeat the
  // ignore-node test already made by the scan.
  return processElement(shape, product, run.action, shapePath, true, done);
}

HRESULT RQ3CAACmdLifeCycleFactory::describeProductDocument(const Run& run, CATIProduct* product,
                                                           const CATUnicodeString& fileName, bool& done) {
  CATDocument* document = nullptr;
  _tools.getCATDocument(product, document);
  // A product shown in visualization mode has no document loaded. It is switched to default mode
  // and asked again; only a second null refuses it. The restoreAll call in applyAnswer deals with
  // the modes changed here.
  if (!document) {
    journal()->writeMsg(
        "returned CATDocument by RQ3CAAToolsCommon::getCATDocument is NULL. Problably due to visu "
        "mode");
    journal()->writeMsg("Switching in default mode");
    if (_p_switch_manager) _p_switch_manager->switchDefault(fileName, product, 1);
    _tools.getCATDocument(product, document);
  }
  if (!document) {
    refuse(fileName, kReasonNoDocument);
    return S_OK;
  }
  // The null product makes processElement, for a part, look for an ignore node from the root
  // product of the document.
  return processElement(document, nullptr, run.action, document->StorageName(), false, done);
}

void RQ3CAACmdLifeCycleFactory::describeActiveDocument(const EMHOperation& op, Run& run) {
  // Selected design tables can stand in for the active document. With a part active and only a
  // table selected, just the table is described; with the part selected as well, both are. Without
  // any table the active document is always taken.
  if (run.designTables.Size() != 0 &&
      !(isAnyOf(run.activeType, {kPart, kProcess, kAnalysis}) && _tools.isCatiaDocumentSelected()))
    return;
  bool done = false;
  if (FAILED(processElement(run.active, nullptr, run.action, run.activeName, false, done)))
    op.fail(kErrCallFailed, "processElement");
  if (done) ++run.described;
}

void RQ3CAACmdLifeCycleFactory::describeDesignTables(const EMHOperation& op, Run& run) {
  CATListValCATUnicodeString handled;
  for (int i = 1; i <= run.designTables.Size(); ++i) {
    // A table reached through several selected objects is described and counted once.
    if (handled.Locate(run.designTables[i]) > 0) continue;
    handled.Append(run.designTables[i]);
    bool done = false;
    if (FAILED(processDesignTable(run.designTables[i], run.action, done)))
      op.fail(kErrCallFailed, "processDesignTable");
    if (done) ++run.described;
  }
}

HRESULT RQ3CAACmdLifeCycleFactory::sendCheckCommand(EMHOperation& op, Run& run) {
  // The reasons are shown before the run is stopped or continued: as an error when nothing is left
  // to do, as information when, say, two elements were described and one refused.
  if (run.described == 0)
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListReasons, false);
  else
    RQ3CAAIHMMessageDialog::showDynamicInformationMessage(kListReasons, false);
  if (run.described == 0) {
    journal()->writeMsg("No object to process. Stop process.");
    return finishRun(op, run, E_FAIL);
  }

  journal()->writeMsg("Open desc file in write mode");
  journal()->writeMsg("create desc phase 1...");
  run.desc = _p_environment->getTempDirectory() + "desc.xml";
  {
    // The block destroys the writer before the companion is asked to work on the file.
    VekDMToXML writer(run.desc.CastToCharPtr());
    writer.execute(_p_session);
    if (!writer.isWritten()) {
      op.fail(kErrCallFailed, "VekDMToXML::execute");
      return finishRun(op, run, E_FAIL);
    }
  }
  journal()->writeMsg("creation phase 1...100%%");
  journal()->writeMsg("run checkCommand...");
  SOCKManager* client = companionClient();
  if (!client) {
    op.fail(kErrNullObject, "p_socket");
    return finishRun(op, run, E_FAIL);
  }
  // Its outcome is not returned here; applyAnswer asks for it through getResultStatus.
  client->checkCommand();
  return S_OK;
}

// Expects checkCommand to have been sent. The order inside is fixed: cancellation first, then the
// answer read into the session, then the masks and the script that depend on it.
HRESULT RQ3CAACmdLifeCycleFactory::applyAnswer(EMHOperation& op, Run& run) {
  // A cancelled run also gives up the model session, since what was described in it will not be
  // used.
  if (_tools.getResultStatus() == RESULT_STATUS_CANCELLED) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    releaseModelSession();
    return finishRun(op, run, E_FAIL);
  }
  HRESULT rc = S_OK;
  // The file is read back only when something will use it: the icons' masks or the loading of
  // dummy parts. Otherwise the session keeps what the run described.
  if (run.activeType == kProduct && (run.icons || run.dummiesCheckedOut > 0)) {
    if (UTILFile::existingFile(run.desc)) {
      VekXMLToDM reader(run.desc.CastToCharPtr());
      reader.execute(_p_session);
    }
    if (run.icons) _p_session->updateMasksForInstancesOfDocumentsToTreat(run.active);
    if (run.dummiesCheckedOut > 0) {
      // Must follow the reading above, because it chooses the products to load by the "Load_Flag"
      // found in the session.
      rc = startCheckOutSubProcess();
      if (FAILED(rc)) {
        op.fail(kErrCallFailed, "startCheckOutSubProcess");
        return finishRun(op, run, rc);
      }
      // The script may have started correctly and the process been stopped meanwhile; the run then
      // ends as failed although rc is not.
      if (PROCManager::getInstance()->get_stop_process()) return finishRun(op, run, E_FAIL);
    }
  }
  journal()->writeMsg("run checkCommand...100%%");
  // A failure here is reported but leaves the result of the run unchanged.
  if (!_p_switch_manager || FAILED(_p_switch_manager->restoreAll(0)))
    op.fail(kErrCallFailed, "RQ3CAAToolsSwitchMgt::restoreAll");
  return rc;
}

// The single way out of a run, for success and failure. The products in run.selected must not be
// used after it, as their references are given back here. It returns the rc it was given, which
// lets a step end the run and return in one statement.
HRESULT RQ3CAACmdLifeCycleFactory::finishRun(EMHOperation& op, Run& run, HRESULT rc) {
  for (int i = 1; i <= run.selected.Size(); ++i)
    if (run.selected[i]) run.selected[i]->Release();
  // The progress bar manager is touched only if one already exists.
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
  releaseProcess();
  return op.end(rc);
}

// The tests go from reference and ignore node to PDM and loading state, and the first that holds
// gives the only reason shown. Nothing is created in the session before all of them are passed, so
// a refused element leaves no trace in desc.xml from this call.
HRESULT RQ3CAACmdLifeCycleFactory::processElement(CATDocument* document, CATIProduct* product,
                                                  int checkAction, CATUnicodeString name, bool foreign,
                                                  bool& described) {
  EMHOperation op(_CteCLASS_NAME, "processElement");
  journal()->writeMsg("processing element %s", name.CastToCharPtr());
  described = false;
  if (!_p_session) return op.fail(kErrNullObject, "p_session", E_FAIL);
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(name, directory, fileName);
  // Keeps the refusal lines from having an empty name when the path cannot be split.
  if (fileName.IsNull()) fileName = name;

  // These tests concern part documents and serve callers that did not go through the product scan,
  // such as describeActiveDocument.
  if (document && _tools.returnDocumentType(document->StorageName()) == kPart) {
    RQ3CAAToolsExportAsReference references;
    unsigned char reference = 0;
    references.isAnExportAsReference(name, reference);
    if (reference) return op.end(refuse(fileName, kReasonExportAsReference));
    if (!product) {
      RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
      if (FAILED(_p_session->getIgnoreNodesManager(ignoreNodes)) || !ignoreNodes) {
        op.fail(kErrCallFailed, "getIgnoreNodesManager");
      } else {
        CATIProduct* root = nullptr;
        unsigned char ignore = 0;
        if (SUCCEEDED(_tools.getActiveCATIProduct(document, root)) && root) {
          ignoreNodes->isAnIgnoreNode(root, fileName, RQ3CAAToolsIgnoreNodes::_CteKIND_ACTIVE_DOCUMENT,
                                      ignore);
          // getActiveCATIProduct hands over a reference; it is given back before the refusal below
          // can leave the method.
          root->Release();
        }
        if (ignore) return op.end(refuse(fileName, kReasonIgnoreNode));
      }
    }
  }
  CATUnicodeString used;
  // An element the PDM does not know cannot be checked in or out.
  if (!_tools.isACorElement(document, name, used)) {
    journal()->writeMsg("%s is not a COR element", name.CastToCharPtr());
    return op.end(refuse(fileName, kReasonNotPdm));
  }
  journal()->writeMsg("%s is a COR element", name.CastToCharPtr());
  EnumLoadedFor loadedFor = LOADED_FOR_NONE;
  // Each purpose has a variant for CGR files that shares its reason: both life-cycle values give
  // 20322, both consultation values 20321, and plain CGR 20320. Any other value is no obstacle and
  // the element is described.
  if (_tools.isLoadedForLFCOrConsultOrAsCGR(name, document, loadedFor)) {
    if (loadedFor == LOADED_FOR_LFC || loadedFor == LOADED_FOR_LFC_CGR)
      return op.end(refuse(fileName, kReasonLifeCycle));
    if (loadedFor == LOADED_FOR_CONSULT || loadedFor == LOADED_FOR_CONSULT_CGR)
      return op.end(refuse(fileName, kReasonConsult));
    if (loadedFor == LOADED_FOR_CGR) return op.end(refuse(fileName, kReasonCgr));
  }

  RQ3CAAVekWorkSpace* ws = nullptr;
  CATListValCATUnicodeString none;
  if (FAILED(createElementWorkSpace(op, kErrCallFailed, document, product, name, foreign, 0, none, ws)))
    return op.end(E_FAIL);
  // Set only once the work space exists, so the count of the run matches the elements that carry a
  // "Check_Action".
  described = true;
  ws->addIntegerProperty("Check_Action", checkAction);
  ws->setActionStatus(kActionStatus);
  return op.end(S_OK);
}

HRESULT RQ3CAACmdLifeCycleFactory::processDesignTable(CATUnicodeString fileName, int checkAction,
                                                      bool& described) {
  EMHOperation op(_CteCLASS_NAME, "processDesignTable");
  described = false;
  if (!_p_session) return op.fail(kErrNullObject, "p_session", E_FAIL);
  RQ3CAAVekDocument* document = nullptr;
  RQ3CAACache* cache = nullptr;
  if (FAILED(findDesignTableDocument(op, kErrCallFailed, fileName, document, cache))) return op.end(E_FAIL);
  // A table that already has a document in the session keeps the action and status it has; only
  // its visibility is set below. Otherwise the cache tells whether the PDM knows the file: a new
  // one is refused, a known one gets a document with the action of this run.
  if (!document) {
    unsigned char isNew = 0;
    cache->isNew(fileName, isNew);
    CATUnicodeString directory, file;
    UTILFile::splitPathAndFileName(fileName, directory, file);
    if (isNew) return op.end(refuse(file, kReasonNotPdm));
    if (FAILED(createDesignTableDocument(op, kErrCallFailed, fileName, *cache, document)))
      return op.end(E_FAIL);
    document->addIntegerProperty("Check_Action", checkAction);
    document->setActionStatus(kActionStatus);
  }
  described = true;
  document->setDesignTableVisibility(1);
  return op.end(S_OK);
}

HRESULT RQ3CAACmdLifeCycleFactory::startCheckOutSubProcess() {
  EMHOperation op(_CteCLASS_NAME, "startCheckOutSubProcess");
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  if (!editor) return op.fail(kErrCallFailed, "CATFrmEditor::GetCurrentEditor", E_FAIL);
  CATCSO* cso = editor->GetCSO();
  if (!cso) return op.fail(kErrCallFailed, "CATCSO::GetCSO", E_FAIL);

  // What the script must not load: the design tables and the products whose
  // document the companion did not give "Load_Flag" 3.
  std::vector<CATPathElement*> paths, aside;
  // The selection is copied first and changed only after all tests, so the walk with NextElement
  // is not disturbed by removals.
  cso->InitElementList();
  for (CATBaseUnknown* element = cso->NextElement(); element; element = cso->NextElement())
    if (auto* path = dynamic_cast<CATPathElement*>(element)) paths.push_back(path);
  for (CATPathElement* path : paths) {
    // FindElement returns a counted reference, needed here only as a yes or no, hence the
    // immediate Release.
    if (CATBaseUnknown* table = path->FindElement(IID_CATIDesignTable)) {
      table->Release();
      aside.push_back(path);
      continue;
    }
    CATIProduct* product = nullptr;
    if (FAILED(_tools.getSelectedProduct(path, product)) || !product) {
      op.fail(kErrCallFailed, "getSelectedProduct");
      continue;
    }
    CATUnicodeString name;
    CATDocument* document = nullptr;
    HRESULT rc = S_OK;
    // The name is chosen as in nameSelectedProduct, master shape for a foreign component and
    // document file otherwise, so as to find the session document.
    if (_tools.isComponent(product) && _tools.isAForeignFile(product)) {
      if (FAILED(rc = _tools.getMasterShapeRepresentationPathName(product, name)))
        op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getMasterShapeRepresentationPathName");
    } else if (FAILED(rc = _tools.getDocumentFileName(product, document, name))) {
      op.fail(kErrCallFailed, "getDocumentFileName");
    }
    // Released before rc is tested, so the failing path gives the reference back too.
    product->Release();
    if (FAILED(rc)) continue;
    RQ3CAAVekDocument* modelDocument = nullptr;
    if (FAILED(_p_session->getSessionDocument(name, modelDocument)) || !modelDocument) {
      op.fail(kErrCallFailed, "getSessionDocument");
      continue;
    }
    if (modelDocument->getIntegerProperty("Load_Flag") != 3) {
      journal()->writeMsg("Remove from selection : %s", name.CastToCharPtr());
      aside.push_back(path);
    }
  }
  for (CATPathElement* path : aside) {
    // The selection may hold the last reference to the path; this one keeps it alive until it is
    // added again below.
    path->AddRef();
    cso->RemoveElement(path);
  }
  HRESULT rc = S_OK;
  // When everything was set aside there is nothing to load: the script is not started and the
  // result stays S_OK.
  if (cso->GetSize() > 0) {
    rc = startCATScriptSubProcess("CATScript_batch", "Mav2CheckOutSubProcess.CATScript", nullptr, 0);
    if (FAILED(rc)) op.fail(kErrCallFailed, "startCATScriptSubProcess");
  }
  journal()->writeMsg("Restore selection");
  // Done whether the script succeeded or not, so the user finds the selection again; each Release
  // answers the AddRef made before the removal.
  for (CATPathElement* path : aside) {
    cso->AddElement(path);
    path->Release();
  }
  return op.end(rc);
}
