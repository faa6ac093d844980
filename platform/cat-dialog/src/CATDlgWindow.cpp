/*
 * Builds the window kinds on top of CATDialog and simulates the modal notify box. DisplayBlocked
 * does not wait: it takes an answer that was queued beforehand, or the default one, and records
 * what would have been shown. The queue, the default setting and the records are one state for the
 * whole program, guarded by a mutex, so answers must be queued before the code that opens the box
 * runs, and reset separates one use from the next.
 */
#include "CATDlgWindow.h"

#include <deque>
#include <mutex>

#include "CATDialogStandIn.h"
#include "CATDlgDialog.h"
#include "CATDlgDocument.h"
#include "CATDlgNotify.h"
#include "CATDlgStatusBar.h"
#include "CATNotification.h"

CATImplementClass(CATDlgWindow, Implementation, CATDialog, CATNull);
CATImplementClass(CATDlgStatusBar, Implementation, CATDialog, CATNull);
CATImplementClass(CATDlgDocument, Implementation, CATDlgWindow, CATNull);
CATImplementClass(CATDlgNotify, Implementation, CATDlgWindow, CATNull);
CATImplementClass(CATDlgDialog, Implementation, CATDlgWindow, CATNull);

CATDlgWindow::CATDlgWindow(CATDialog* father, const CATString& name, CATDlgStyle style,
                           const char* windowClass)
    : CATDialog(father, name, style, windowClass, true) {}

CATDlgWindow::CATDlgWindow(CATDialog* father, const CATString& name, CATDlgStyle style,
                           const char* windowClass, bool topLevel)
    : CATDialog(father, name, style, windowClass, topLevel) {
  // CATDialog shows a window inside its father's window at once; hiding it here gives both kinds
  // of window the same hidden start.
  if (!topLevel) SetVisibility(CATDlgHide);
}

// The window-close notification, by class: a subscription by class name works too.
class CATDlgWindCloseNotification : public CATNotification {
  CATDeclareClass;
};
CATImplementClass(CATDlgWindCloseNotification, Implementation, CATNotification, CATNull);

CATDlgWindow::~CATDlgWindow() {
  if (_close) _close->Release();
}

// Repeated calls return the same object, which the window releases in its destructor.
CATNotification* CATDlgWindow::GetWindCloseNotification() {
  if (!_close) _close = new CATDlgWindCloseNotification;
  return _close;
}

CATDlgStatusBar::CATDlgStatusBar(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDialog(father, name, style, "CATDlgStatusBar", false) {}

CATDlgStatusBar::~CATDlgStatusBar() = default;

// The status bar is a child of the document, so the CATDialog destructor deletes it; the document
// must not delete it itself.
CATDlgDocument::CATDlgDocument(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDlgWindow(father, name, style, "CATDlgDocument"),
      _statusBar(new CATDlgStatusBar(this, "StatusBar")) {}

CATDlgDocument::~CATDlgDocument() = default;

CATDlgDialog::CATDlgDialog(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDlgWindow(father, name, style, "CATDlgDialog") {}

CATDlgDialog::~CATDlgDialog() = default;

// Index 0 gives this class's catalogue, 1 gives "CATDialog" through the base, and 2 the empty name
// that ends the chain.
CATString CATDlgDialog::GetResourceFilename(int index) {
  return index <= 0 ? CATString("CATDlgDialog") : CATDialog::GetResourceFilename(index - 1);
}

namespace {

struct NotifyState {
  std::mutex lock;
  std::deque<int> answers;
  bool answerByDefault = false;
  std::vector<catdialog::NotifyRecord> records;
};

// The button a user who only confirms the box presses.
int defaultAnswer(CATDlgStyle style) {
  // Both Yes/No styles answer Yes (3); every other style answers OK (1).
  return (style & (CATDlgNfyYesNo | CATDlgNfyYesNoCancel)) ? CATDlgNotifyYes : CATDlgNotifyOK;
}

// Not freed, so boxes opened while the program exits still find the state.
NotifyState& notifyState() {
  static NotifyState* s = new NotifyState;
  return *s;
}

}  // namespace

CATDlgNotify::CATDlgNotify(CATDialog* father, const CATString& name, CATDlgStyle style)
    : CATDlgWindow(father, name, style, "CATDlgNotify") {}

CATDlgNotify::~CATDlgNotify() = default;

int CATDlgNotify::DisplayBlocked(const CATUnicodeString& message, const CATUnicodeString& title) {
  NotifyState& s = notifyState();
  std::lock_guard<std::mutex> g(s.lock);
  int answer = CATDlgNotifyNone;
  // Worked out before an answer is taken: after the last one is popped the queue is empty, and a
  // queued answer would be recorded as a default one.
  const bool byDefault = s.answers.empty() && s.answerByDefault;
  // Queued answers go first, in the order queued. With 4 queued and defaults on, the first box
  // returns 4 and a following Yes/No box returns 3; with defaults off that one returns 0.
  if (!s.answers.empty()) {
    answer = s.answers.front();
    s.answers.pop_front();
  } else if (byDefault) {
    answer = defaultAnswer(GetStyle());
  }
  HWND owner = GetFather() ? GetFather()->GetWindowHandle() : nullptr;
  // Recorded even when there was no answer, so a box nobody expected still shows up in notifies.
  s.records.push_back({owner, GetName().str(), GetStyle(), message.ConvertToUTF8(), title.ConvertToUTF8(),
                       answer, byDefault});
  return answer;
}

namespace catdialog {

// The value is not compared with the buttons of the box that will take it.
void queueNotifyAnswer(int answer) {
  std::lock_guard<std::mutex> g(notifyState().lock);
  notifyState().answers.push_back(answer);
}

void answerNotifiesByDefault(bool byDefault) {
  std::lock_guard<std::mutex> g(notifyState().lock);
  notifyState().answerByDefault = byDefault;
}

// Returns a copy made under the lock, which later boxes do not change.
std::vector<NotifyRecord> notifies() {
  std::lock_guard<std::mutex> g(notifyState().lock);
  return notifyState().records;
}

// Sends the notification whether or not the window is shown, and leaves the window open. A null
// window is ignored.
void userClosesWindow(CATDlgWindow* window) {
  if (window) window->SendNotification(window, window->GetWindCloseNotification());
}

// Drops unused answers too, which would otherwise be taken by the next box opened. Dialogs that
// are alive are not touched.
void reset() {
  std::lock_guard<std::mutex> g(notifyState().lock);
  notifyState().answers.clear();
  notifyState().answerByDefault = false;
  notifyState().records.clear();
}

}  // namespace catdialog
