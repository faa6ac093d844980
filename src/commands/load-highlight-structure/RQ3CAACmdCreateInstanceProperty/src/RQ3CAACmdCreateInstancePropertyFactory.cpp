// The instance-property dialog's worker: the process of its start and the
// instances of the selection.
#include "RQ3CAACmdCreateInstancePropertyFactory.h"

#include "CATCSO.h"
#include "CATDocument.h"
#include "CATIProduct.h"
#include "CATPathElement.h"
#include "InstancePropertyOperation.h"
#include "PROCManager.h"
#include "QVManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "SOCKManagerForProgressBar.h"

using namespace rq3instprop;

// Turns the user's selection into the list of product instances the dialog will write to. The
// start sets the process from the command identifier, refuses to go on while the web client's
// window is active, initiates the process and only then looks for the document and reads the
// selection. The list owns one reference for each entry; clearInstances gives them back, both
// before a new collection and when the worker is destroyed.
const CATUnicodeString RQ3CAACmdCreateInstancePropertyFactory::_CteCLASS_NAME(
    "RQ3CAACmdCreateInstancePropertyFactory::");

RQ3CAACmdCreateInstancePropertyFactory::RQ3CAACmdCreateInstancePropertyFactory() = default;

RQ3CAACmdCreateInstancePropertyFactory::~RQ3CAACmdCreateInstancePropertyFactory() { clearInstances(); }

void RQ3CAACmdCreateInstancePropertyFactory::clearInstances() {
  for (CATIProduct* instance : _instances)
    if (instance) instance->Release();
  _instances.clear();
}

HRESULT RQ3CAACmdCreateInstancePropertyFactory::startCreateInstancePropertyProcess(int commandId) {
  EMHOperation op(_CteCLASS_NAME, "startCreateInstancePropertyProcess");
  HRESULT rc = E_FAIL;
  unsigned char webClientActive = 0;
  QVManager* web = QVManager::getInstance();
  // The result stays E_FAIL unless the last branch is reached and collectInstances succeeds, so
  // each refusal needs only its report, not a result of its own.
  if (PROCManager::getInstance()->setProcessFromCommand(commandId) < 0) {
    op.fail(kErrCallFailed, "PROCManager::setProcessFromCommand");
  } else if (web && FAILED(web->isActiveWindow(webClientActive))) {
    op.fail(kErrCallFailed, "isActiveWindow");
  } else if (webClientActive) {
    RQ3CAAIHMMessageDialog::showError(0, kMsgWebClientActive);
  } else if (FAILED(initiateProcess())) {
    op.fail(kErrCallFailed, "initiateProcess");
  } else {
    CATDocument* document = nullptr;
    _tools.getActiveCATDocument(document, 1);
    if (document) rc = collectInstances();
  }
  // Reached after failures as well as after success, so the progress bar is enabled again
  // whichever branch was taken.
  if (SOCKManagerForProgressBar::isInstantiated())
    SOCKManagerForProgressBar::getInstance()->setProgressBarEnable(true);
  releaseModelSession();
  return op.end(rc);
}

HRESULT RQ3CAACmdCreateInstancePropertyFactory::collectInstances() {
  EMHOperation op(_CteCLASS_NAME, "collectInstances", EMHOperation::kUntraced);
  clearInstances();
  CATCSO* cso = nullptr;
  // A missing selection object counts as an empty one: both give zero paths and message 20118.
  _tools.getCSO(cso);
  const int paths = cso ? cso->GetSize() : 0;
  if (paths == 0) {
    RQ3CAAIHMMessageDialog::showError(0, kMsgNoSelection);
    return E_FAIL;
  }
  for (int i = 0; i < paths; ++i) {
    CATPathElement* path = (*cso)[i];
    // A path without elements gives null here and is skipped below, as is a last object that is no
    // product; neither stops the run.
    CATBaseUnknown* last = path && path->GetSize() > 0 ? (*path)[path->GetSize() - 1] : nullptr;
    CATIProduct* product = nullptr;
    if (!last || FAILED(last->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product))) ||
        !product)
      continue;
    CATIProduct* instance = nullptr;
    _tools.getInstanceOfInRelativeContext(product, instance);
    // The reference from QueryInterface ends here; the instance is a separate reference, kept in
    // the list or released below.
    product->Release();
    if (!instance) continue;
    bool known = false;
    // Compared with IsEqual because two interface pointers can differ and still mean the same
    // object. Two paths that end in the same instance leave one entry, and the second reference is
    // released.
    for (CATIProduct* kept : _instances) known = known || kept->IsEqual(instance);
    if (known)
      instance->Release();
    else
      _instances.push_back(instance);
  }
  if (_instances.empty()) {
    RQ3CAAIHMMessageDialog::showError(0, kMsgNoInstance);
    return E_FAIL;
  }
  return S_OK;
}
