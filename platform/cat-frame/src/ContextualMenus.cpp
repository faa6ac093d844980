// Contextual menus: the menu the frame builds for a selected object, the
// objects' own menus (CATIContextualMenu) and the documents' menu providers
// (CATICtxMenuProvider), and the workbench a product document's window asks for.
#include <string>

#include "CATCmdContainer.h"
#include "CATDocument.h"
#include "CATExtIContextualMenu.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATIAfrActivateWorkbench.h"
#include "CATICtxMenuProvider.h"
#include "CATIProduct.h"
#include "CATIProviders.h"
#include "CATPathElement.h"
#include "FrameImpl.h"

// Builds the contextual menu of a selected object and returns it as lines of text, and asks a
// product document's first root for its workbench. userOpensContextualMenu starts with an empty
// container, lets the object's own CATIContextualMenu fill or replace it, then hands it to the
// document's providers if the object is a product. CATExtIContextualMenu is an extension that
// answers with the container kept in _Menu. While the menu is built, the shared frame state
// collects the headers made, and endFrame releases them.
CATImplementInterface(CATIContextualMenu, CATBaseUnknown);
CATImplementInterface(CATICtxMenuProvider, CATBaseUnknown);
CATImplementInterface(CATIAfrActivateWorkbench, CATBaseUnknown);

CATImplementClass(CATExtIContextualMenu, DataExtension, CATBaseUnknown, CATNull);

CATExtIContextualMenu::CATExtIContextualMenu() = default;

CATExtIContextualMenu::~CATExtIContextualMenu() {
  if (_Menu) _Menu->Release();
}

// Without a _Menu the caller's container stays as it was. Otherwise the caller's reference is
// given up and replaced by a counted one to _Menu, which the caller must release.
HRESULT CATExtIContextualMenu::GetContextualMenu(CATCmdContainer*& menu) {
  if (!_Menu) return S_OK;
  if (menu) menu->Release();
  _Menu->AddRef();
  menu = _Menu;
  return S_OK;
}

// Gives null without an editor or a layout, so a caller has to test the result.
CATCmdContainer* CATExtIContextualMenu::GetMenuContainer(CATFrmEditor* editor) {
  if (!editor || !catframe::impl::frame().layout) return nullptr;
  return new CATCmdContainer("CATCtxMenuContainer");
}

namespace catframe {

namespace impl {

void activateWorkbench(CATDocument* document) {
  // Compares the exact type name, so a document of another type is left alone even if it derives
  // from CATProduct.
  if (!document || std::string(document->IsA()) != "CATProduct") return;
  CATListValCATBaseUnknown_var* roots = document->GiveDocRoots();
  // The list counts from 1, so this is the first root.
  CATBaseUnknown* root = roots && roots->Size() > 0 ? (CATBaseUnknown*)(*roots)[1] : nullptr;
  CATIAfrActivateWorkbench* workbench = nullptr;
  if (root &&
      SUCCEEDED(root->QueryInterface(IID_CATIAfrActivateWorkbench, reinterpret_cast<void**>(&workbench))) &&
      workbench) {
    // The host shows its own product workshop whatever the name.
    workbench->GetInitialWorkbench();
    workbench->Release();
  }
  // Deleted last because root is a plain pointer taken out of this list.
  delete roots;
}

}  // namespace impl

std::vector<std::string> userOpensContextualMenu(CATFrmEditor* editor,
                                                 const std::vector<CATPathElement*>& selection) {
  impl::FrameState& f = impl::frame();
  CATPathElement* path = selection.empty() ? nullptr : selection.front();
  // Only the first path decides whose menu opens, though the whole selection is passed on to
  // userSelects.
  if (!editor || !path || path->GetSize() == 0 || !f.layout) return {};
  userSelects(editor, selection);
  CATBaseUnknown* object = (*path)[path->GetSize() - 1];
  // What the extensions and providers make while the menu is built stays the host's.
  std::vector<CATCommandHeader*>* outer = f.collecting;
  // The previous target is kept in "outer" and put back below; a return added in between would
  // leave later headers going to menuHeaders.
  f.collecting = &f.menuHeaders;
  CATCmdContainer* menu = new CATCmdContainer("CATCtxMenu");
  CATIContextualMenu* own = nullptr;
  if (object && SUCCEEDED(object->QueryInterface(IID_CATIContextualMenu, reinterpret_cast<void**>(&own))) &&
      own) {
    own->GetContextualMenu(menu);
    own->Release();
  }
  CATIProduct* product = nullptr;
  CATDocument* document = editor->GetDocument();
  CATIProviders* providers = nullptr;
  // The product pointer serves only as a test: providers are asked just for objects that answer
  // CATIProduct. The menu is tested again because the object's own call may have changed it.
  if (menu && object &&
      SUCCEEDED(object->QueryInterface(IID_CATIProduct, reinterpret_cast<void**>(&product))) && product &&
      document &&
      SUCCEEDED(document->QueryInterface(IID_CATIProviders, reinterpret_cast<void**>(&providers))) &&
      providers) {
    CATListValCATBaseUnknown_var* list = nullptr;
    providers->ListProviders(IID_CATICtxMenuProvider, &list);
    for (int i = 1; list && i <= list->Size(); ++i) {
      CATICtxMenuProvider* provider = nullptr;
      CATBaseUnknown* p = (*list)[i];
      if (p && SUCCEEDED(p->QueryInterface(IID_CATICtxMenuProvider, reinterpret_cast<void**>(&provider))) &&
          provider) {
        provider->GetContextualMenu(object, menu);
        provider->Release();
      }
    }
    delete list;
  }
  // Released outside the block, since one query may have succeeded before a later condition
  // failed.
  if (providers) providers->Release();
  if (product) product->Release();
  f.collecting = outer;
  // The text is taken before the release, which may destroy the whole tree.
  std::vector<std::string> lines = describeAccess(menu);
  if (menu) menu->Release();
  return lines;
}

}  // namespace catframe
