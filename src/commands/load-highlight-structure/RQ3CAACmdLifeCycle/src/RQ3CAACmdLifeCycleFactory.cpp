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

const CATUnicodeString RQ3CAACmdLifeCycleFactory::_CteCLASS_NAME("RQ3CAACmdLifeCycleFactory::");

namespace {

// Document types (RQ3CAAToolsCommon::returnDocumentType).
const int kProduct = 1, kPart = 2, kProcess = 4, kAnalysis = 5;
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

HRESULT RQ3CAACmdLifeCycleFactory::refuse(const CATUnicodeString& name, int reason) {
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(1, kListReasons, _check_message,
                                                                  name.CastToCharPtr());
  RQ3CAAIHMMessageDialog::addDynamicLocalizedMessageWithDuplicate(0, kListReasons, reason);
  return 1;
}

HRESULT RQ3CAACmdLifeCycleFactory::startLifeCycleFactory() {
  EMHOperation op(_CteCLASS_NAME, "startLifeCycleFactory");
  PROCManager* process = PROCManager::getInstance();
  CATListPtrCATBaseUnknown selected;
  CATListValCATUnicodeString designTables;
  auto finish = [&](HRESULT rc) {
    for (int i = 1; i <= selected.Size(); ++i)
      if (selected[i]) selected[i]->Release();
    if (SOCKManagerForProgressBar::isInstantiated())
      SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
    releaseProcess();
    return op.end(rc);
  };

  process->setProcessLifeCycleFactory();
  HRESULT rc = initiateProcess();
  if (FAILED(rc)) {
    op.fail(kErrCallFailed, "initiateProcess");
    return finish(rc);
  }
  if (QVManager* web = QVManager::getInstance()) {
    unsigned char active = 0;
    if (SUCCEEDED(web->isActiveWindow(active)) && active) {
      RQ3CAAIHMMessageDialog::showError(0, kMsgCannotHandleOne);
      return finish(E_FAIL);
    }
  }
  const bool checkOut = process->isProcessCheckout();
  const int action = checkOut ? 0 : 1;
  _check_message = checkOut ? kMsgCheckOut : kMsgCheckIn;
  const bool icons = process->manageCATIAIcons();

  CATDocument* active = nullptr;
  if (FAILED(_tools.getActiveCATDocument(active, 1)) || !active || !_p_session) {
    op.fail(kErrCallFailed, "getActiveCATDocument");
    return finish(E_FAIL);
  }
  const CATUnicodeString activeName = active->StorageName();
  const int activeType = _tools.returnDocumentType(activeName);
  if (isAnyOf(activeType, {kProduct, kPart, kProcess, kAnalysis}) &&
      FAILED(rc = _tools.getSelectedProductsAndDesignTables(selected, designTables))) {
    op.fail(kErrCallFailed, "getSelectedProductsAndDesignTables");
    return finish(rc);
  }

  int described = 0, dummiesCheckedOut = 0;
  CATListValCATUnicodeString handledTables;
  if (activeType == kProduct) {
    if (selected.Size() == 0) {
      journal()->writeMsg(" No object is selected. Stop process.");
      RQ3CAAIHMMessageDialog::showError(0, kMsgNothingSelected);
      return finish(E_FAIL);
    }
    journal()->writeMsg("Number of selected objet(s) = %d", selected.Size());
    RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
    if (FAILED(_p_session->getIgnoreNodesManager(ignoreNodes)) || !ignoreNodes)
      op.fail(kErrCallFailed, "getIgnoreNodesManager");
    RQ3CAAToolsExportAsReference references;
    RQ3CAAToolsDummyPart* dummies = RQ3CAAToolsDummyPart::getInstance();
    CATListValCATUnicodeString handled;
    std::vector<bool> handledDescribed;
    int skipped = 0;
    for (int i = 1; i <= selected.Size(); ++i) {
      auto* product = dynamic_cast<CATIProduct*>(selected[i]);
      if (!product) {
        op.fail(kErrCallFailed, "pi_prod");
        continue;
      }
      const bool component = _tools.isComponent(product) != 0;
      bool foreign = false;
      if (component && _p_environment->manageForeignFilesOnSave()) {
        CATListValCATUnicodeString *shapeNames = nullptr, *shapePaths = nullptr;
        if (FAILED(rc = _tools.getShapeRepresentations(product, "CATProduct", _p_switch_manager, shapeNames,
                                                       shapePaths))) {
          delete shapeNames;
          delete shapePaths;
          op.fail(kErrCallFailed, "getShapeRepresentations");
          return finish(rc);
        }
        unsigned char isForeign = 0;
        _tools.preAnalysisForForeignFile(product, shapePaths, isForeign);
        foreign = isForeign != 0;
        delete shapeNames;
        delete shapePaths;
      }
      CATDocument* document = nullptr;
      CATUnicodeString name;
      _tools.getDocumentFileName(product, document, name);
      if (name.IsNull()) {
        _tools.getPrdInstanceNameWithoutNewLines(product, name);
        refuse(name, kReasonNoDocument);
        continue;
      }
      if (component && !foreign) {
        ++skipped;
        continue;
      }
      if (foreign && FAILED(_tools.getMasterShapeRepresentationPathName(product, name))) {
        op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getMasterShapeRepresentationPathName");
        continue;
      }
      // A document selected twice is described once and counted once.
      if (handled.Locate(name) > 0) continue;
      handled.Append(name);
      CATUnicodeString directory, fileName;
      if (FAILED(UTILFile::splitPathAndFileName(name, directory, fileName))) {
        op.fail(kErrCallFailed, "splitPathAndFileName");
        continue;
      }
      unsigned char flag = 0, ancestor = 0;
      references.isAnExportAsReference(name, flag);
      references.hasAnEAR(product, ancestor);
      if (flag || ancestor) {
        refuse(fileName, kReasonExportAsReference);
        continue;
      }
      flag = ancestor = 0;
      if (ignoreNodes) {
        ignoreNodes->isAnIgnoreNode(product, fileName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE, flag);
        ignoreNodes->hasAnIgnoreNode(product, ancestor);
      }
      if (flag || ancestor) {
        refuse(fileName, kReasonIgnoreNode);
        continue;
      }
      const bool dummy = dummies && dummies->isADummyPart(product, 1);
      if (dummy && !checkOut) {
        refuse(fileName, kReasonDummyPartCheckIn);
        continue;
      }
      CATUnicodeString description;
      if (FAILED(_tools.getInstanceDescription(product, description))) {
        op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getInstanceDescription");
      } else if (description.SearchSubString("SecondaryPart") == 0) {
        journal()->writeMsg("current element %s is a Secondary Part", name.CastToCharPtr());
        ++skipped;
        continue;
      }
      bool done = false;
      HRESULT element = S_OK;
      if (dummy) {
        element = processElement(nullptr, product, action, name, foreign, done);
        if (done) ++dummiesCheckedOut;
      } else if (foreign) {
        CATUnicodeString shapeName, shapePath;
        if (!_p_switch_manager || FAILED(_p_switch_manager->getDefaultRepName(product, shapeName))) {
          op.fail(kErrCallFailed, "getDefaultRepName");
          continue;
        }
        if (FAILED(_tools.getShapePathName(product, shapeName, shapePath))) {
          op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getShapePathName");
          continue;
        }
        CATDocument* shape = documentInSessionOrDesignMode(product, shapePath);
        if (!shape) {
          op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getDocumentInSession");
          refuse(fileName, kReasonNoDocument);
          continue;
        }
        element = processElement(shape, product, action, shapePath, foreign, done);
      } else {
        _tools.getCATDocument(product, document);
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
          continue;
        }
        element = processElement(document, nullptr, action, document->StorageName(), foreign, done);
      }
      if (FAILED(element)) op.fail(kErrCallFailed, "processElement");
      if (done) ++described;
    }
    if (skipped == selected.Size()) {
      RQ3CAAIHMMessageDialog::showError(0, selected.Size() == 1 ? kMsgCannotHandleOne : kMsgCannotHandleAny);
      return finish(E_FAIL);
    }
  } else if (designTables.Size() == 0 ||
             (isAnyOf(activeType, {kPart, kProcess, kAnalysis}) && _tools.isCatiaDocumentSelected())) {
    bool done = false;
    if (FAILED(processElement(active, nullptr, action, activeName, false, done)))
      op.fail(kErrCallFailed, "processElement");
    if (done) ++described;
  }
  for (int i = 1; i <= designTables.Size(); ++i) {
    if (handledTables.Locate(designTables[i]) > 0) continue;
    handledTables.Append(designTables[i]);
    bool done = false;
    if (FAILED(processDesignTable(designTables[i], action, done)))
      op.fail(kErrCallFailed, "processDesignTable");
    if (done) ++described;
  }

  if (described == 0)
    RQ3CAAIHMMessageDialog::showDynamicErrorMessage(kListReasons, false);
  else
    RQ3CAAIHMMessageDialog::showDynamicInformationMessage(kListReasons, false);
  if (described == 0) {
    journal()->writeMsg("No object to process. Stop process.");
    return finish(E_FAIL);
  }

  journal()->writeMsg("Open desc file in write mode");
  journal()->writeMsg("create desc phase 1...");
  const CATUnicodeString desc = _p_environment->getTempDirectory() + "desc.xml";
  {
    VekDMToXML writer(desc.CastToCharPtr());
    writer.execute(_p_session);
    if (!writer.isWritten()) {
      op.fail(kErrCallFailed, "VekDMToXML::execute");
      return finish(E_FAIL);
    }
  }
  journal()->writeMsg("creation phase 1...100%%");
  journal()->writeMsg("run checkCommand...");
  SOCKManager* client = companionClient();
  if (!client) {
    op.fail(kErrNullObject, "p_socket");
    return finish(E_FAIL);
  }
  client->checkCommand();

  if (_tools.getResultStatus() == RESULT_STATUS_CANCELLED) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    releaseModelSession();
    return finish(E_FAIL);
  }
  rc = S_OK;
  if (activeType == kProduct && (icons || dummiesCheckedOut > 0)) {
    if (UTILFile::existingFile(desc)) {
      VekXMLToDM reader(desc.CastToCharPtr());
      reader.execute(_p_session);
    }
    if (icons) _p_session->updateMasksForInstancesOfDocumentsToTreat(active);
    if (dummiesCheckedOut > 0) {
      rc = startCheckOutSubProcess();
      if (FAILED(rc)) {
        op.fail(kErrCallFailed, "startCheckOutSubProcess");
        return finish(rc);
      }
      if (process->get_stop_process()) return finish(E_FAIL);
    }
  }
  journal()->writeMsg("run checkCommand...100%%");
  if (!_p_switch_manager || FAILED(_p_switch_manager->restoreAll(0)))
    op.fail(kErrCallFailed, "RQ3CAAToolsSwitchMgt::restoreAll");
  return finish(rc);
}

HRESULT RQ3CAACmdLifeCycleFactory::processElement(CATDocument* document, CATIProduct* product,
                                                  int checkAction, CATUnicodeString name, bool foreign,
                                                  bool& described) {
  EMHOperation op(_CteCLASS_NAME, "processElement");
  journal()->writeMsg("processing element %s", name.CastToCharPtr());
  described = false;
  if (!_p_session) return op.fail(kErrNullObject, "p_session", E_FAIL);
  CATUnicodeString directory, fileName;
  UTILFile::splitPathAndFileName(name, directory, fileName);
  if (fileName.IsNull()) fileName = name;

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
          root->Release();
        }
        if (ignore) return op.end(refuse(fileName, kReasonIgnoreNode));
      }
    }
  }
  CATUnicodeString used;
  if (!_tools.isACorElement(document, name, used)) {
    journal()->writeMsg("%s is not a COR element", name.CastToCharPtr());
    return op.end(refuse(fileName, kReasonNotPdm));
  }
  journal()->writeMsg("%s is a COR element", name.CastToCharPtr());
  EnumLoadedFor loadedFor = LOADED_FOR_NONE;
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
  _p_session->getSessionDocument(fileName, document);
  if (!document) {
    RQ3CAACache* cache = nullptr;
    if (FAILED(_p_session->get_CacheManager(cache)) || !cache)
      return op.fail(kErrCallFailed, "get_CacheManager", E_FAIL);
    cache->addDocument(fileName, nullptr);
    unsigned char isNew = 0;
    cache->isNew(fileName, isNew);
    CATUnicodeString directory, file;
    UTILFile::splitPathAndFileName(fileName, directory, file);
    if (isNew) return op.end(refuse(file, kReasonNotPdm));
    CATListValCATUnicodeString attributes;
    if (FAILED(cache->getAttributeList(fileName, attributes)))
      return op.fail(kErrCallFailed, "getAttributeList", E_FAIL);
    if (FAILED(createDesignTableDocument(op, kErrCallFailed, fileName, attributes, document)))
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
  cso->InitElementList();
  for (CATBaseUnknown* element = cso->NextElement(); element; element = cso->NextElement())
    if (auto* path = dynamic_cast<CATPathElement*>(element)) paths.push_back(path);
  for (CATPathElement* path : paths) {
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
    if (_tools.isComponent(product) && _tools.isAForeignFile(product)) {
      if (FAILED(rc = _tools.getMasterShapeRepresentationPathName(product, name)))
        op.fail(kErrCallFailed, "RQ3CAAToolsCommon::getMasterShapeRepresentationPathName");
    } else if (FAILED(rc = _tools.getDocumentFileName(product, document, name))) {
      op.fail(kErrCallFailed, "getDocumentFileName");
    }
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
    path->AddRef();
    cso->RemoveElement(path);
  }
  HRESULT rc = S_OK;
  if (cso->GetSize() > 0) {
    rc = startCATScriptSubProcess("CATScript_batch", "Mav2CheckOutSubProcess.CATScript", nullptr, 0);
    if (FAILED(rc)) op.fail(kErrCallFailed, "startCATScriptSubProcess");
  }
  journal()->writeMsg("Restore selection");
  for (CATPathElement* path : aside) {
    cso->AddElement(path);
    path->Release();
  }
  return op.end(rc);
}
