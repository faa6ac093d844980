/*
 * Gives a mechanical feature its contextual menu. The first GetContextualMenu runs build(), which
 * takes the part's menu container from the current editor, makes the entries, chains them under
 * the submenu and hangs that submenu in the container. Later requests reuse this tree and change
 * only links: the submenu's first child and the neighbours of Show Information. Entries kept in
 * members have a reference of their own until the destructor; the others go straight into the
 * chain.
 */
#include "CTXMenuMechFeatAddin.h"

#include <new>
#include <vector>

#include "CATFrmEditor.h"
#include "CATIMechanicalFeature.h"
#include "CATIPrtPart.h"
#include "CATIUIActivate.h"
#include "CTXMenuAccess.h"
#include "CTXMenuUtility.h"
#include "TLBENVManager.h"

// A data extension has its own instance for each extended object, so the members can hold the menu
// of one feature.
CATImplementClass(CTXMenuMechFeatAddin, DataExtension, CATBaseUnknown, MechanicalFeature);

int CTXMenuMechFeatAddin::_display = -1;

namespace {

// Only asks whether the interface is there: the reference a successful query adds is given back at
// once. A null object answers false.
template <class I>
bool answers(CATBaseUnknown* object, const IID& iid) {
  I* i = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&i))) || !i) return false;
  i->Release();
  return true;
}

// The part's menu container: the part answers as a part and can be UI-activated.
CATCmdContainer* partMenuContainer(CATBaseUnknown* feature) {
  CATIMechanicalFeature* mechanical = nullptr;
  if (!feature ||
      FAILED(feature->QueryInterface(IID_CATIMechanicalFeature, reinterpret_cast<void**>(&mechanical))) ||
      !mechanical)
    return nullptr;
  // The part's reference is given back only after both queries, which still use it; a null part
  // fails the first and gives no container.
  CATBaseUnknown* part = mechanical->GetPart();
  mechanical->Release();
  const bool usable =
      answers<CATIPrtPart>(part, IID_CATIPrtPart) && answers<CATIUIActivate>(part, IID_CATIUIActivate);
  if (part) part->Release();
  return usable ? CATExtIContextualMenu::GetMenuContainer(CATFrmEditor::GetCurrentEditor()) : nullptr;
}

// Adds the reference that the chain will own, so the member's one is left for the destructor.
CATCmdAccess* held(CATCmdAccess* node) {
  if (node) node->AddRef();
  return node;
}

}  // namespace

CTXMenuMechFeatAddin::CTXMenuMechFeatAddin() = default;

// Entries that were never made, such as _copy_qv without the browser, are still null and are
// skipped.
CTXMenuMechFeatAddin::~CTXMenuMechFeatAddin() {
  for (CATCmdAccess* node : {_copy_qv, _read_linked, _display_properties, _impact_analysis, _highlight_in_cor,
                             _show_in_cor, _show_info, _shape_search})
    if (node) node->Release();
  if (_submenu) _submenu->Release();
}

void CTXMenuMechFeatAddin::build() {
  // Set first, so a build that stops early is not tried again for this object.
  _built = true;
  if (_display < 0) _display = CTXMenuUtility::displayContextualMenu() ? 1 : 0;
  if (!_display) return;
  CATCmdContainer* container = partMenuContainer(GetImpl());
  if (!container) return;

  const bool edge = TLBENVManager::isEdgeEnabled();
  const bool qvMenu = edge && TLBENVManager::isQVHostedMenuEnabled();
  const bool qvDefined = edge && TLBENVManager::isQuillViewEnvDefined();
  const bool loader = TLBENVManager::isLoaderEnvDefined();

  _submenu = ctxmenu::newSubmenu();
  if (!_submenu) {
    // The container is not in _Menu yet, so its reference has to be given back here.
    container->Release();
    return;
  }
  _display_properties = ctxmenu::newNode({"command_display_properties", "Mav2DisplayProperties"});
  _impact_analysis = ctxmenu::newNode({"command_impact_analysis", "Mav2ImpactAnalysis"});
  if (edge) _copy_qv = ctxmenu::newNode({"command_copy_qv", "Mav2CopyInQVHosted"});
  _read_linked = ctxmenu::newNode({"command_RLD", "Mav2Read_linked_documents"});
  _highlight_in_cor = ctxmenu::newNode({"command_highlight_in_Cor", "Mav2HighlightInCor"});
  _show_info = ctxmenu::newNode({"command_show_info", "Mav2ShowInformation"});
  _show_in_cor = ctxmenu::newNode({"command_show_in_Cor", "Mav2ShowInCorvane"});
  _shape_search = ctxmenu::newNode({"command_shape_search", "Mav2ShapeSearch"});

  // The entries made above are held here; the chain takes its own reference of each.
  std::vector<CATCmdAccess*> chain;
  auto add = [&chain](CATCmdAccess* node) { chain.push_back(held(node)); };
  auto fresh = [&chain](const TLBEntry& entry) { chain.push_back(ctxmenu::newNode(entry)); };
  // With loader and qvMenu both on, the chain starts properties, impact analysis, separator1,
  // copy, separator2; with qvMenu alone, copy, separator1; with neither, it starts at
  // _read_linked.
  if (loader) {
    add(_display_properties);
    add(_impact_analysis);
    fresh({"separator1", nullptr});
    if (qvMenu) {
      add(_copy_qv);
      fresh({"separator2", nullptr});
    }
  } else if (qvMenu) {
    add(_copy_qv);
    fresh({"separator1", nullptr});
  }
  add(_read_linked);
  fresh({"separator3", nullptr});
  fresh({"command_replace", "Mav2Replace"});
  fresh({"command_RBR", "Mav2ReplaceByRevision"});
  fresh({"separator4", nullptr});
  fresh({"command_CI", "Mav2Check_In_Selection"});
  fresh({"command_CO", "Mav2Check_Out_Selection_Ctx"});
  fresh({"command_SD", "Mav2DetailedStates"});
  add(_highlight_in_cor);
  // When hidden, the entry stays out of the chain but is already made, so a later request can link
  // it in.
  if (TLBENVManager::isShowInformationVisible()) add(_show_info);
  add(_show_in_cor);
  if (qvDefined) add(_shape_search);
  TLBChain(_submenu, chain);

  // This reference is for the container; the one from newSubmenu stays with _submenu.
  _submenu->AddRef();
  ctxmenu::hangSubmenu(container, _submenu);
  if (_Menu) _Menu->Release();
  // The container's reference passes to _Menu, hence no Release of the local.
  _Menu = container;
}

HRESULT CTXMenuMechFeatAddin::GetContextualMenu(CATCmdContainer*& menu) {
  if (!_built) build();
  if (!_display) return S_OK;
  if (menu) menu->Release();
  menu = nullptr;
  if (!_submenu || !_Menu) return S_OK;

  const bool edge = TLBENVManager::isEdgeEnabled();
  CATCmdAccess* first = _read_linked;
  if (TLBENVManager::isLoaderEnvDefined())
    first = _display_properties;
  else if (edge && TLBENVManager::isQVHostedMenuEnabled() && _copy_qv)
    first = _copy_qv;
  ctxmenu::relinkChild(_submenu, first);

  // Show Information follows its setting of this moment.
  if (TLBENVManager::isShowInformationVisible()) {
    // Linking in sets the onward link first and then the one leading to the entry; leaving out
    // needs a single link that jumps over it.
    ctxmenu::relinkNext(_show_info, _show_in_cor);
    ctxmenu::relinkNext(_highlight_in_cor, _show_info);
  } else {
    ctxmenu::relinkNext(_highlight_in_cor, _show_in_cor);
  }
  // The caller gets a reference of its own, so releasing the menu leaves _Menu valid for the next
  // request.
  _Menu->AddRef();
  menu = _Menu;
  return S_OK;
}

CATBaseUnknown* CreateTIECATIContextualMenuCTXMenuMechFeatAddin() {
  return static_cast<CATIContextualMenu*>(new (std::nothrow) CTXMenuMechFeatAddin);
}
