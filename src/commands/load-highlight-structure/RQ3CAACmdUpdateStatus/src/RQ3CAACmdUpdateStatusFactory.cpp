// The update-status worker: the process, the selection and the documents
// known to the PDM.
#include "RQ3CAACmdUpdateStatusFactory.h"

#include <string>

#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATListOfPointers.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "QVManager.h"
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
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "UTILFile.h"
#include "UpdateStatusOperation.h"
#include "VekDMToXML.h"
#include "VekXMLToDM.h"

using namespace rq3status;

// Runs one update-status pass over the active product and puts the returned status masks on its
// assembly. startUpdateStatusProcess checks the state of the host, then either lets cleanSelection
// reduce the selection to file names or, with nothing selected, has updateDocuments collect
// documents through sideFileDocuments. Both routes keep only files whose side file exists.
// updateDocuments writes those documents to an XML description, sends the update command and reads
// the same description back. The steps share the session, environment, socket and switch manager
// members, so initiateProcess is called before any of them and releaseModelSession after the last.
const CATUnicodeString RQ3CAACmdUpdateStatusFactory::_CteCLASS_NAME("RQ3CAACmdUpdateStatusFactory::");

namespace {

const char kDescription[] = "desc.xml";

// Either slash counts, so "sub/Bolt.CATPart" is taken as a path, while a bare "Bolt.CATPart" gives
// false and is completed with the files directory by the callers.
bool hasSeparator(const CATUnicodeString& path) {
  const std::string text = path.CastToCharPtr();
  return text.find_first_of("\\/") != std::string::npos;
}

// The list counts from 1 and holds one reference per non-null entry. Emptying it last keeps a
// second call from releasing the same products again.
void releaseAll(CATListPtrCATBaseUnknown& products) {
  for (int i = 1; i <= products.Size(); ++i)
    if (products[i]) products[i]->Release();
  products.RemoveAll();
}

}  // namespace

RQ3CAACmdUpdateStatusFactory::RQ3CAACmdUpdateStatusFactory() { initClassVariables(); }

RQ3CAACmdUpdateStatusFactory::~RQ3CAACmdUpdateStatusFactory() = default;

// The suffix is added to the whole name and does not replace the extension: "Bolt.CATPart" becomes
// the files directory followed by "Bolt.CATPart.dat". The directory is joined as it is, so it has
// to end with its own separator. A name that already has a separator, or manual input mode, gets
// no directory.
CATUnicodeString RQ3CAACmdUpdateStatusFactory::sideFileOf(const CATUnicodeString& file) {
  CATUnicodeString path = file;
  if (!hasSeparator(path) && _p_environment && !_p_environment->get_catia_pn_manual_input())
    path = _p_environment->getFilesDirectory() + path;
  return path + ".dat";
}

// Refusals and failures set rc instead of returning, so that every path reaches the clean-up at
// the end of the method.
HRESULT RQ3CAACmdUpdateStatusFactory::startUpdateStatusProcess(int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startUpdateStatusProcess");
  HRESULT rc = 0;
  unsigned char webClientActive = 0;
  // A failed window check is recorded and then counts as "not active", so it does not stop the
  // command.
  if (QVManager* web = QVManager::getInstance())
    if (FAILED(web->isActiveWindow(webClientActive))) {
      op.fail(kErrCallFailed, "isActiveWindow");
      webClientActive = 0;
    }
  CATListPtrCATBaseUnknown selected;
  if (webClientActive) {
    RQ3CAAIHMMessageDialog::showError(0, kMsgWrongSelection);
    rc = E_FAIL;
  } else if (PROCManager::getInstance()->setProcessFromCommand(commandId) < 0) {
    op.fail(kErrCallFailed, "PROCManager::setProcessFromCommand");
    rc = E_FAIL;
  } else {
    if (FAILED(initiateProcess())) op.fail(kErrCallFailed, "initiateProcess");
    CATDocument* active = nullptr;
    _tools.getActiveCATDocument(active, 1);
    if (!active) {
      op.fail(kErrCallFailed, "getActiveCATDocument");
      rc = E_FAIL;
    } else if (!UTILFile::isACATProduct(active->StorageName())) {
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNoProduct, kMsgNoProductTitle);
      RQ3CAAIHMMessageDialog::addDynamicLocalizedMessage(0, kListNoProduct, kMsgNoProduct);
      RQ3CAAIHMMessageDialog::showDynamicInformationMessage(kListNoProduct, false);
      rc = E_FAIL;
    } else {
      _tools.getSelectedProducts(selected);
      CATListValCATUnicodeString files;
      bool full = false, go = true;
      if (selected.Size() == 0) {
        // Only kAnswerNo ends the command here. With any other answer full becomes true and files
        // stays empty, because updateDocuments then finds the documents itself.
        if (RQ3CAAIHMMessageDialog::showQuestion(0, kMsgNothingSelected) == kAnswerNo) {
          rc = E_FAIL;
          go = false;
        } else {
          journal()->writeMsg("Set full analysis");
          full = true;
        }
      } else if (FAILED(rc = cleanSelection(selected, files))) {
        RQ3CAAIHMMessageDialog::showInformation(0, kMsgWrongSelection);
        go = false;
      } else if (files.Size() == 0) {
        // Success without files means that every selected product was a dummy part. The command
        // then ends without the wrong-selection message and without sending anything.
        go = false;
      }
      if (go) rc = updateDocuments(active, full, files);
    }
  }
  // When an earlier check refused the command the list is still empty and this does nothing.
  releaseAll(selected);
  releaseModelSession();
  PROCManager::getInstance()->releaseProcess();
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
  op.end(rc);
  journal()->close();
  return rc;
}

HRESULT RQ3CAACmdUpdateStatusFactory::updateDocuments(CATDocument* active, bool full,
                                                      const CATListValCATUnicodeString& files) {
  // Errors met here are recorded under the caller's name, startUpdateStatusProcess.
  EMHOperation op(_CteCLASS_NAME, "startUpdateStatusProcess", EMHOperation::kUntraced);
  CATIProduct* root = nullptr;
  _tools.getActiveCATIProduct(active, root);
  if (!root) return op.fail(kErrNullObject, "pi_active_prod", E_FAIL);
  RQ3CAAVekWorkSpace* ws = nullptr;
  // A missing session gives -1, which leads to the same exit as a work space that could not be
  // built.
  const long built = _p_session ? _p_session->createAssemblyWorkSpace(root, ws, 0, 0) : -1;
  // Released before the result is tested, so that the failing return below does not keep the
  // reference.
  root->Release();
  if (built < 0 || !ws) return op.fail(kErrNullObject, "p_active_wsp", E_FAIL);
  ws->setCurrentWorkspace(1);
  TYPVectorPRQ3CAAVekDocument documents;
  if (full) {
    sideFileDocuments(ws, documents);
    if (documents.size() == 0) {
      RQ3CAAIHMMessageDialog::showInformation(0, kMsgNoSideFile);
      return E_FAIL;
    }
  } else {
    // Names for which the session yields no document are left out of the description.
    for (int i = 1; i <= files.Size(); ++i) {
      RQ3CAAVekDocument* document = nullptr;
      _p_session->getSessionDocument(files[i], document);
      if (document) documents.push_back(document);
    }
  }
  const CATUnicodeString description = _p_environment->getTempDirectory() + kDescription;
  journal()->writeMsg("create desc phase 1...");
  {
    // The inner block destroys the writer before the update command goes out, because the same
    // file is then rewritten with the answer.
    VekDMToXML writer(description.CastToCharPtr());
    writer.execute(_p_session, &documents);
  }
  journal()->writeMsg("%s", "create desc phase 1...100%");
  journal()->writeMsg("run updateStatusCommand...");
  if (_p_socket) _p_socket->updateStatusCommand();
  // A stopped run returns before the description is read back, so no mask of a cancelled answer
  // reaches the model.
  if (_tools.getResultStatus() == 1) {
    RQ3CAAIHMMessageDialog::showInformation(0, kMsgStopped);
    return E_FAIL;
  }
  journal()->writeMsg("%s", "run updateStatusCommand...100%");
  {
    VekXMLToDM reader(description.CastToCharPtr());
    reader.execute(_p_session);
  }
  // The masks can be applied only after the reader has brought the answer into the session.
  ws->applyMasksForAllAssembly();
  // This result becomes the result of the whole pass; without a switch manager it is 0, which is
  // success.
  const HRESULT rc = _p_switch_manager ? _p_switch_manager->restoreAll(0) : 0;
  if (FAILED(rc)) op.fail(kErrCallFailed, "restoreAll");
  return rc;
}

// The list received from the work space is deleted here on both exits. Only the list goes: the
// document pointers copied into documents are still used by the caller.
void RQ3CAACmdUpdateStatusFactory::sideFileDocuments(RQ3CAAVekWorkSpace* ws,
                                                     TYPVectorPRQ3CAAVekDocument& documents) {
  TYPVectorPRQ3CAAVekDocument* all = nullptr;
  ws->getAllWorkSpaceDocuments(all);
  if (!all || all->size() == 0) {
    journal()->writeMsg("No RQ3CAAVekDocument found on workspace");
    delete all;
    return;
  }
  journal()->writeMsg("p_list_doc_tmp.size() = %d", all->size());
  for (int i = 0; i < all->size(); ++i) {
    RQ3CAAVekDocument* document = (*all)[i];
    CATUnicodeString name;
    if (!document || FAILED(document->getFullPathName(name))) continue;
    journal()->writeMsg("doc_tmp_name=[%s]", name.CastToCharPtr());
    // Other file types pass only as foreign files; a drawing that is not one is skipped before its
    // side file is looked for.
    if (!UTILFile::isACATPart(name) && !UTILFile::isACATProduct(name) && !document->isAForeignFile())
      continue;
    const CATUnicodeString side = sideFileOf(name);
    if (!UTILFile::existingFile(side)) continue;
    journal()->writeMsg("dat_file_name=[%s]", side.CastToCharPtr());
    documents.push_back(document);
  }
  delete all;
}

// Fills files with the distinct paths that can be updated. A product that fails a test is skipped
// and the next one is tried, but an ignored node or an export-as-reference ends the loop at once
// through the two flags in its condition.
HRESULT RQ3CAACmdUpdateStatusFactory::cleanSelection(CATListPtrCATBaseUnknown& selected,
                                                     CATListValCATUnicodeString& files) {
  EMHOperation op(_CteCLASS_NAME, "cleanSelection");
  RQ3CAAToolsIgnoreNodes* ignoreNodes = nullptr;
  if (_p_session) _p_session->getIgnoreNodesManager(ignoreNodes);
  if (!ignoreNodes) op.fail(kErrCallFailed, " getIgnoreNodesManager");
  RQ3CAAToolsExportAsReference references;
  int dummies = 0;
  bool ignoreMet = false, referenceMet = false;
  for (int i = 1; i <= selected.Size() && !ignoreMet && !referenceMet; ++i) {
    auto* product = dynamic_cast<CATIProduct*>(selected[i]);
    if (!product) {
      op.fail(kErrNullObject, "pi_prod");
      continue;
    }
    if (RQ3CAAToolsDummyPart::getInstance()->isADummyPart(product, 1)) {
      // Counted apart from the other skipped products, because a selection made up only of dummy
      // parts is not an error at the end.
      ++dummies;
      continue;
    }
    CATDocument* document = nullptr;
    CATUnicodeString fileName;
    if (FAILED(_tools.getDocumentFileName(product, document, fileName))) {
      op.fail(kErrCallFailed, "getDocumentFileName");
      continue;
    }
    const bool part = UTILFile::isACATPart(fileName), assembly = UTILFile::isACATProduct(fileName);
    if (ignoreNodes) {
      unsigned char ignored = 0;
      if (ignoreNodes->isAnIgnoreNode(product, fileName, RQ3CAAToolsIgnoreNodes::_CteKIND_INSTANCE, ignored) <
          0) {
        journal()->writeMsg(" isAnIgnoreNode is failed. goto NEXT_PRODUCT.");
        continue;
      }
      // Asked only when the product itself is not ignored; either answer sets the same flag.
      if (!ignored) ignoreNodes->hasAnIgnoreNode(product, ignored);
      if (ignored) {
        ignoreMet = true;
        continue;
      }
    }
    unsigned char reference = 0;
    if (references.isAnExportAsReference(fileName, reference) < 0) {
      op.fail(kErrCallFailed, " isAnExportAsReference");
      continue;
    }
    if (!reference) references.hasAnEAR(product, reference);
    if (reference) {
      referenceMet = true;
      continue;
    }
    CATIProduct* parent = nullptr;
    bool component = false;
    // A product without a parent, such as the root, keeps component false and so is never dropped
    // as a component below.
    if (SUCCEEDED(_tools.getParent(product, parent)) && parent) {
      CATDocument* own = nullptr;
      component = _tools.isAComponent(product, parent, own) != 0;
      parent->Release();
    }
    const bool foreign = component && _tools.isAForeignFile(product);
    // An assembly that is a component is dropped unless it is also a foreign file.
    if (assembly && component && !foreign) continue;
    if (!part && !assembly) {
      journal()->writeMsg("This element is not a CATProduct, CATPart or ForeignFile");
      continue;
    }
    // A part can come without its document. Its default switch is then requested and the document
    // asked for a second time; if there is still none, the part is skipped.
    if (part && !document) {
      if (_p_switch_manager) _p_switch_manager->switchDefault(fileName, product, 0);
      _tools.getDocumentFileName(product, document, fileName);
      if (!document) continue;
    }
    CATUnicodeString file = document ? document->StorageName() : fileName;
    if (foreign) {
      // Both lists belong to this block and are deleted whether or not the call succeeded. The
      // first path, at index 1, replaces the file name of the foreign component.
      CATListValCATUnicodeString* names = nullptr;
      CATListValCATUnicodeString* paths = nullptr;
      if (SUCCEEDED(_tools.getShapeRepresentations(product, "CATProduct", _p_switch_manager, names, paths)) &&
          paths && paths->Size() > 0)
        file = (*paths)[1];
      delete names;
      delete paths;
    }
    if (!hasSeparator(file) && !_p_environment->get_catia_pn_manual_input())
      file = _p_environment->getFilesDirectory() + file;
    if (!UTILFile::existingFile(sideFileOf(file))) continue;
    if (part || (assembly && !component)) {
      CATUnicodeString description;
      if (FAILED(_tools.getInstanceDescription(product, description))) {
        op.fail(kErrCallFailed, "getInstanceDescription");
        continue;
      }
      // rfind with position 0 tests the start only: "SecondaryPart-2" is skipped, "My
      // SecondaryPart" is kept.
      if (std::string(description.CastToCharPtr()).rfind("SecondaryPart", 0) == 0) continue;
    }
    // Locate gives 0 for an absent name, so two instances of one part add a single file.
    if (files.Locate(file) == 0) files.Append(file);
  }
  // Two selected products, one a dummy and one without a side file, give no files and 1 against 2,
  // hence E_FAIL. An ignored node is not counted as a dummy, so meeting one fails even when files
  // were already found. Meeting a reference keeps the files found before it.
  if (files.Size() == 0 || ignoreMet) return op.end(dummies == selected.Size() ? S_OK : E_FAIL);
  return op.end(S_OK);
}
