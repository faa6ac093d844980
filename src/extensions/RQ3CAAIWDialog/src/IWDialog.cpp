/*
 * Shows one browser page in a host dialog and hides it once another window has the front.
 * createInstance builds the dialog under the frame's document; an address given before the browser
 * view exists waits in _url until the creation notification loads it. Showing the dialog records
 * the foreground window and arms a time-out, whose callback compares the front window with the
 * recorded one, then either closes the dialog or records anew and arms the next check. The
 * instance, the recorded window and the activation request are static, so the static callback
 * works on the current instance.
 */
#include "IWDialog.h"

#include <string>

#include "APIDialog.h"
#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATDlgDocument.h"
#include "EdgeBrowserWindow.h"
#include "RQ3CAAUtilsOSWindows.h"
#include "WinUser.h"

CATImplementClass(IWDialog, Implementation, CATDlgDialog, CATNull);

const int IWDialog::CteWINDOW_WIDTH = 350;
const int IWDialog::CteWINDOW_HEIGHT = 550;
const int IWDialog::_time = 50;

IWDialog* IWDialog::_p_instance = nullptr;
HWND IWDialog::_p_previous_activated_wnd = nullptr;
bool IWDialog::_need_to_activate = false;

namespace {

const char kComponentName[] = "IWQVComponent";  // its pages are of the kind "QVPanels"
const CATDlgStyle kStyle = 0x104000;
const char16_t kDevToolsPrefix[] = u"DevTools - ";

// At most 1023 characters are read, the terminator taking the last place; a failed call and an
// empty title both give an empty text.
std::u16string titleOf(HWND window) {
  WCHAR text[1024];
  const int n = GetWindowTextW(window, text, 1024);
  return n > 0 ? std::u16string(text, static_cast<size_t>(n)) : std::u16string();
}

std::u16string withoutHttp(std::u16string text) {
  const std::u16string scheme = u"http://";
  for (size_t at = text.find(scheme); at != std::u16string::npos; at = text.find(scheme, at))
    text.erase(at, scheme.size());
  return text;
}

}  // namespace

IWDialog::IWDialog(CATDialog* father) : CATDlgDialog(father, "IWDialog", kStyle) {}

IWDialog::~IWDialog() {
  // A pending time-out names this object as its client and must not outlive it.
  if (CATApplication* application = CATApplication::MainApplication())
    application->RemoveTimeOut(_time, this);
  // After removeInstance another dialog may be the current one, which must stay registered.
  if (_p_instance == this) _p_instance = nullptr;
}

IWDialog* IWDialog::createInstance() {
  if (_p_instance) return _p_instance;
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATDialog* father = frame ? frame->GetApplicationDocument() : nullptr;
  if (!father) return nullptr;
  _p_instance = new IWDialog(father);
  _p_instance->build();
  return _p_instance;
}

IWDialog* IWDialog::getInstance() { return _p_instance; }

void IWDialog::removeInstance() { _p_instance = nullptr; }

void IWDialog::build() {
  auto* component = new EdgeBrowserWindow(this, kComponentName, nullptr, 0);
  _p_component = component;
  component->build();
  APIDialog::setRectDimensions(this, DRECT{0, 0, CteWINDOW_WIDTH, CteWINDOW_HEIGHT}, false);
  Attach4Sides(component);
  AddAnalyseNotificationCB(component, component->GetWindowsCreateNotification(),
                           (CATCommandMethod)&IWDialog::onWebBrowserCreateNotification, nullptr);
  AddAnalyseNotificationCB(this, GetVisibilityNotification(),
                           (CATCommandMethod)&IWDialog::onVisibilityNotification, nullptr);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(),
                           (CATCommandMethod)&IWDialog::onWindCloseNotification, nullptr);
  // Hidden last; the visibility callback attached above ignores a dialog that is not shown, so no
  // check starts here.
  SetVisibility(CATDlgHide);
}

CATString IWDialog::GetResourceFilename(int index) {
  return index <= 0 ? CATString("IWDialog") : CATDlgDialog::GetResourceFilename(index - 1);
}

EdgeBrowserWindow* IWDialog::browser() const {
  if (!_p_component || !_p_component->IsAKindOf("EdgeBrowserWindow")) return nullptr;
  return static_cast<EdgeBrowserWindow*>(_p_component);
}

void IWDialog::onWebBrowserCreateNotification(CATCommand*, CATNotification*, void*) {
  _view_created = true;
  if (EdgeBrowserWindow* b = browser()) b->navigate(_url);
}

HRESULT IWDialog::navigate(const CATUnicodeString& url) {
  EdgeBrowserWindow* b = browser();
  if (!b || !_view_created) return E_FAIL;
  return b->navigate(url);
}

void IWDialog::setUrl(const CATUnicodeString& url) {
  if (url == _url) return;
  _url = url;
  EdgeBrowserWindow* b = browser();
  if (!b) return;
  b->setUrl(_url);
  // Without a view, onWebBrowserCreateNotification loads the stored address later.
  if (_view_created) b->navigate(_url);
}

void IWDialog::sendJsonMessage(const CATUnicodeString& text) {
  if (EdgeBrowserWindow* b = browser()) b->sendJsonMessage(text);
}

HRESULT IWDialog::setAreDefaultContextMenusEnabled(bool on) {
  EdgeBrowserWindow* b = browser();
  return b ? b->setAreDefaultContextMenusEnabled(on ? 1 : 0) : S_OK;
}

void IWDialog::setPITHandle(HWND handle) {
  if (!handle) return;
  if (EdgeBrowserWindow* b = browser()) b->setPITHandle(handle);
}

HRESULT IWDialog::getBrowserProcessId(unsigned int& id) {
  id = 0;
  EdgeBrowserWindow* b = browser();
  return b ? b->getBrowserProcessId(&id) : E_FAIL;
}

// ---- Hiding when the user turns elsewhere -------------------------------------------

void IWDialog::armCheck() {
  CATApplication* application = CATApplication::MainApplication();
  if (!application) return;
  // One check at a time: a start while one is pending replaces it.
  application->RemoveTimeOut(_time, this);
  application->AddTimeOut(_time, this, _p_component, &IWDialog::checkActivateState);
}

void IWDialog::close() {
  _p_previous_activated_wnd = nullptr;
  if (GetVisibility() != CATDlgShow) return;
  RQ3CAAUtilsOSWindows::hideWindow(GetWindowHandle());
  SetVisibility(CATDlgHide);
  if (CATApplication* application = CATApplication::MainApplication())
    application->RemoveTimeOut(_time, this);
}

void IWDialog::onVisibilityNotification(CATCommand*, CATNotification*, void*) {
  if (GetVisibility() != CATDlgShow) return;
  _p_previous_activated_wnd = GetForegroundWindow();
  armCheck();
}

void IWDialog::onWindCloseNotification(CATCommand*, CATNotification*, void*) { close(); }

void IWDialog::startCheckActivateState(bool activate) {
  if (!CATApplication::MainApplication()) return;
  if (activate) _need_to_activate = true;
  _p_previous_activated_wnd = GetForegroundWindow();
  armCheck();
}

HRESULT IWDialog::stopCheckActivateState() {
  _p_previous_activated_wnd = nullptr;
  if (CATApplication* application = CATApplication::MainApplication())
    application->RemoveTimeOut(_time, this);
  return S_OK;
}

bool IWDialog::isOwnBrowserWindow(HWND active) {
  unsigned int browserProcess = 0;
  if (FAILED(getBrowserProcessId(browserProcess)) || browserProcess == 0) return false;
  DWORD owner = 0;
  GetWindowThreadProcessId(active, &owner);
  // A null window leaves owner at 0, and a browser process of 0 was refused above, so the two
  // cannot match by accident.
  if (!active || owner != browserProcess) return false;
  // A title that cannot be read is no developer-tools title.
  const std::u16string title = titleOf(active);
  const std::u16string prefix = kDevToolsPrefix;
  // Any window of the browser process without the prefix passes; only developer tools have their
  // address compared.
  if (title.compare(0, prefix.size(), prefix) != 0) return true;
  return title == prefix + withoutHttp(_url.GetText16());
}

void IWDialog::checkActivateState(CATCommand*, int, void*) {
  // Read from the static pointer rather than the client: after removeInstance a late callback
  // finds null and arms nothing further.
  IWDialog* dialog = _p_instance;
  if (!dialog) return;
  HWND own = dialog->GetWindowHandle();
  HWND active = GetForegroundWindow();
  if (own != active) {
    if (own && own == _p_previous_activated_wnd) {
      // It was active at the last check and lost it: to its own browser
      // window (its developer tools) it stays, to anything else it closes.
      if (!dialog->isOwnBrowserWindow(active)) {
        dialog->close();
        return;
      }
    } else if (IsWindowVisible(own)) {
      // The dialog is visible but was not the front window at the last look, as when the check
      // started with CATIA's main window in front. It closes unless startCheckActivateState asked
      // for activation.
      if (!_need_to_activate) {
        dialog->close();
        return;
      }
      SetActiveWindow(own);
      // The request is spent here, so the next check judges the dialog as usual.
      _need_to_activate = false;
    }
  }
  // Asked again, as SetActiveWindow may have changed the front window since active was read.
  _p_previous_activated_wnd = GetForegroundWindow();
  dialog->armCheck();
}
