/*
 * Gives the host the name of a product's or component's icon and, in the same call, puts that icon
 * and the mask's overlay on the product's tree nodes. Both requests go through paint, which starts
 * at the mask feature, gets the overlay path from its MSKIFeatExtAccess, goes to the product it
 * extends, climbs to the root product and looks for the window of the root's document. The tree
 * controller of that window then gives the nodes to change.
 */
#include "MSKEProductIcon.h"

#include "CATDocument.h"
#include "CATFrmEditor.h"
#include "CATFrmLayout.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATIGraphNode.h"
#include "CATILinkableObject.h"
#include "CATIOsmExtension.h"
#include "CATIProduct.h"
#include "CATISpecObject.h"
#include "CATListValCATBaseUnknown_var.h"
#include "CATNavigBox.h"
#include "CATNavigController.h"
#include "MSKIFeatExtAccess.h"
#include "WinError.h"

CATImplementClass(MSKEProductIcon, DataExtension, CATBaseUnknown, MSKExtensionLT);

const char* const MSKEProductIcon::_CtePRODUCT_ICON = "I_Mav2PRDProduct";
const char* const MSKEProductIcon::_CteCOMPONENT_ICON = "I_Mav2PRDComponent";

namespace {

// The host's placement of the overlay image.
const int kOverlayPosition = 23;
const int kOverlayMode = 1;
const int kOverlayRefresh = 1;

// The tree controller of the first window showing the document of that
// storage name (exact comparison); E_FAIL when that window shows no tree.
HRESULT controllerOf(const CATUnicodeString& storageName, CATNavigController*& controller) {
  controller = nullptr;
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (!layout) return E_FAIL;
  CATListPtrCATFrmWindow windows = layout->GetWindowList();
  // The host's lists count from 1.
  for (int i = 1; i <= windows.Size(); ++i) {
    CATFrmEditor* editor = windows[i] ? windows[i]->GetEditor() : nullptr;
    CATDocument* document = editor ? editor->GetDocument() : nullptr;
    if (!document || document->StorageName() != storageName) continue;
    // The first window with the document decides, and the search does not go on to a later one.
    // The cast below relies on this check.
    if (!windows[i]->IsAKindOf("CATFrmNavigGraphicWindow")) return E_FAIL;
    CATNavigBox* box = static_cast<CATFrmNavigGraphicWindow*>(windows[i])->GetNavigBox();
    controller = box ? box->GetController() : nullptr;
    return controller ? S_OK : E_FAIL;
  }
  return E_FAIL;
}

}  // namespace

MSKEProductIcon::MSKEProductIcon() {}

MSKEProductIcon::~MSKEProductIcon() {}

HRESULT MSKEProductIcon::paint(CATUnicodeString& name, const char* icon, const IID& baseInterface) {
  // A failure to read the mask returns with an empty name; from the assignment of the icon on, the
  // name stays set whatever code is returned.
  name = CATUnicodeString();
  CATBaseUnknown* feature = GetImpl();
  if (!feature) return E_FAIL;
  MSKIFeatExtAccess* access = nullptr;
  HRESULT rc = feature->QueryInterface(IID_MSKIFeatExtAccess, reinterpret_cast<void**>(&access));
  if (FAILED(rc) || !access) return FAILED(rc) ? rc : E_FAIL;
  CATUnicodeString overlay;
  // With mask 0 this succeeds with an empty path, and the nodes are still given the icon and that
  // empty overlay.
  rc = access->getMaskIconPath(overlay);
  access->Release();
  if (FAILED(rc)) return rc;
  // Set before the tree is looked for, so the host gets its icon name even when no window shows
  // the document and the result is E_FAIL.
  name = icon;

  // The product the mask feature extends.
  CATIOsmExtension* extension = nullptr;
  rc = feature->QueryInterface(IID_CATIOsmExtension, reinterpret_cast<void**>(&extension));
  if (FAILED(rc) || !extension) return FAILED(rc) ? rc : E_FAIL;
  // The base comes as the interface asked for.
  void* asked = nullptr;
  rc = extension->GetBaseObject(baseInterface, &asked);
  extension->Release();
  // A void pointer must be cast back to the very interface that was asked for before it is
  // converted to the base class. The identifiers are compared by address, so callers have to pass
  // IID_CATISpecObject itself, not a copy of it.
  CATBaseUnknown* base = !asked                                  ? nullptr
                         : &baseInterface == &IID_CATISpecObject ? static_cast<CATISpecObject*>(asked)
                                                                 : static_cast<CATBaseUnknown*>(asked);
  if (FAILED(rc) || !base) return FAILED(rc) ? rc : E_FAIL;
  CATIProduct_var product = CATBaseUnknown_var(base);
  if (!product) {
    // The reference to base is held until the nodes are found; each way out from here on has to
    // release it.
    base->Release();
    return E_FAIL;
  }

  // The window of the root product's document shows the nodes.
  CATIProduct_var root = product;
  // Climbs until there is no father: a part in a subassembly of the top product takes two steps,
  // while a product that is itself the root takes none.
  for (CATIProduct_var father = root->GetFatherProduct(); !!father; father = root->GetFatherProduct())
    root = father;
  CATILinkableObject_var linkable = root;
  CATDocument* document = !!linkable ? linkable->GetDocument() : nullptr;
  CATNavigController* controller = nullptr;
  rc = document ? controllerOf(document->StorageName(), controller) : E_FAIL;
  if (SUCCEEDED(rc)) {
    CATListValCATBaseUnknown_var nodes;
    // Asked for base, not for the root, so only the nodes of this product are changed.
    rc = controller->GetAssociatedElements(base, nodes);
    // Elements that are no graph nodes are passed over. The first failing call ends the loop and
    // gives the result; nodes already done keep their new icon.
    for (int i = 1; SUCCEEDED(rc) && i <= nodes.Size(); ++i) {
      CATIGraphNode_var node = nodes[i];
      if (!node) continue;
      rc = node->SetIconName(name);
      if (SUCCEEDED(rc)) rc = node->SetOverlayImage(overlay, kOverlayPosition, kOverlayMode, kOverlayRefresh);
    }
  }
  base->Release();
  return rc;
}

HRESULT MSKEProductIcon::GetIconName(CATUnicodeString& name) {
  // The interface passed here selects the cast in paint; the component version below asks for
  // CATBaseUnknown instead.
  return paint(name, _CtePRODUCT_ICON, IID_CATISpecObject);
}

HRESULT MSKEProductIcon::GetComponentIconName(CATUnicodeString& name) {
  return paint(name, _CteCOMPONENT_ICON, IID_CATBaseUnknown);
}

// This and the next five report success without touching the name or the tree.
HRESULT MSKEProductIcon::GetRootIconName(CATUnicodeString&) { return S_OK; }
HRESULT MSKEProductIcon::GetUnloadedIconName(CATUnicodeString&) { return S_OK; }
HRESULT MSKEProductIcon::GetBrokenIconName(CATUnicodeString&) { return S_OK; }
HRESULT MSKEProductIcon::GetHiddenIconName(CATUnicodeString&) { return S_OK; }
HRESULT MSKEProductIcon::GetVisualisationIconName(CATUnicodeString&) { return S_OK; }
HRESULT MSKEProductIcon::GetOverlayIconName(CATUnicodeString&) { return S_OK; }

CATBaseUnknown* CreateTIECATICustoIconProductMSKEProductIcon() {
  return static_cast<CATICustoIconProduct*>(new MSKEProductIcon);
}
