/*
 * Answers questions about the host's running application and activates product instances in its
 * user interface. The release and batch-mode queries share applicationObject(), which reaches the
 * automation application through the frame and hands back a counted pointer that they release
 * after use. When there is no frame the helper yields null, which ends as a failure for the
 * release and as false for batch mode.
 */
#include "APIApplicationFrame.h"

#include "CATApplicationFrame.h"
#include "CATFrmEditor.h"
#include "CATGetCATIALevelInfo.h"
#include "CATIAApplication.h"
#include "CATIProduct.h"
#include "CATIUIActivate.h"
#include "CATPathElement.h"

namespace {

CATIAApplication* applicationObject() {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  if (!frame) return nullptr;
  CATIAApplication* application = nullptr;
  if (FAILED(frame->QueryInterface(IID_CATIAApplication, reinterpret_cast<void**>(&application))))
    return nullptr;
  return application;
}

}  // namespace

APIApplicationFrame::APIApplicationFrame() {}

APIApplicationFrame::~APIApplicationFrame() {}

HRESULT APIApplicationFrame::activateInstance(CATDocument* document, CATIProduct* instance) {
  if (!instance) return E_INVALIDARG;
  CATIUIActivate* activation = nullptr;
  HRESULT hr = instance->QueryInterface(IID_CATIUIActivate, reinterpret_cast<void**>(&activation));
  if (FAILED(hr) || !activation) return FAILED(hr) ? hr : E_FAIL;
  auto* path = new CATPathElement(instance);
  // Climbs from the instance to the root: for Bolt.1 in Sub.1 in Top, the path gets Bolt.1, then
  // Sub.1, then Top.
  for (CATIProduct_var father = instance->GetFatherProduct(); father; father = father->GetFatherProduct())
    path->AddFatherElement(father);
  activation->UIActivate(document, path);
  path->Release();
  activation->Release();
  return hr;
}

HRESULT APIApplicationFrame::getHSO(CATHSO*& hso) {
  hso = nullptr;
  CATFrmEditor* editor = CATFrmEditor::GetCurrentEditor();
  if (!editor) return E_FAIL;
  hso = editor->GetHSO();
  return hso ? S_OK : E_FAIL;
}

HRESULT APIApplicationFrame::getCATIARelease(CATUnicodeString& release) {
  release = CATUnicodeString();
  CATUnicodeString text;
  CATIALevelInfo level;
  // The level information comes first; the application object is asked only when that call fails.
  if (SUCCEEDED(CATGetCATIALevelInfo(&level))) {
    text.BuildFromNum(level.release);
  } else if (CATIAApplication* application = applicationObject()) {
    SystemConfiguration* configuration = nullptr;
    if (SUCCEEDED(application->get_SystemConfiguration(configuration)) && configuration) {
      CATLONG number = 0;
      if (SUCCEEDED(configuration->get_Release(number))) text.BuildFromNum(static_cast<int>(number));
      configuration->Release();
    }
    application->Release();
  }
  if (text.IsNull()) return E_FAIL;
  release = text;
  return S_OK;
}

bool APIApplicationFrame::isInBatchMode() {
  CATIAApplication* application = applicationObject();
  if (!application) return false;
  // Starts as visible, and a failed call also answers false, so batch mode needs an explicit
  // VARIANT_FALSE from the host.
  CAT_VARIANT_BOOL visible = VARIANT_TRUE;
  HRESULT hr = application->get_Visible(visible);
  application->Release();
  return SUCCEEDED(hr) && visible == VARIANT_FALSE;
}
