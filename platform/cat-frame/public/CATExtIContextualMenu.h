// The host's default implementation of CATIContextualMenu, the base of the
// data extensions that give an object a menu of their own: it answers the
// container it holds in _Menu (none at first) in place of the host's menu.
#pragma once

#include "CATIContextualMenu.h"

class CATCmdContainer;
class CATFrmEditor;

class CATExtIContextualMenu : public CATIContextualMenu {
  CATDeclareClass;

 public:
  CATExtIContextualMenu();
  // Releases _Menu.
  ~CATExtIContextualMenu() override;

  // Releases the host's menu and answers _Menu (counted for the host); the
  // host's menu is left as it is while _Menu is null.
  HRESULT GetContextualMenu(CATCmdContainer*& menu) override;

  // The host's container for the contextual menus of the editor's objects: a
  // new empty container named "CATCtxMenuContainer" (counted for the caller);
  // null without an editor or while no frame runs.
  static CATCmdContainer* GetMenuContainer(CATFrmEditor* editor);

 protected:
  // The menu the extension answers (one reference held).
  CATCmdContainer* _Menu = nullptr;
};
