/*
 * Runs the add-in session as one singleton that the host's callbacks carry from start to exit. The
 * constructor subscribes to the idle and error notifications, then sets up the configuration, the
 * debug flags, the logs and the browser check. The first idle moment makes the dialog and the
 * toolbar, and the toolbar's own notification passes a window handle on to the dialog and the
 * web-client manager. The main window's deletion leads through removeInstance to the destructor.
 * _webview2 and _batch, settled at start, decide what is made later, and _socket_port keeps the
 * companion's port between requests.
 */
#include "RQ3CAASession.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATCallbackManager.h"
#include "CATCommandSelector.h"
#include "CATDlgDocument.h"
#include "CATLib.h"
#include "EdgeBrowserWindow.h"
#include "ErrorTypeDebugLogFile.h"
#include "IWActiveViewerFeedbackListener.h"
#include "IWDialog.h"
#include "IWSettings.h"
#include "MemoryTypeDebugLogFile.h"
#include "PITManager.h"
#include "PITToolbar.h"
#include "QVDebugLogFile.h"
#include "QVManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "SOCKManager.h"
#include "TLBENVManager.h"
#include "TLBGatewayRule.h"
#include "UTILFile.h"
#include "WinCRT.h"
#include "WinError.h"

CATImplementClass(RQ3CAASession, Implementation, CATBaseUnknown, CATNull);

const CATUnicodeString RQ3CAASession::_CteCATERRORLOG_VAR_ENV("CATErrorLog");
const CATUnicodeString RQ3CAASession::_CteCATTEMP_VAR_ENV("CATTemp");

RQ3CAASession* RQ3CAASession::_p_instance = nullptr;

namespace {

const char kUserProfile[] = "USERPROFILE";
const char kUserFolder[] = ".Klix";
const char kCacheFolder[] = "Cache";
const char kCatiaFolder[] = "CATIA";
const char kBrowserFolder[] = "EBWebView";
const char kClearCacheMarker[] = "clear_cache_catia";
const char kBatchArgument[] = "-batch";
const char kTraceKey[] = "file=";
const char kTraceEnd[] = ",";
const char kUnhandledError[] = "CATUnhandledErrorNotif";
const char kSocketPortKey[] = "Klix_socket_port";

// An unset variable and an empty one both count as missing.
bool environment(const char* name, CATUnicodeString& value) {
  return CATLibSucceeded(CATGetEnvValue(name, value)) && !value.IsNull();
}

// The main window's callback manager; null without the host's frame.
CATCallbackManager* mainWindowCallbacks() {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATDlgDocument* main = frame ? frame->GetApplicationDocument() : nullptr;
  return main ? main->GetCallbackManager() : nullptr;
}

// Whether the toolbar is still one of the main window's (it goes with it).
bool alive(PITToolbar* toolbar) {
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  CATDlgDocument* main = frame ? frame->GetApplicationDocument() : nullptr;
  if (!toolbar || !main) return false;
  // Compares addresses without reading through the toolbar pointer, so it can be asked about a
  // toolbar that has already been deleted.
  for (CATDialog* child : main->GetChildren())
    if (child == toolbar) return true;
  return false;
}

CATCallbackManager* selectorCallbacks() {
  return CATCommandSelector::GetCommandSelectorInstance()->GetCallbackManager();
}

CATCallbackManager* applicationCallbacks() {
  CATApplication* application = CATApplication::MainApplication();
  return application ? application->GetDefaultCallbackManager() : nullptr;
}

// The companion client for one request of the session's. A command that runs
// may hold the process's client already (its configuration manager, its
// worker and the save's state command keep it): that one is used and left to
// them; only a client made here is deleted after the request.
class CompanionForOneRequest {
 public:
  explicit CompanionForOneRequest(int port)
      : _made(!SOCKManager::instanceExists()), _client(SOCKManager::getInstance(port)) {}
  ~CompanionForOneRequest() {
    // Deleting null does nothing, so a client that could not be made needs no test here.
    if (_made) delete _client;
  }
  // A copy would delete the same client a second time.
  CompanionForOneRequest(const CompanionForOneRequest&) = delete;
  CompanionForOneRequest& operator=(const CompanionForOneRequest&) = delete;
  SOCKManager* operator->() const { return _client; }
  explicit operator bool() const { return _client != nullptr; }

 private:
  // Declared before _client and therefore initialised first: the question whether a client exists
  // must come before getInstance can make one. In the other order a client made here would look
  // like somebody else's and would stay undeleted.
  bool _made;
  SOCKManager* _client;
};

}  // namespace

// ---- The singleton ------------------------------------------------------------------

RQ3CAASession* RQ3CAASession::createInstance() {
  // _p_instance is set once the constructor has returned. Code that runs inside the constructor
  // must not ask for the session, as it would find null and begin to make another.
  if (!_p_instance) _p_instance = new (std::nothrow) RQ3CAASession;
  return _p_instance;
}

RQ3CAASession* RQ3CAASession::getInstance() { return createInstance(); }

HRESULT RQ3CAASession::removeInstance() {
  RQ3CAASession* session = _p_instance;
  // Cleared before the release, so that nothing called from the destructor finds a session that is
  // going away; a second call finds null and does nothing.
  _p_instance = nullptr;
  if (session) session->Release();
  return S_OK;
}

// ---- Start ------------------------------------------------------------------------

RQ3CAASession::RQ3CAASession() {
  // The subscriptions come before the configuration and do not depend on it, so the toolbar is
  // made at the idle moment even when the configuration fails.
  _idle_subscription =
      selectorCallbacks()->AddCallback(this, (CATSubscriberMethod)&RQ3CAASession::onNoMoreActivatedCATCommand,
                                       CATCommandSelector::NoMoreActivatedCATCommand());
  if (CATCallbackManager* application = applicationCallbacks())
    _error_subscription = application->AddCallback(
        this, (CATSubscriberMethod)&RQ3CAASession::onUnhandledErrorNotif, kUnhandledError);

  RQ3CAAEnvConfig* configuration = RQ3CAAEnvConfig::getInstance();
  // On failure the flags, the logs and the browser check are skipped. _webview2 then stays 0,
  // which also keeps the dialog from being made later.
  if (configuration && SUCCEEDED(configuration->init())) {
    // The debug flags come from the companion, on a connection of their own.
    RQ3CAADebugOptions::createInstance();
    int port = 0;
    // Reads the configuration, so it has to follow init().
    getSocketPort(port);
    CompanionForOneRequest companion(port);
    if (companion) {
      CATUnicodeString settings;
      companion->getDebugOptions(settings);
      // An empty answer leaves the flags as they are.
      if (!settings.IsNull()) RQ3CAADebugOptions::setDebugSettingsValue(CATString(settings.CastToCharPtr()));
    }

    QVDebugLogFile::createInstance();
    ErrorTypeDebugLogFile::createInstance();
    MemoryTypeDebugLogFile::createInstance();

    // The result is dropped on purpose: E_FAIL is the ordinary answer when no marker asks for a
    // deletion.
    clearWebView2Cache();
    checkWebView2Env();

    // _webview2 was set by the check just above, so the two cannot be swapped.
    if (configuration->QVHostedClientDefined() && _webview2) {
      // The argument counts at whatever position it stands. A batch run gets neither the settings
      // nor the listener, but still gets the manager.
      if (CATApplication* application = CATApplication::MainApplication())
        for (int i = 0; i < application->GetArgumentCount(); ++i)
          if (application->GetArgument(i) == kBatchArgument) _batch = 1;
      if (!_batch) {
        IWSettings::createInstance();
        IWActiveViewerFeedbackListener::createInstance();
      }
      _p_qv_manager = QVManager::createInstance();
    }
  }
  // Outside the configuration's branch, because the decision at exit needs the list even when the
  // configuration failed.
  createFilesNotExeDGList();
}

HRESULT RQ3CAASession::getSocketPort(int& port) {
  RQ3CAAEnvConfig* configuration = RQ3CAAEnvConfig::getInstance();
  // 0 means not yet known, so the configuration is read again at each call until it yields a
  // number. A value of "5012" is kept as 5012, while text without a leading number leaves 0. The
  // method returns S_OK in both cases.
  if (_socket_port == 0 && configuration) {
    CATUnicodeString value;
    int read = 0;
    if (SUCCEEDED(configuration->getVarEnvValue(kSocketPortKey, value)) && !value.IsNull() &&
        std::sscanf(value.CastToCharPtr(), "%d", &read) == 1)
      _socket_port = read;
  }
  port = _socket_port;
  return S_OK;
}

HRESULT RQ3CAASession::clearWebView2Cache() {
  CATUnicodeString profile;
  if (!environment(kUserProfile, profile)) return E_FAIL;
  // For a profile folder P the marker is P\.Klix\Cache\clear_cache_catia, and the folder to delete
  // is P\.Klix\Cache\CATIA\EBWebView. The rest of the cache stays.
  const CATUnicodeString cache = profile + "\\" + kUserFolder + "\\" + kCacheFolder;
  const CATUnicodeString marker = cache + "\\" + kClearCacheMarker;
  if (!UTILFile::existingFile(marker)) return E_FAIL;
  // Deleted as the file system reaches it: a link in the browser folder's place goes alone.
  const HRESULT rc =
      UTILFile::deleteDirectoryAndContents(cache + "\\" + kCatiaFolder + "\\" + kBrowserFolder);
  // The marker goes whatever became of the folder: it asks only once.
  UTILFile::deleteFile(marker);
  return rc;
}

// The contextual menus read the answer from the toolbar environment when they are built.
HRESULT RQ3CAASession::checkWebView2Env() {
  _webview2 = 0;
  _webview2 = EdgeBrowserWindow::isEdgeBrowserEnabled() ? 1 : 0;
  TLBENVManager::setEdgeEnabled(_webview2 != 0);
  return S_OK;
}

void RQ3CAASession::createFilesNotExeDGList() { TLBGatewayRule::getBatchScripts(_batch_scripts); }

// ---- The host's moments -------------------------------------------------------------

void RQ3CAASession::onNoMoreActivatedCATCommand(CATCallbackEvent, void*, CATNotification*, CATSubscriberData,
                                                CATCallback) {
  // Makes this a one-time step; still subscribed, the session would make another toolbar at the
  // next idle moment.
  selectorCallbacks()->RemoveCallback(_idle_subscription);
  _idle_subscription = 0;
  // Without a main window there is no deletion callback, and the session then lasts until
  // removeInstance is called from elsewhere.
  if (CATCallbackManager* main = mainWindowCallbacks())
    _deletion_subscription = main->AddCallback(this, (CATSubscriberMethod)&RQ3CAASession::onDeleteApplication,
                                               CATCommand::Delete());
  // Stays null in a batch run or without the browser, which is why onPITCreated tests it.
  if (!_batch && _webview2) _p_dialog = IWDialog::createInstance();
  _p_toolbar = new (std::nothrow) PITToolbar;
  if (_p_toolbar)
    _toolbar_subscription = _p_toolbar->GetCallbackManager()->AddCallback(
        this, (CATSubscriberMethod)&RQ3CAASession::onPITCreated, PITToolbar::PITCreated());
}

void RQ3CAASession::onPITCreated(CATCallbackEvent, void*, CATNotification*, CATSubscriberData, CATCallback) {
  PITManager* manager = PITManager::getInstance();
  HWND field = manager ? manager->getWindowHandle() : nullptr;
  if (field) {
    if (_p_dialog) _p_dialog->setPITHandle(field);
    if (_p_qv_manager) _p_qv_manager->setPITHandle(field);
  }
  // Unsubscribed even when no handle was found, so the notification is handled once.
  if (alive(_p_toolbar)) _p_toolbar->GetCallbackManager()->RemoveCallback(_toolbar_subscription);
  _toolbar_subscription = 0;
}

void RQ3CAASession::onUnhandledErrorNotif(CATCallbackEvent, void*, CATNotification*, CATSubscriberData,
                                          CATCallback) {
  // Removed before anything else, so that a further error during the report does not come back in
  // here.
  if (CATCallbackManager* application = applicationCallbacks())
    application->RemoveCallback(_error_subscription);
  _error_subscription = 0;
  if (!RQ3CAADebugOptions::getDebugPreserveComFilesValue()) return;
  // An empty result is not filtered out: the companion is told even when no trace was found.
  const CATUnicodeString trace = getAbendTraceFile();
  int port = 0;
  getSocketPort(port);
  CompanionForOneRequest companion(port);
  if (companion) companion->sendAbendTracePath(trace);
}

CATUnicodeString RQ3CAASession::getAbendTraceFile() {
  CATUnicodeString result;
  CATUnicodeString log;
  if (!environment(_CteCATERRORLOG_VAR_ENV.CastToCharPtr(), log)) return result;
  FILE* file = win_fopen(log.CastToCharPtr(), "r");
  if (!file) return result;
  // The last complete line: pieces of a longer line are joined up to its line feed.
  std::string last, current;
  char piece[512];
  // fgets fills at most 511 characters, so a line of 1000 characters and its line feed arrives as
  // 511 and 490, and is complete at the second piece. Text after the last line feed stays in
  // current and is left out.
  while (std::fgets(piece, sizeof piece, file)) {
    current += piece;
    if (!current.empty() && current.back() == '\n') {
      last = current;
      current.clear();
    }
  }
  std::fclose(file);
  // In "x file=a.txt, y" the key is at 2, the name starts at 7 and the comma is at 12, which gives
  // "a.txt"; with CATTemp set to T the result is T\a.txt. A line without the key or without a
  // comma after it gives an empty result.
  const size_t key = last.find(kTraceKey);
  if (key == std::string::npos) return result;
  const size_t from = key + std::strlen(kTraceKey);
  const size_t end = last.find(kTraceEnd, from);
  if (end == std::string::npos) return result;
  const CATUnicodeString name(last.substr(from, end - from).c_str());
  CATUnicodeString temp;
  if (name.IsNull() || !environment(_CteCATTEMP_VAR_ENV.CastToCharPtr(), temp)) return result;
  return temp + "\\" + name;
}

bool RQ3CAASession::isDisconnectGateway() { return TLBGatewayRule::isDisconnectGateway(_batch_scripts); }

void RQ3CAASession::onDeleteApplication(CATCallbackEvent, void*, CATNotification*, CATSubscriberData,
                                        CATCallback) {
  if (isDisconnectGateway()) {
    int port = 0;
    getSocketPort(port);
    // A running command's client goes on after this request: the request
    // takes a connection of its own and leaves the command's as it was.
    CompanionForOneRequest companion(port);
    if (companion) companion->disconnectGatewayOnItsOwnConnection();
  }
  // Has to be the last step: it can delete this very object, so no member may be touched
  // afterwards, and the port above is read from the configuration that the destructor removes.
  removeInstance();
}

// ---- End ----------------------------------------------------------------------------

RQ3CAASession::~RQ3CAASession() {
  // removeInstance has already cleared the pointer; this covers a session released in another way,
  // and the comparison spares a pointer to a different one.
  if (_p_instance == this) _p_instance = nullptr;
  _socket_port = 0;
  _batch = 0;
  _webview2 = 0;
  // Still set only when the host ends before its first idle moment.
  if (_idle_subscription) selectorCallbacks()->RemoveCallback(_idle_subscription);
  _idle_subscription = 0;
  // The main window is going: its subscriptions go with it.
  _deletion_subscription = 0;
  if (_error_subscription)
    if (CATCallbackManager* application = applicationCallbacks())
      application->RemoveCallback(_error_subscription);
  _error_subscription = 0;
  // The toolbar may have gone with the main window already, and then its callback manager must not
  // be reached.
  if (_toolbar_subscription && alive(_p_toolbar))
    _p_toolbar->GetCallbackManager()->RemoveCallback(_toolbar_subscription);
  _toolbar_subscription = 0;

  // Broadly the reverse of the start: the web-client manager, made last, goes first, and the debug
  // flags and the configuration, made first, go last. The calls run even when the constructor
  // skipped making these objects.
  QVManager::destroyInstance();
  _p_qv_manager = nullptr;
  IWSettings::removeInstance();
  IWActiveViewerFeedbackListener::removeInstance();
  QVDebugLogFile::destroyInstance();
  ErrorTypeDebugLogFile::destroyInstance();
  MemoryTypeDebugLogFile::destroyInstance();
  EdgeBrowserWindow::releaseEdgeView();
  RQ3CAADebugOptions::removeInstance();
  RQ3CAAEnvConfig::removeInstance();

  // Forgotten and not deleted, as both belong to the host's frame.
  _p_toolbar = nullptr;
  _p_dialog = nullptr;
  _batch_scripts.RemoveAll();
}
