// The contextual menu of a mechanical feature: the submenu "CorCtxMenuAddin"
// under the part's menu container, built once, at the first menu asked for
// (the extended feature is known from then on). Each menu then only chooses
// its first entry again and shows or leaves out Show Information as its
// setting says at that moment. "KLIX_DISPLAY_CONTEXTUAL_MENU" is read once per
// process and, off, gives no menu at all.
#pragma once

#include "CATExtIContextualMenu.h"

class CATCmdAccess;

class CTXMenuMechFeatAddin : public CATExtIContextualMenu {
  CATDeclareClass;

 public:
  CTXMenuMechFeatAddin();
  ~CTXMenuMechFeatAddin() override;

  // Switched off: the host's menu stays. Else it is released and this menu
  // answered (none when it could not be built).
  HRESULT GetContextualMenu(CATCmdContainer*& menu) override;

 private:
  CTXMenuMechFeatAddin(const CTXMenuMechFeatAddin&) = delete;
  CTXMenuMechFeatAddin& operator=(const CTXMenuMechFeatAddin&) = delete;
  void build();

  friend struct CTXMenuTestPeer;
  static int _display;  // the switch, -1 before the first menu built

  bool _built = false;
  CATCmdContainer* _submenu = nullptr;  // the entries below: one reference held each
  CATCmdAccess* _copy_qv = nullptr;     // only with the embedded browser
  CATCmdAccess* _read_linked = nullptr;
  CATCmdAccess* _display_properties = nullptr;
  CATCmdAccess* _impact_analysis = nullptr;
  CATCmdAccess* _highlight_in_cor = nullptr;
  CATCmdAccess* _show_in_cor = nullptr;
  CATCmdAccess* _show_info = nullptr;
  CATCmdAccess* _shape_search = nullptr;
};

CATBaseUnknown* CreateTIECATIContextualMenuCTXMenuMechFeatAddin();
