/*
 * Opens, finds and closes the web-client window and keeps the configuration it is built from.
 * createWindow fetches the reply, setConfigurations cuts it into the statics, and
 * createPinnedWindow passes them to a new editor and subscribes to the window's deletion. Tab and
 * message calls look the window up in the host's layout each time, so a deleted window simply
 * counts as absent. _tokens is shared by configuration, tab calls and deletion, and its first
 * entry names the window in the closing message. The handle given to setPITHandle is read when a
 * window or tab is made, so it has to be set before.
 */
#include "QVManager.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

#include "CATCallbackManager.h"
#include "CATCommand.h"
#include "CATFrmLayout.h"
#include "CATFrmWindow.h"
#include "CATInstantiateComponent.h"
#include "ENVManager.h"
#include "QVDebugLogFile.h"
#include "QVFrmEditor.h"
#include "QVIHMFrmWindow.h"
#include "QVRootObjectHandle.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAAEnvConfig.h"
#include "SOCKDebugLogFile.h"
#include "SOCKManager.h"
#include "UTILString.h"

CATImplementClass(QVManager, Implementation, CATBaseUnknown, CATNull);

const char QVManager::_CteCLASS_NAME[] = "QVManager::";

QVManager* QVManager::_p_instance = nullptr;
// The configuration outlives the instance: a new manager starts from the last values. An address
// no reply has carried is passed on as "unknown".
CATUnicodeString QVManager::_qv_url_base("unknown");
CATUnicodeString QVManager::_toolbar_url("unknown");
CATUnicodeString QVManager::_token_prefix;
CATUnicodeString QVManager::_active_token;
CATListValCATUnicodeString QVManager::_tokens;

namespace {

const char kWindowClass[] = "QVIHMFrmWindow";
const char kRootObjectType[] = "QVRootObject";
const char kParamSeparator[] = "__param__";
const char kKeyUrl[] = "qv_url";
const char kKeyToolbarUrl[] = "toolbar_url";
const char kKeyTokenPrefix[] = "token_prefix";
const char kKeyActiveToken[] = "active_token";
const char kKeyTokens[] = "tokens";

QVDebugLogFile* log() { return QVDebugLogFile::getInstance(); }

std::string context(const char* operation) { return std::string(QVManager::_CteCLASS_NAME) + operation; }

// Tokens are credentials: the log shows them masked.
std::string masked(const CATUnicodeString& token) {
  return SOCKDebugLogFile::maskValue(token.CastToCharPtr());
}

std::string maskedList(const CATUnicodeString& blankSeparated) {
  const std::string text = blankSeparated.CastToCharPtr();
  std::string out;
  size_t i = 0;
  // The bound includes the text's size so that a trailing blank still yields its empty last piece.
  // For "t1 t2" the pieces start at 0 and 3, then i becomes 6 and the loop ends.
  while (i <= text.size()) {
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    out += SOCKDebugLogFile::maskValue(text.substr(i, j - i));
    if (j < text.size()) out += ' ';
    i = j + 1;
  }
  return out;
}

// Unlike with strcmp, a non-zero result counts as a match here; case is ignored, so "QV_URL"
// matches "qv_url".
bool sameKey(const CATUnicodeString& key, const char* name) { return key.Compare(name) != 0; }

// The class name must match exactly; a null object is no match, so callers need not test for it.
bool isClassOf(const CATBaseUnknown* object) { return object && std::string(object->IsA()) == kWindowClass; }

// The handle as the companion reads it: its value in signed 32-bit decimal.
CATUnicodeString originId(HWND handle) {
  // Only the low 32 bits are kept: 0xFFFFFFFE is printed as -2.
  const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
  char text[32];
  std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
  return CATUnicodeString(text);
}

bool isNumber(const CATUnicodeString& text) {
  const std::string s = text.CastToCharPtr();
  // Nine digits at most, so that the value fits an int: 999999999 is below 2147483647. Signs and
  // blanks are refused too.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- life cycle

QVManager* QVManager::createInstance() {
  if (_p_instance) {
    log()->writeMsg("warning instance already created %p", static_cast<void*>(_p_instance));
    return _p_instance;
  }
  _p_instance = new (std::nothrow) QVManager;
  return _p_instance;
}

QVManager* QVManager::getInstance() { return _p_instance; }

void QVManager::destroyInstance() {
  if (!_p_instance) return;
  QVManager* manager = _p_instance;
  delete manager;
  _p_instance = nullptr;
}

QVManager::QVManager() : _pit_handle(nullptr), _closed_by_system(0), _delete_subscription(0) {
  const std::string name = context("QVManager");
  log()->writeMsg("Enter %s : %p", name.c_str(), static_cast<void*>(this));
  // A root object already held is reused. The reference obtained here passes to qvroot, so it is
  // not released in this constructor. If creation fails the manager still works, and the editor
  // skips its UI activation.
  if (!qvroot::get()) {
    void* root = nullptr;
    const HRESULT rc = CATInstantiateComponent(kRootObjectType, IID_CATBaseUnknown, &root);
    if (SUCCEEDED(rc) && root)
      qvroot::set(static_cast<CATBaseUnknown*>(root));
    else
      log()->writeMsg("Cannot create QVRootObject instance : rc = %d, _p_instance=%p", static_cast<int>(rc),
                      static_cast<void*>(_p_instance));
  }
  log()->writeMsg("Exit %s", name.c_str());
}

QVManager::~QVManager() {
  // Cleared first, so that a deletion event arriving during destruction is ignored by
  // onDeleteQvHostedPin. It also covers a manager deleted without destroyInstance.
  if (_p_instance == this) _p_instance = nullptr;
  // The window may outlive the manager: it must not call back into it.
  if (_delete_subscription)
    if (QVIHMFrmWindow* window = getPinnedWindow())
      window->GetCallbackManager()->RemoveCallback(_delete_subscription);
  qvroot::release();
  _pit_handle = nullptr;
  _closed_by_system = 0;
  _delete_subscription = 0;
}

// ---------------------------------------------------------------- the window

long QVManager::openWindow() { return isOpen() ? toFront() : createWindow(); }

long QVManager::createWindow() {
  ENVManager* environment = ENVManager::getInstance();
  if (!environment) return E_FAIL;
  SOCKManager* socket = environment->getSocket();
  if (!socket) return 0;
  CATUnicodeString reply;
  socket->getQVPropertiesCommand(reply);  // an empty reply keeps the values held
  setConfigurations(reply);
  return pinWindow();
}

long QVManager::pinWindow() { return createPinnedWindow(); }

long QVManager::createPinnedWindow() {
  // With a window already open, the new configuration has been stored by createWindow but the
  // window is not rebuilt.
  if (getPinnedWindow()) {
    log()->writeMsg("pinned window already exists");
    return 0;
  }
  // The editor's pointer is not kept; closePinnedWindow gets it back from the window.
  QVFrmEditor* editor = new QVFrmEditor;
  CATFrmWindow* window = editor->CreateDefaultWindow(_toolbar_url, _qv_url_base, _token_prefix, _active_token,
                                                     _tokens, _pit_handle);
  if (window)
    _delete_subscription = window->GetCallbackManager()->AddCallback(&QVManager::onDeleteQvHostedPin,
                                                                     CATCommand::Delete(), this);
  return 0;
}

QVIHMFrmWindow* QVManager::getPinnedWindow() {
  QVIHMFrmWindow* found = nullptr;
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (layout) {
    CATListPtrCATFrmWindow windows = layout->GetWindowList();
    for (int i = 1; i <= windows.Size(); ++i) {
      CATFrmWindow* window = windows[i];
      if (!isClassOf(window)) continue;
      log()->writeMsg("Quill View Window found");
      found = dynamic_cast<QVIHMFrmWindow*>(window);
    }
  }
  log()->writeMsg("Exit %s : %p", context("getPinnedWindow").c_str(), static_cast<void*>(found));
  return found;
}

long QVManager::toFront() {
  log()->writeMsg("to front pin window");
  QVIHMFrmWindow* window = getPinnedWindow();
  if (!window) return 0;
  // Through the window's own notification, so that it knows it is no longer minimised.
  if (window->GetMDIState() == CATFrmMDIMinimized)
    window->SendNotification(window, window->GetRestoreNotification());
  return window->activateWindow();
}

unsigned char QVManager::isOpen() { return getPinnedWindow() ? 1 : 0; }

long QVManager::closeWindow(unsigned char closed_by_system) {
  if (QVIHMFrmWindow* window = getPinnedWindow())
    window->SendNotification(window, window->GetMDICloseNotification());
  _closed_by_system = closed_by_system;
  closePinnedWindow();
  return 0;
}

// Looks the window up again instead of taking the caller's pointer, since the window may have left
// the layout meanwhile. Without a window or an editor nothing is closed.
long QVManager::closePinnedWindow() {
  QVIHMFrmWindow* window = getPinnedWindow();
  if (window && window->GetEditor()) window->GetEditor()->Close();
  return 0;
}

void QVManager::onDeleteQvHostedPin(CATCallbackEvent, void*, CATNotification*, CATSubscriberData data,
                                    CATCallback) {
  auto* manager = static_cast<QVManager*>(data);
  // The pointer is compared with the singleton before any use, so an event that still carries a
  // destroyed manager's address is dropped while no other manager exists.
  if (manager && manager == _p_instance) manager->onPinnedWindowDeleted();
}

void QVManager::onPinnedWindowDeleted() {
  // The message has to go out before the tokens are cleared, because it names the first of them.
  // The flag is reset so that it applies to one deletion only, and the subscription number is
  // forgotten along with its window. The addresses and the active token stay for the next window.
  if (!_closed_by_system) sendQvhClosingMessage();
  _closed_by_system = 0;
  _delete_subscription = 0;
  _tokens.RemoveAll();
}

long QVManager::sendQvhClosingMessage() {
  RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
  CATUnicodeString portText;
  if (!config || FAILED(config->getVarEnvValue(_CteKLIX_SOCKET_PORT, portText)) || !isNumber(portText))
    return E_FAIL;
  int port = 0;
  if (portText.ConvertToNum(&port) != 1) return E_FAIL;
  // Has to be asked before getInstance: a client obtained just for this message is deleted at the
  // end, while one that existed already is left to its other users.
  const bool existed = SOCKManager::instanceExists();
  SOCKManager* socket = SOCKManager::getInstance(port);
  long rc = E_FAIL;
  if (socket && _tokens.Size() > 0) {
    // SOCKManager writes the token as a JSON string, escaped.
    socket->sendQvhClosing(originId(_pit_handle), _tokens[1]);
    rc = 0;
  }
  if (!existed) delete socket;
  return rc;
}

long QVManager::isAnQVWindow(CATFrmWindow* window, unsigned char& result) {
  result = 0;
  if (isClassOf(window)) {
    result = 1;
    log()->writeMsg("it is an Quill View window");
  }
  return 0;
}

long QVManager::isActiveWindow(unsigned char& result) {
  result = 0;
  CATFrmLayout* layout = CATFrmLayout::GetCurrentLayout();
  if (layout && isClassOf(layout->GetCurrentWindow())) {
    result = 1;
    log()->writeMsg("Quill View is active window");
  }
  return 0;
}

// ---------------------------------------------------------------- tabs and messages

long QVManager::createTab(const CATUnicodeString& token, unsigned char activate) {
  QVIHMFrmWindow* window = getPinnedWindow();
  if (!window) return 0;
  const long rc = window->createTab(_pit_handle, _qv_url_base, _token_prefix, token, activate);
  // Locate gives 0 for a token not in the list, so reopening a known token does not enter it
  // twice.
  if (!_tokens.Locate(token)) _tokens.Append(token);
  return rc;
}

long QVManager::activateTab(const CATUnicodeString& token) {
  QVIHMFrmWindow* window = getPinnedWindow();
  return window ? window->activateTab(token) : 0;
}

long QVManager::closeTab(const CATUnicodeString& token, const CATUnicodeString& next_token) {
  QVIHMFrmWindow* window = getPinnedWindow();
  if (!window) return 0;
  unsigned char last = 0;
  const long rc = window->closeTab(token, next_token, last);
  // Returns before RemoveValue on purpose of order: with the list {t1}, closing t1 closes the
  // window while t1 is still listed, so the deletion event can name it in the closing message.
  if (last) return closeWindow(0);
  _tokens.RemoveValue(token);
  return rc;
}

void QVManager::sendJsonMessage(const CATUnicodeString& target, const CATUnicodeString& text) {
  if (QVIHMFrmWindow* window = getPinnedWindow()) window->sendJsonMessage(target, text);
}

long QVManager::setAreDefaultContextMenusEnabled(unsigned char enabled) {
  QVIHMFrmWindow* window = getPinnedWindow();
  return window ? window->setAreDefaultContextMenusEnabled(enabled) : 0;
}

long QVManager::openToolbarDevToolsWindow() {
  QVIHMFrmWindow* window = getPinnedWindow();
  return window ? window->openToolbarDevToolsWindow() : E_FAIL;
}

void QVManager::setPITHandle(HWND handle) {
  if (handle) _pit_handle = handle;
}

// ---------------------------------------------------------------- configuration

long QVManager::setConfigurations(CATUnicodeString reply) {
  const std::string name = context("setConfigurations");
  // The reply carries the tokens: SOCKDebugLogFile's masking knows its "key=value" form.
  log()->writeMsg("Enter %s : %s", name.c_str(), SOCKDebugLogFile::maskTokens(reply.CastToCharPtr()).c_str());
  CATListValCATUnicodeString pieces;
  UTILString::split(reply, kParamSeparator, pieces);
  for (int i = 1; i <= pieces.Size(); ++i) {
    const CATUnicodeString& piece = pieces[i];
    if (piece.IsNull()) continue;
    // The first "=" splits the piece. A position of 0 would mean an empty key, so it is refused
    // like a missing "=".
    const int at = piece.SearchSubString("=");
    if (at <= 0) {
      log()->writeMsg("ERROR: invalid message format");
      continue;
    }
    const CATUnicodeString key = piece.SubString(0, at);
    // Everything after the first "=" belongs to the value. In "toolbar_url=a=b" it stands at 11 of
    // 15 characters, so 15 - 11 - 1 = 3 characters are taken from 12, giving "a=b".
    const CATUnicodeString value = piece.SubString(at + 1, piece.GetLengthInChar() - at - 1);
    if (sameKey(key, kKeyUrl)) {
      _qv_url_base = value;
      log()->writeMsg("[%s] : [%s]", kKeyUrl, _qv_url_base.CastToCharPtr());
    } else if (sameKey(key, kKeyToolbarUrl)) {
      _toolbar_url = value;
      log()->writeMsg("[%s] : [%s]", kKeyToolbarUrl, _toolbar_url.CastToCharPtr());
    } else if (sameKey(key, kKeyTokenPrefix)) {
      _token_prefix = value;
      log()->writeMsg("[%s] : [%s]", kKeyTokenPrefix, _token_prefix.CastToCharPtr());
    } else if (sameKey(key, kKeyActiveToken)) {
      _active_token = value;
      log()->writeMsg("[%s] : [%s]", kKeyActiveToken, masked(_active_token).c_str());
    } else if (sameKey(key, kKeyTokens)) {
      log()->writeMsg("[%s] : [%s]", kKeyTokens, maskedList(value).c_str());
      // split replaces the list's former contents. A trailing blank, or an empty value, leaves an
      // empty last entry, which is dropped: "t1 t2 " gives {t1, t2}. An empty entry in the middle
      // stays, so "t1  t2" gives three entries.
      UTILString::split(value, " ", _tokens);
      if (_tokens.Size() > 0 && _tokens[_tokens.Size()].IsNull()) _tokens.RemovePosition(_tokens.Size());
    } else {
      log()->writeMsg("ERROR : config name is unknown");
    }
  }
  log()->writeMsg("Exit %s", name.c_str());
  return 0;
}
