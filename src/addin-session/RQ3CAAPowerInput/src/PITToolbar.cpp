/*
 * Builds the toolbar around the inbound field and announces it once. The constructor makes the
 * editor and watches its visibility; the first notification that finds the toolbar shown hides it,
 * ends the watch and dispatches the created event. Subscribers have to register before that
 * moment, as the event is not repeated.
 */
#include "PITToolbar.h"

#include "CATApplicationFrame.h"
#include "CATDlgDocument.h"
#include "CATNotification.h"
#include "PITEditor.h"

CATImplementClass(PITToolbar, Implementation, CATDlgToolBar, CATNull);

// What the toolbar tells its subscribers when it exists.
class PITToolbarPITCreatedEvt : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(PITToolbarPITCreatedEvt, Implementation, CATNotification, CATNull);

namespace {

const CATDlgStyle kToolbarStyle = 0x200000;

CATDialog* mainWindow() {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  return frame ? frame->GetApplicationDocument() : nullptr;
}

}  // namespace

PITToolbar::PITToolbar() : CATDlgToolBar(mainWindow(), "PITToolbar", kToolbarStyle), _p_editor(nullptr) {
  _p_editor = new PITEditor(this);
  _visibility = AddAnalyseNotificationCB(_p_editor, _p_editor->GetVisibilityNotification(),
                                         (CATCommandMethod)&PITToolbar::onEditVisibility, nullptr);
}

// The editor was made as a child of this toolbar, so the pointer is only cleared here.
PITToolbar::~PITToolbar() { _p_editor = nullptr; }

CATCallbackEvent PITToolbar::PITCreated() { return "PITToolbarPITCreatedEvt"; }

void PITToolbar::onEditVisibility(CATCommand*, CATNotification*, CATCommandClientData) {
  if (GetVisibility() != CATDlgShow) return;
  SetVisibility(CATDlgHide);
  // The watch ends before the dispatch, so showing the toolbar again later announces nothing.
  RemoveAnalyseNotificationCB(_visibility);
  _visibility = 0;
  auto* created = new PITToolbarPITCreatedEvt;
  GetCallbackManager()->DispatchCallbacks(created, this);
  created->Release();
}
