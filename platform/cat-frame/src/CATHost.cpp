/*
 * Builds, holds and tears down one in-process host: an application, optionally a frame with its
 * main window and status bar, and the automation objects that answer for them. HostBuilder
 * collects the settings, and build() copies them into a single shared Host record, which the
 * application, the automation objects and the cathost functions then read and change. Part of that
 * record is a log of calls and messages that callers can query. build() first removes the previous
 * host, so one host exists at a time, and startAddIns() needs a built application. Time-outs and
 * raised notifications run later, from the event loop.
 */
#include <algorithm>
#include <memory>
#include <mutex>

#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATCallbackManager.h"
#include "CATCommandStandIn.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATGetCATIALevelInfo.h"
#include "CATHostStandIn.h"
#include "CATIAApplication.h"
#include "CATIABase.h"
#include "CATIADocuments.h"
#include "CATIAfrGeneralWksAddin.h"
#include "CATInteractiveApplication.h"
#include "FrameImpl.h"
#include "ProcessThreadsApi.h"
#include "SystemConfiguration.h"
#include "WinCodePage.h"
#include "WinDesktop.h"
#include "WinUser.h"

CATImplementInterface(SystemConfiguration, CATBaseUnknown)
    CATImplementInterface(CATIAApplication, CATBaseUnknown)
        CATImplementInterface(CATIAfrGeneralWksAddin, CATBaseUnknown)

    // ---- The host's state ----------------------------------------------------------

    struct CATHostAccess {
  static CATApplication* newApplication(std::vector<std::string> args) {
    return new CATInteractiveApplication(std::move(args));
  }
  static CATApplicationFrame* newFrame(CATDlgDocument* doc) { return new CATApplicationFrame(doc); }
  static void setArguments(CATApplication* app, std::vector<std::string> args) {
    app->_arguments = std::move(args);
  }
  static std::vector<cathost::PendingTimeOut> timeOuts(const CATApplication* app) {
    std::vector<cathost::PendingTimeOut> out;
    for (const CATApplication::TimeOut& t : app->_timeOuts) out.push_back({t.milliseconds, t.client, t.due});
    return out;
  }
};

namespace {

// The state of the current host. application and frame are counted references that removeHost()
// releases; the destructors of both classes also clear their pointer here when it is their own.
struct Host {
  CATApplication* application = nullptr;
  CATApplicationFrame* frame = nullptr;
  std::string program;
  bool visible = true;
  bool fileAlerts = true;
  std::vector<bool> fileAlertsSet;
  bool applicationObject = true;
  bool levelInfo = true;
  int level[3] = {0, 0, 0};
  int configuration[3] = {0, 0, 0};
  std::string os;
  std::vector<HWND> panes;
  std::vector<cathost::StatusMessage> messages;
  int levelInfoCalls = 0;
  int applicationObjectCalls = 0;
  int displayUpdates = 0;
  std::vector<std::string> commandsStarted;
  // This vector and the three after it run in parallel: startAddIns() adds one element to each per
  // object made, and the lookups by class rely on the same index meaning the same add-in.
  std::vector<CATBaseUnknown*> addIns;  // counted
  std::vector<std::string> addInClasses;
  // By add-in: the headers it made and the tree it gave (counted).
  std::vector<std::vector<CATCommandHeader*>> addInHeaders;
  std::vector<CATCmdContainer*> addInToolbars;
};

// Made on first use and never deleted, so destructors that run at program exit can still reach it.
Host& host() {
  static Host* h = new Host;
  return *h;
}

BSTR newBSTR(const std::string& utf8) { return SysAllocString(win::utf8ToUtf16(utf8).c_str()); }

const int kStatusBarHeight = 24;

}  // namespace

class CATHostSystemConfiguration : public SystemConfiguration {
  CATDeclareClass;

 public:
  HRESULT get_Version(CATLONG& v) override { return answer(v, 0); }
  HRESULT get_Release(CATLONG& v) override { return answer(v, 1); }
  HRESULT get_ServicePack(CATLONG& v) override { return answer(v, 2); }
  HRESULT get_OperatingSystem(CATBSTR& os) override {
    ++host().applicationObjectCalls;
    os = newBSTR(host().os);
    return S_OK;
  }

 private:
  HRESULT answer(CATLONG& v, int i) {
    ++host().applicationObjectCalls;
    v = host().configuration[i];
    return S_OK;
  }
};
CATImplementClass(CATHostSystemConfiguration, Implementation, CATBaseUnknown, CATNull);

// The frame's automation object: a code extension of the frame's late type.
class CATHostApplicationObject : public CATIAApplication {
  CATDeclareClass;

 public:
  HRESULT get_Visible(CAT_VARIANT_BOOL& visible) override {
    ++host().applicationObjectCalls;
    visible = host().visible ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT put_Visible(CAT_VARIANT_BOOL visible) override {
    ++host().applicationObjectCalls;
    cathost::setVisible(visible != VARIANT_FALSE);
    return S_OK;
  }
  HRESULT get_FullName(CATBSTR& fullName) override {
    ++host().applicationObjectCalls;
    fullName = newBSTR(host().program);
    return S_OK;
  }
  HRESULT get_SystemConfiguration(SystemConfiguration*& configuration) override {
    ++host().applicationObjectCalls;
    configuration = new CATHostSystemConfiguration;
    return S_OK;
  }
  HRESULT get_Documents(CATIADocuments*& documents) override {
    ++host().applicationObjectCalls;
    documents = CATModelDocumentsCollection();
    return documents ? S_OK : E_FAIL;
  }
  // The command is only recorded, not run: its title joins commandsStarted() and the answer is
  // S_OK whatever the title. A null title is recorded as an empty string.
  HRESULT StartCommand(const CATBSTR& commandTitle) override {
    ++host().applicationObjectCalls;
    host().commandsStarted.push_back(commandTitle ? win::utf16ToUtf8(commandTitle) : std::string());
    return S_OK;
  }
  HRESULT get_DisplayFileAlerts(CAT_VARIANT_BOOL& alerts) override {
    ++host().applicationObjectCalls;
    alerts = host().fileAlerts ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT put_DisplayFileAlerts(CAT_VARIANT_BOOL alerts) override {
    ++host().applicationObjectCalls;
    host().fileAlerts = alerts != VARIANT_FALSE;
    host().fileAlertsSet.push_back(host().fileAlerts);
    return S_OK;
  }
};
CATImplementClass(CATHostApplicationObject, CodeExtension, CATBaseUnknown, CATNull);

namespace {

// Every automation object's Application: the frame's application object.
HRESULT frameApplication(CATIAApplication*& application) {
  // Cleared first, so the caller sees null on failure. On success the reference from
  // QueryInterface passes to the caller, who releases it.
  application = nullptr;
  CATApplicationFrame* frame = CATApplicationFrame::GetFrame();
  void* p = nullptr;
  if (!frame || FAILED(frame->QueryInterface(IID_CATIAApplication, &p)) || !p) return E_FAIL;
  application = static_cast<CATIAApplication*>(p);
  return S_OK;
}

// Registers once per process, whatever the number of hosts built. The creator looks at
// host().applicationObject on each call, which is how withoutApplicationObject() works without
// touching the dictionary.
void registerFrameExtensions() {
  static bool done = false;
  if (done) return;
  done = true;
  CATSetAutomationApplication(frameApplication);
  CATDictionaryAdd(
      "CATApplicationFrame", "CATIAApplication", "CATHostApplicationObject",
      []() -> CATBaseUnknown* { return host().applicationObject ? new CATHostApplicationObject : nullptr; });
}

}  // namespace

// ---- CATApplication ---------------------------------------------------------------

CATImplementClass(CATApplication, Implementation, CATBaseUnknown, CATNull);

CATApplication::CATApplication(std::vector<std::string> arguments) : _arguments(std::move(arguments)) {}

// The pending tasks hold this pointer, so they are cancelled before the object goes; a task left
// in the loop would run on a destroyed application.
CATApplication::~CATApplication() {
  if (host().application == this) host().application = nullptr;
  for (const TimeOut& t : _timeOuts) catloop::cancel(t.task);
  _timeOuts.clear();
  delete _callbacks;
}

// Runs callback once, after the delay, from the event loop; a client that wants a repeat adds the
// time-out again. A negative delay, a null callback or a call from another thread is ignored
// without notice. With the loop's clock at 1000 and a delay of 250, due is 1250.
void CATApplication::AddTimeOut(int milliseconds, CATCommand* client, void* data,
                                CATApplicationTimeOutCallback callback) {
  if (milliseconds < 0 || !callback || !catloop::onLoopThread()) return;
  // The task looks itself up when it runs: RemoveTimeOut may have dropped it.
  auto entry = std::make_shared<uint64_t>(0);
  const int64_t due = catloop::now() + milliseconds;
  const uint64_t task = catloop::schedule(milliseconds, [this, entry, milliseconds, client, data, callback] {
    auto it =
        std::find_if(_timeOuts.begin(), _timeOuts.end(), [&](const TimeOut& t) { return t.task == *entry; });
    if (it == _timeOuts.end()) return;
    // Dropped before the callback, which may itself add or remove time-outs and so change the
    // vector; the iterator isn't used afterwards.
    _timeOuts.erase(it);
    callback(client, milliseconds, data);
  });
  *entry = task;
  _timeOuts.push_back(TimeOut{task, milliseconds, client, due});
}

// Removes each entry with this delay and client; the data isn't compared, so two 500 ms time-outs
// of one client with different data both go.
void CATApplication::RemoveTimeOut(int milliseconds, CATCommand* client) {
  for (auto it = _timeOuts.begin(); it != _timeOuts.end();) {
    if (it->milliseconds == milliseconds && it->client == client) {
      catloop::cancel(it->task);
      it = _timeOuts.erase(it);
    } else {
      ++it;
    }
  }
}

CATCallbackManager* CATApplication::GetDefaultCallbackManager() {
  if (!_callbacks) _callbacks = new CATCallbackManager;
  return _callbacks;
}

CATApplication* CATApplication::MainApplication() { return host().application; }

void CATApplication::UpdateDisplay() { ++host().displayUpdates; }

CATImplementClass(CATInteractiveApplication, Implementation, CATApplication, CATNull);

CATInteractiveApplication::CATInteractiveApplication(std::vector<std::string> arguments)
    : CATApplication(std::move(arguments)) {}

CATInteractiveApplication::~CATInteractiveApplication() = default;

CATCallbackEvent CATInteractiveApplication::APPLICATION_ACTIVATED() {
  return "CATInteractiveApplication::APPLICATION_ACTIVATED";
}

CATCallbackEvent CATInteractiveApplication::APPLICATION_DEACTIVATED() {
  return "CATInteractiveApplication::APPLICATION_DEACTIVATED";
}

// An index out of range gives an empty string. After build() or setArguments(), index 0 is the
// program's full name and the caller's own arguments start at 1.
CATUnicodeString CATApplication::GetArgument(int index) const {
  CATUnicodeString out;
  if (index >= 0 && index < GetArgumentCount()) out.BuildFromUTF8(_arguments[static_cast<size_t>(index)]);
  return out;
}

// ---- CATApplicationFrame ----------------------------------------------------------

CATImplementClass(CATApplicationFrame, Implementation, CATBaseUnknown, CATApplicationFrame);

CATApplicationFrame::CATApplicationFrame(CATDlgDocument* document) : _document(document) {}

CATApplicationFrame::~CATApplicationFrame() {
  if (host().frame == this) host().frame = nullptr;
  if (_document) _document->Release();
}

CATApplicationFrame* CATApplicationFrame::GetFrame() { return host().frame; }

CATDlgWindow* CATApplicationFrame::GetMainWindow() const { return _document; }

void CATApplicationFrame::SetMessage(const CATUnicodeString& text, int type) {
  host().messages.push_back({text.ConvertToUTF8(), type});
  if (_document && _document->GetStatusBar())
    SetWindowTextW(_document->GetStatusBar()->GetWindowHandle(), text.GetText16().c_str());
}

// ---- Level information -------------------------------------------------------------

HRESULT CATGetCATIALevelInfo(CATIALevelInfo* info) {
  Host& h = host();
  ++h.levelInfoCalls;
  if (!info || !h.application || !h.levelInfo) return E_FAIL;
  *info = CATIALevelInfo{h.level[0], h.level[1], h.level[2]};
  return S_OK;
}

// ---- The builder ------------------------------------------------------------------

namespace cathost {

HostBuilder::HostBuilder()
    : _program("C:\\Program Files\\Dassault Systemes\\B28\\win_b64\\code\\bin\\CNEXT.exe") {}

HostBuilder& HostBuilder::arguments(const std::vector<std::string>& args) {
  _arguments = args;
  return *this;
}
HostBuilder& HostBuilder::program(const std::string& fullName) {
  _program = fullName;
  return *this;
}
HostBuilder& HostBuilder::visible(bool visible) {
  _visible = visible;
  return *this;
}
HostBuilder& HostBuilder::onMonitor(HMONITOR monitor) {
  _hasMonitor = true;
  _monitor = monitor;
  return *this;
}
// Cancels an earlier onMonitor(), as onMonitor() overrides an earlier rectangle: the later call
// decides where the window goes.
HostBuilder& HostBuilder::mainWindowRect(const RECT& rect) {
  _hasMonitor = false;
  _rect = rect;
  return *this;
}
HostBuilder& HostBuilder::statusBarPanes(const std::vector<std::string>& classNames) {
  _panes = classNames;
  return *this;
}
HostBuilder& HostBuilder::levelInfo(int version, int release, int servicePack) {
  _levelInfo = true;
  _level[0] = version;
  _level[1] = release;
  _level[2] = servicePack;
  return *this;
}
HostBuilder& HostBuilder::withoutLevelInfo() {
  _levelInfo = false;
  return *this;
}
HostBuilder& HostBuilder::systemConfiguration(int version, int release, int servicePack,
                                              const std::string& os) {
  _configuration[0] = version;
  _configuration[1] = release;
  _configuration[2] = servicePack;
  _os = os;
  return *this;
}
HostBuilder& HostBuilder::withoutApplicationObject() {
  _applicationObject = false;
  return *this;
}
HostBuilder& HostBuilder::withoutFrame() {
  _frame = false;
  return *this;
}
HostBuilder& HostBuilder::commandHeaders(const std::vector<std::string>& ids) {
  _headers = ids;
  return *this;
}

// Replaces the current host by one with the collected settings and returns its application,
// borrowed: the host keeps the reference until removeHost(). The calling thread becomes the loop's
// thread. removeHost() must come first, since it clears the record that the following lines fill.
CATApplication* HostBuilder::build() {
  removeHost();
  registerFrameExtensions();
  catloop::bindToCurrentThread();
  Host& h = host();
  h.program = _program;
  h.visible = _visible;
  h.applicationObject = _applicationObject;
  h.levelInfo = _levelInfo;
  for (int i = 0; i < 3; ++i) {
    h.level[i] = _level[i];
    h.configuration[i] = _configuration[i];
  }
  h.os = _os;
  std::vector<std::string> args{_program};
  args.insert(args.end(), _arguments.begin(), _arguments.end());
  h.application = CATHostAccess::newApplication(std::move(args));
  if (!_frame) {
    catframe::impl::startFrame(nullptr, _headers);
    return h.application;
  }

  auto* document = new CATDlgDocument(nullptr, "CATIA V5");
  RECT r = _rect;
  // The monitor's work area leaves out the taskbar. GetMonitorInfoA needs cbSize set beforehand;
  // if it fails, the window falls back to _rect.
  if (_hasMonitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(_monitor, &info)) r = info.rcWork;
  }
  // DRECT takes a position and a size, not two corners: a RECT of 100, 50, 1100, 850 becomes 100,
  // 50, 1000, 800, and the status bar then sits at y 776 within the window.
  const int width = r.right - r.left, height = r.bottom - r.top;
  document->SetRectDimensionsEx(DRECT{r.left, r.top, width, height}, 1);
  CATDlgStatusBar* bar = document->GetStatusBar();
  bar->SetRectDimensionsEx(DRECT{0, height - kStatusBarHeight, width, kStatusBarHeight}, 0);
  // Integer division, and the empty case avoids dividing by zero. A width of 1000 and three panes
  // give 333 each, at x 0, 333 and 666; the last pixel stays uncovered.
  const int paneWidth = _panes.empty() ? 0 : width / static_cast<int>(_panes.size());
  int x = 0;
  for (const std::string& cls : _panes) {
    win::desktop::WindowSpec pane;
    pane.className = cls;
    pane.parent = bar->GetWindowHandle();
    pane.rect = RECT{x, 0, x + paneWidth, kStatusBarHeight};
    x += paneWidth;
    h.panes.push_back(win::desktop::createWindow(pane));
  }
  HWND main = document->GetWindowHandle();
  if (_visible) {
    document->SetVisibility(CATDlgShow);
    win::desktop::setForegroundWindow(main);
  }
  h.frame = CATHostAccess::newFrame(document);
  catframe::impl::startFrame(document, _headers);
  return h.application;
}

namespace {

// The add-ins' toolbars, in the add-ins' order.
std::vector<CATCmdContainer*> addInToolbarViews() {
  std::vector<CATCmdContainer*> views;
  for (CATCmdContainer* tree : host().addInToolbars)
    if (tree && tree->IsToolbar()) views.push_back(tree);
  return views;
}

void hideToolbars() {
  for (CATCmdContainer* toolbar : addInToolbarViews()) toolbar->Hide(1);
}

}  // namespace

// Ends the current host. Each pointer is checked, so a call without a host is fine, as on the
// first build(). Settings such as visible, os and level are not cleared here, because build()
// overwrites them.
void removeHost() {
  Host& h = host();
  // The frame closes: its toolbars are hidden while everything still exists.
  hideToolbars();
  // The windows go first (their editors close); the loop ends with the host:
  // delayed destructions are carried out while the host still exists.
  catframe::impl::endFrame();
  catloop::reset();
  catcommand::reset();
  // Released after the loop has ended, with the fields still set: the destructors compare them
  // with this. Setting them to null afterwards covers a frame or application that someone else
  // still holds.
  if (h.frame) h.frame->Release();
  if (h.application) h.application->Release();
  h.frame = nullptr;
  h.application = nullptr;
  for (CATBaseUnknown* addIn : h.addIns) addIn->Release();
  h.addIns.clear();
  h.addInClasses.clear();
  for (CATCmdContainer* tree : h.addInToolbars)
    if (tree) tree->Release();
  h.addInToolbars.clear();
  for (const std::vector<CATCommandHeader*>& made : h.addInHeaders)
    for (CATCommandHeader* header : made) header->Release();
  h.addInHeaders.clear();
  h.panes.clear();
  h.messages.clear();
  h.levelInfoCalls = 0;
  h.commandsStarted.clear();
  h.applicationObjectCalls = 0;
  h.displayUpdates = 0;
}

void raiseNotification(CATNotification* notification) {
  if (!notification) return;
  // Released also when the loop drops the task unrun.
  std::shared_ptr<CATNotification> held(notification, [](CATNotification* n) { n->Release(); });
  catloop::post([held] {
    // Looked up when the task runs, not when it is posted, so the current application gets the
    // notification and a loop without one drops it.
    if (CATApplication* app = CATApplication::MainApplication())
      app->GetDefaultCallbackManager()->DispatchCallbacks(held.get(), app);
  });
}

// Creates an object for each dictionary entry of the add-in interface and returns how many were
// made; 0 without an application. An object that turns out not to implement CATIAfrGeneralWksAddin
// still counts and is listed, with no headers and no toolbars.
int startAddIns() {
  Host& h = host();
  if (!h.application) return 0;
  int made = 0;
  for (const CATDictionaryEntry& entry : CATDictionaryEntriesFor("CATIAfrGeneralWksAddin")) {
    CATBaseUnknown* object = entry.create ? entry.create() : nullptr;
    if (!object) continue;
    h.addIns.push_back(object);
    h.addInClasses.push_back(entry.extensionClass);
    h.addInHeaders.emplace_back();
    h.addInToolbars.push_back(nullptr);
    ++made;
    if (auto* addIn = dynamic_cast<CATIAfrGeneralWksAddin*>(object)) {
      // Directs the command headers made during the next two calls to this add-in's list. The
      // address is taken after emplace_back(), as growth of the outer vector may move its
      // elements, and collecting is set back to null so that later headers aren't credited to the
      // add-in.
      catframe::impl::frame().collecting = &h.addInHeaders.back();
      addIn->CreateCommands();
      h.addInToolbars.back() = addIn->CreateToolbars();
      catframe::impl::frame().collecting = nullptr;
    }
  }
  catcommand::announceIdle();
  return made;
}

std::vector<std::string> addIns() { return host().addInClasses; }

// The headers are borrowed: removeHost() releases them. The first add-in of that class answers,
// and an unknown class gives an empty list.
std::vector<CATCommandHeader*> addInHeaders(const std::string& addInClass) {
  const Host& h = host();
  for (size_t i = 0; i < h.addInClasses.size(); ++i)
    if (h.addInClasses[i] == addInClass) return h.addInHeaders[i];
  return {};
}

CATCmdContainer* addInToolbars(const std::string& addInClass) {
  const Host& h = host();
  for (size_t i = 0; i < h.addInClasses.size(); ++i)
    if (h.addInClasses[i] == addInClass) return h.addInToolbars[i];
  return nullptr;
}

void changeWorkbench() {
  for (CATCmdContainer* toolbar : addInToolbarViews()) {
    toolbar->Hide(1);
    toolbar->Show();
  }
}

void raiseUnhandledError() {
  if (CATApplication* app = CATApplication::MainApplication())
    app->GetDefaultCallbackManager()->DispatchCallbacks("CATUnhandledErrorNotif", nullptr, app);
}

// The flag is kept even without a frame, so get_Visible still reports it. Unlike build(), this
// makes no request for the foreground when it shows the window.
void setVisible(bool visible) {
  Host& h = host();
  h.visible = visible;
  if (h.frame && h.frame->GetApplicationDocument())
    h.frame->GetApplicationDocument()->SetVisibility(visible ? CATDlgShow : CATDlgHide);
}

// Puts the program in front, as build() does: with the single argument -batch, the application
// holds the program at 0 and -batch at 1.
void setArguments(const std::vector<std::string>& args) {
  Host& h = host();
  if (!h.application) return;
  std::vector<std::string> all{h.program};
  all.insert(all.end(), args.begin(), args.end());
  CATHostAccess::setArguments(h.application, std::move(all));
}

void setLevelInfoAvailable(bool available) { host().levelInfo = available; }

std::vector<StatusMessage> statusMessages() { return host().messages; }

std::vector<PendingTimeOut> pendingTimeOuts() {
  const CATApplication* app = host().application;
  return app ? CATHostAccess::timeOuts(app) : std::vector<PendingTimeOut>();
}

std::vector<HWND> statusBarPanes() { return host().panes; }

int levelInfoCalls() { return host().levelInfoCalls; }

std::vector<std::string> commandsStarted() { return host().commandsStarted; }

int applicationObjectCalls() { return host().applicationObjectCalls; }

int displayUpdates() { return host().displayUpdates; }

std::vector<bool> fileAlertsSet() { return host().fileAlertsSet; }

// The window comes to the foreground first, so subscribers to APPLICATION_ACTIVATED already find
// it there. Without a frame the event is still sent.
void userActivatesApplication() {
  CATApplication* app = CATApplication::MainApplication();
  if (!app) return;
  if (CATApplicationFrame* frame = CATApplicationFrame::GetFrame())
    if (frame->GetApplicationDocument())
      win::desktop::setForegroundWindow(frame->GetApplicationDocument()->GetWindowHandle());
  app->GetDefaultCallbackManager()->DispatchCallbacks(CATInteractiveApplication::APPLICATION_ACTIVATED(),
                                                      nullptr, app);
}

// The foreground is set in any case; the event is sent only when an application exists and the
// window belongs to another thread. The comparison is with the calling thread, so this has to be
// called from the host's own.
void userActivatesOtherWindow(HWND window) {
  win::desktop::setForegroundWindow(window);
  CATApplication* app = CATApplication::MainApplication();
  if (!app || !window) return;
  // Within the host's own thread the application stays the active one.
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) return;
  app->GetDefaultCallbackManager()->DispatchCallbacks(CATInteractiveApplication::APPLICATION_DEACTIVATED(),
                                                      nullptr, app);
}

}  // namespace cathost
