// The inbound channel: the way the companion drives CATIA. The companion cannot
// call into the host, so the add-in gives it a window to write into: this
// hidden toolbar of the main window and its one-line editor "NEWPITEdit". The
// editor's window handle goes to the handler file "catia_handlers.txt"; from
// then on every text the companion sets on the editor is one message:
//   "Mav2<header> <argument>"                 starts that command header
//   "Msg2@QV2:to=<target>::<JSON chunk>"       JSON for a web page, in chunks up
//                                              to one ending with "<EOF>"
//   any other text while a target is pending   the next chunk for it
//   "Msg2<name> <argument>"                    a control message (Save Manager
//                                              notifications, cross-highlight,
//                                              bring to front, debug flags, tabs)
//
// The session makes the toolbar at the host's first idle moment; it lives with
// the main window to the end of the process. The toolbar hides itself and tells
// its subscribers (event PITCreated) the first time it hears of the editor's
// visibility while it is shown; the editor records its handle the first time it
// reports a selection change while shown.
#pragma once

#include "CATCallbackManager.h"
#include "CATDlgToolBar.h"

class PITEditor;

class PITToolbar : public CATDlgToolBar {
  CATDeclareClass;

 public:
  // Under the host's main window; made once the frame exists.
  PITToolbar();
  // Forgets the editor (the dialog tree deletes it).
  ~PITToolbar() override;

  // The event of the toolbar's callback manager that tells it exists:
  // "PITToolbarPITCreatedEvt" (a notification class of that name).
  static CATCallbackEvent PITCreated();

  void onEditVisibility(CATCommand* sender, CATNotification* notification, CATCommandClientData data);

 private:
  PITToolbar(const PITToolbar&) = delete;
  PITToolbar& operator=(const PITToolbar&) = delete;

  PITEditor* _p_editor;
  CATCallback _visibility = 0;
};
