// The contextual menu of an object: what the frame shows under the right mouse
// button when the object is selected alone. The host asks the object
// (catframe::userOpensContextualMenu) with the menu it would show itself; the
// host's default implementation is CATExtIContextualMenu.
#pragma once

#include "CATBaseUnknown.h"

class CATCmdContainer;

extern const IID IID_CATIContextualMenu;

class CATIContextualMenu : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  // menu enters holding one reference to the host's menu for the object (null:
  // none), which becomes the implementation's, and leaves holding one
  // reference to the menu the frame shows, which becomes the host's (null: no
  // menu). Left as it is, the host's own menu is shown. Returns 0.
  virtual HRESULT GetContextualMenu(CATCmdContainer*& menu) = 0;
};
CATDeclareHandler(CATIContextualMenu, CATBaseUnknown);
