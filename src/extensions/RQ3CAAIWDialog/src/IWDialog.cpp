#include "IWDialog.h"

#include "APIDialog.h"
#include "CATApplicationFrame.h"
#include "CATDlgDocument.h"
#include "EdgeBrowserWindow.h"

CATImplementClass(IWDialog, Implementation, CATDlgDialog, CATNull);

const int IWDialog::CteWINDOW_WIDTH = 350;
const int IWDialog::CteWINDOW_HEIGHT = 550;

IWDialog* IWDialog::_p_instance = nullptr;

namespace {

const char kComponentName[] = "IWQVComponent";  // its pages are of the kind "QVPanels"
const CATDlgStyle kStyle = 0x104000;

}  // namespace

IWDialog::IWDialog(CATDialog* father) : CATDlgDialog(father, "IWDialog", kStyle) {}

IWDialog::~IWDialog() {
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
  SetVisibility(CATDlgHide);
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
