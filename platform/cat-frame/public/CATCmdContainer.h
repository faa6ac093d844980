// A container of the access tree (CATCmdAccess.h): a toolbar, a menu bar or a
// menu. An add-in's toolbar is a container with a toolbar view; an add-in's
// menu bar hangs from the container it returns. The host shows and hides the
// toolbars (a workbench change, the frame's end: cathost::changeWorkbench,
// removeHost); a subclass may act before it forwards to these.
#pragma once

#include "CATCmdAccess.h"
#include "CATUnicodeString.h"

class CATCmdContainer : public CATCmdAccess {
  CATDeclareClass;

 public:
  explicit CATCmdContainer(const CATString& name, int persistence = 1);
  ~CATCmdContainer() override;

  // The title the frame shows for a toolbar or menu.
  void SetTitle(const CATUnicodeString& title) { _title = title; }
  const CATUnicodeString& GetTitle() const { return _title; }
  // The toolbar this one is placed next to; empty for none.
  void SetAnchorName(const CATString& anchor) { _anchor = anchor; }
  const CATString& GetAnchorName() const { return _anchor; }

  // Makes the container a toolbar of the frame, visible (1) or not (0), at a
  // dock position of the host's.
  void AddToolbarView(int visible, int dockPosition);
  bool IsToolbar() const { return _toolbar; }
  int GetToolbarVisibility() const { return _visible; }
  int GetDockPosition() const { return _dock; }

  // The menu bar an add-in sets on the container it returns (taken over).
  void SetMenuBar(CATCmdContainer* menuBar);
  CATCmdContainer* GetMenuBar() const { return _menuBar; }

  // The host shows the toolbar again, or hides it (a non-zero flag) or not (0).
  virtual void Show();
  virtual void Hide(unsigned int hide);
  bool IsHidden() const { return _hidden; }

 private:
  CATUnicodeString _title;
  CATString _anchor;
  bool _toolbar = false;
  int _visible = 0;
  int _dock = 0;
  bool _hidden = false;
  CATCmdContainer* _menuBar = nullptr;
};
