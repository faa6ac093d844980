/*
 * Puts a WebView2 browser inside a CATIA Dialog component and owns the WebView2 environment that
 * the components share. The environment is requested once per process and arrives later through a
 * callback; without it no view can get its browser. A component creates its EdgeView at
 * construction, takes the address through setUrl, and makes the native window when the framework
 * announces its own creation after build. From then on calls are passed to the view, and those
 * that need the web view do nothing or fail until it has arrived. Once the view is closed its
 * pointer is null, which the methods check first.
 */
#include "EdgeBrowserWindow.h"

#include <cstring>
#include <string>

#include "CATLib.h"
#include "EdgeView.h"
#include "QVDebugLogFile.h"
#include "UTILFile.h"
#include "WebView2.h"
#include "WinBase.h"
#include "WinError.h"
#include "WinUser.h"
#include "afxwin.h"
#include "wrl.h"

CATImplementClass(EdgeBrowserWindow, Implementation, WebBrowserWindow, CATNull);

const char EdgeBrowserWindow::_CteCLASS_NAME[] = "EdgeBrowserWindow::";
// Three states: -1 until creation has been tried, 0 when it failed, 1 when the request was
// accepted. 1 does not mean that the environment has arrived.
int EdgeBrowserWindow::_edge_browser_enabled = -1;
// Holds one counted reference, replaced through setSharedEnvironment; null until the creation
// callback has run.
ICoreWebView2Environment* EdgeBrowserWindow::_p_environment = nullptr;
// Empty as long as no window class is registered; the creation handler reads an empty name as a
// failure.
WCHAR EdgeBrowserWindow::_view_class_name[64] = {0};

namespace {

const char kTabPrefix[] = "QVFrameTabContent_";
const char kToolbarName[] = "QVFrameToolbar";
const char kPanelsName[] = "IWQVComponent";
const char16_t kViewClass[] = u"EdgeView";
// The folders kept within a buffer of 1024 wide characters.
const size_t kMaxText = 1023;

QVDebugLogFile* qvLog() { return QVDebugLogFile::getInstance(); }

// Cuts by UTF-16 units, so a text of 1500 units keeps its first 1023.
std::u16string wide(const CATUnicodeString& text, size_t limit = kMaxText) {
  std::u16string w = text.GetText16();
  if (w.size() > limit) w.resize(limit);
  return w;
}

LRESULT CALLBACK viewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Clicking the page must not activate the frame window.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(window, message, wParam, lParam);
}

// The system's text of a failure, as one line; empty when it has none.
std::string systemText(HRESULT hr) {
  DWORD id = static_cast<DWORD>(hr);
  if (HRESULT_FACILITY(hr) == 8) id = static_cast<DWORD>(HRESULT_CODE(hr));
  WCHAR buffer[1024];
  // Inserts are ignored because no arguments are passed: a message with a "%1" keeps it as text
  // instead of reading an argument that is not there.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, id,
                                 MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, 1024, nullptr);
  if (n == 0) return std::string();
  buffer[n < 1024 ? n : 1023] = 0;
  CATUnicodeString text;
  text.BuildFromWChar(buffer);
  return text.CastToCharPtr();
}

}  // namespace

// ---- The component ----

EdgeBrowserWindow::EdgeBrowserWindow(CATDialog* parent, const CATString& name, HWND handle,
                                     unsigned long long style)
    : WebBrowserWindow(parent, name, style),
      _p_edge_view(new EdgeView),
      _created(0),
      _p_father_widget(nullptr) {
  if (handle) setPITHandle(handle);
  const char* text = name.CastToCharPtr();
  // Tabs are matched by prefix, so "QVFrameTabContent_3" counts; the other two names must match
  // exactly. With another name the kind stays unset and relayed messages carry an empty one.
  if (std::strncmp(text, kTabPrefix, std::strlen(kTabPrefix)) == 0)
    _p_edge_view->setPageKind("QVHosted");
  else if (std::strcmp(text, kToolbarName) == 0)
    _p_edge_view->setPageKind("QVHostedToolbar");
  else if (std::strcmp(text, kPanelsName) == 0)
    _p_edge_view->setPageKind("QVPanels");
}

EdgeBrowserWindow::~EdgeBrowserWindow() {
  // A view whose window exists goes with that window (a child of ours); one
  // that never got a window would be lost.
  if (_p_edge_view && !_p_edge_view->GetSafeHwnd()) delete _p_edge_view;
  _p_edge_view = nullptr;
  _p_father_widget = nullptr;
}

// Only subscribes. The view's window is made when the creation notification comes, so an address
// given by setUrl before that is loaded as the first page.
void EdgeBrowserWindow::build() {
  AddAnalyseNotificationCB(this, GetWindowsCreateNotification(),
                           (CATCommandMethod)&EdgeBrowserWindow::OnWebBrowserWindowsCreateNotification,
                           nullptr);
  AddAnalyseNotificationCB(this, GetWindowsResizeNotification(),
                           (CATCommandMethod)&EdgeBrowserWindow::OnWebBrowserWindowsResizeNotification,
                           nullptr);
}

// Needs the window to exist; for the first page use setUrl, which works before that.
HRESULT EdgeBrowserWindow::navigate(const CATUnicodeString& address) {
  if (!_p_edge_view || !_created) return E_FAIL;
  CATUnicodeString kept;
  kept.SetText16(wide(address));
  _p_edge_view->navigate(kept);
  return 0;
}

// Final for this component: the view pointer becomes null, so later calls return E_FAIL and a late
// creation notification does nothing. A view with a window is left to that window, since MFC
// deletes a CView when its window is destroyed; deleting it here as well would free it twice.
HRESULT EdgeBrowserWindow::closeWebBrowser() {
  if (!_p_edge_view) return E_FAIL;
  const HRESULT rc = _p_edge_view->closeBrowser();
  if (!_p_edge_view->GetSafeHwnd()) delete _p_edge_view;
  _p_edge_view = nullptr;
  _created = 0;
  return rc;
}

HRESULT EdgeBrowserWindow::setUrl(const CATUnicodeString& address) {
  if (!_p_edge_view) return E_FAIL;
  CATUnicodeString kept;
  kept.SetText16(wide(address));
  _p_edge_view->setUrl(kept);
  return 0;
}

void EdgeBrowserWindow::setPITHandle(HWND handle) {
  if (!_p_edge_view || !handle) return;
  _p_edge_view->setPITHandle(handle);
}

// Dropped silently while there is no web view. The text is passed whole, without the cut that
// addresses get.
void EdgeBrowserWindow::sendJsonMessage(const CATUnicodeString& json) {
  if (!_p_edge_view || !_p_edge_view->getWebView()) return;
  const std::u16string text = json.GetText16();
  _p_edge_view->getWebView()->PostWebMessageAsJson(reinterpret_cast<LPCWSTR>(text.c_str()));
}

HRESULT EdgeBrowserWindow::setAreDefaultContextMenusEnabled(unsigned char enabled) {
  if (!_p_edge_view) return E_FAIL;
  ICoreWebView2Settings* settings = _p_edge_view->getSettings();
  if (!settings) return 0;
  BOOL current = FALSE;
  const BOOL wanted = enabled ? TRUE : FALSE;
  // Compared by truth value, as a BOOL may hold a nonzero value other than TRUE. Equal settings
  // return here and spare the user a reload.
  if (SUCCEEDED(settings->get_AreDefaultContextMenusEnabled(&current)) &&
      (current != FALSE) == (wanted != FALSE))
    return 0;
  settings->put_AreDefaultContextMenusEnabled(wanted);
  ICoreWebView2* webView = _p_edge_view->getWebView();
  // WebView2 applies a changed setting from the next navigation on, so the page shown must be
  // loaded again.
  const HRESULT rc = webView ? webView->Reload() : E_FAIL;
  qvLog()->writeMsg("Reload returns %d", static_cast<int>(rc));
  return rc;
}

HRESULT EdgeBrowserWindow::openDevToolsWindow() {
  if (!_p_edge_view || !_p_edge_view->getWebView()) return E_FAIL;
  return _p_edge_view->getWebView()->OpenDevToolsWindow();
}

HRESULT EdgeBrowserWindow::getBrowserProcessId(unsigned int* id) {
  // Cleared before the checks, so a caller that ignores the result reads 0 and not an old value.
  if (id) *id = 0;
  if (!_p_edge_view || !_p_edge_view->getWebView()) return E_FAIL;
  if (!id) return E_POINTER;
  UINT32 value = 0;
  const HRESULT rc = _p_edge_view->getWebView()->get_BrowserProcessId(&value);
  *id = value;
  return rc;
}

// ---- Notifications of the Dialog framework ----

void EdgeBrowserWindow::OnWebBrowserWindowsCreateNotification(CATCommand*, CATNotification*, void*) {
  _p_father_widget = GetFatherWidget();
  // _created keeps a repeated notification from making a second window for the same view.
  if (!_p_edge_view || !_p_father_widget || _created) return;
  const WCHAR* className = viewClassName(_p_father_widget);
  const std::u16string title = wide(CATUnicodeString(GetName().CastToCharPtr()));
  const BOOL ok =
      className[0] != 0 && _p_edge_view->Create(className, reinterpret_cast<LPCWSTR>(title.c_str()),
                                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                                CFrameWnd::rectDefault, _p_father_widget, AFX_IDW_PANE_FIRST);
  if (!ok) {
    _created = 0;
    return;
  }
  _created = 1;
  // The father hears of the creation only after the view's window was made, so it can use the
  // component in its handler.
  if (CATCommand* father = GetFatherCommand()) SendNotification(father, GetWindowsCreateNotification());
}

void EdgeBrowserWindow::OnWebBrowserWindowsResizeNotification(CATCommand*, CATNotification*, void*) {
  if (_p_edge_view && _p_edge_view->GetSafeHwnd() && _p_father_widget) {
    CRect rect;
    _p_father_widget->GetWindowRect(rect);
    // The rectangle comes in screen coordinates, but a child is placed in its parent's client
    // area. A borderless father at (200,100)-(1000,700) gives (0,0)-(800,600).
    _p_father_widget->ScreenToClient(static_cast<LPRECT>(rect));
    _p_edge_view->MoveWindow(rect, TRUE);
    // The view's first child is the window that hosts the browser; it gets the same rectangle so
    // that it fills the view.
    if (CWnd* host = _p_edge_view->GetWindow(GW_CHILD)) host->MoveWindow(rect, TRUE);
  }
  SetVisibility(CATDlgShow);
}

// ---- The shared environment ----

const WCHAR* EdgeBrowserWindow::viewClassName(CWnd* father) {
  // Window classes are registered per module, so the lookup and the registration both use the
  // module of the father's window.
  HINSTANCE instance =
      father ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(father->GetSafeHwnd(), GWLP_HINSTANCE))
             : nullptr;
  WNDCLASSW known;
  // A remembered name counts only while the class is still registered for this module; otherwise
  // it is cleared and registered again.
  if (_view_class_name[0] && GetClassInfoW(instance, _view_class_name, &known)) return _view_class_name;
  _view_class_name[0] = 0;
  WNDCLASSW wc;
  std::memset(&wc, 0, sizeof wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = &viewWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOWFRAME);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = reinterpret_cast<LPCWSTR>(kViewClass);
  // Copies 18 bytes, the eight characters and the terminator. When registration fails the name
  // stays empty.
  if (RegisterClassW(&wc)) std::memcpy(_view_class_name, kViewClass, sizeof kViewClass);
  return _view_class_name;
}

void EdgeBrowserWindow::setSharedEnvironment(ICoreWebView2Environment* environment) {
  if (environment == _p_environment) return;
  // The new reference is taken before the old one is given up; passing null just releases the
  // shared one.
  if (environment) environment->AddRef();
  if (_p_environment) _p_environment->Release();
  _p_environment = environment;
}

HRESULT EdgeBrowserWindow::createEnvironment() {
  CATUnicodeString profile;
  if (!CATLibSucceeded(CATGetEnvValue("USERPROFILE", profile)) || profile.IsNull()) return E_FAIL;
  const CATUnicodeString folder = profile + "\\" + ".Klix" + "\\" + "Cache" + "\\" + "CATIA";
  const CATUnicodeString subfolder = folder + "\\" + "EBWebView";

  bool usable;
  CATUnicodeString tested;
  // After an earlier run the browser's own subfolder is tested, as its data is there; on a first
  // run the parent is created and tested instead.
  if (UTILFile::isAnExistingDirectory(subfolder)) {
    usable = UTILFile::readableFolder(subfolder);
    tested = subfolder;
  } else {
    usable = UTILFile::createDirectories(folder) >= 0 && UTILFile::isAnExistingDirectory(folder) &&
             UTILFile::readableFolder(folder);
    tested = folder;
  }
  if (usable) usable = UTILFile::check_write_access(tested) >= 0;
  if (!usable) {
    qvLog()->writeMsg("WARNING : user data folder [%s] does not exist or does not have read or write access",
                      subfolder.CastToCharPtr());
    return E_FAIL;
  }

  const std::u16string dataFolder = wide(folder);
  // Asynchronous: success here means that the request was accepted. The callback runs later from
  // this thread's message loop, so the loop must turn before a view can be created.
  const HRESULT hr = CreateCoreWebView2EnvironmentWithOptions(
      nullptr, reinterpret_cast<LPCWSTR>(dataFolder.c_str()), nullptr,
      Microsoft::WRL::Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
          [](HRESULT result, ICoreWebView2Environment* environment) -> HRESULT {
            // The argument is only lent for the call, so setSharedEnvironment takes its own
            // reference.
            if (SUCCEEDED(result) && environment) setSharedEnvironment(environment);
            return result;
          })
          .Get());
  qvLog()->writeMsg("CreateCoreWebView2EnvironmentWithOptions returns hr = %d", static_cast<int>(hr));
  if (FAILED(hr)) {
    if (hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
      qvLog()->writeMsg("%s%s%s", "WebView2 Runtime or ", "Microsoft Edge (Chromium) non-stable channel ",
                        "not installed or not compatible");
    } else {
      const std::string text = systemText(hr);
      if (!text.empty()) qvLog()->writeMsg("CreateCoreWebView2Environment has failed : %s", text.c_str());
    }
    qvLog()->writeMsg("WARNING : QV hosted uses IE browser");
    return E_FAIL;
  }
  qvLog()->writeMsg("QV hosted uses Edge Chromium browser");
  return 0;
}

unsigned char EdgeBrowserWindow::isEdgeBrowserEnabled() {
  // A failure is remembered too, so the folder checks and the request run once per process.
  if (_edge_browser_enabled == -1) _edge_browser_enabled = SUCCEEDED(createEnvironment()) ? 1 : 0;
  return _edge_browser_enabled == 1;
}

HRESULT EdgeBrowserWindow::initEdgeBrowserEnv() {
  if (_edge_browser_enabled != -1) return 0;
  if (FAILED(createEnvironment())) {
    _edge_browser_enabled = 0;
    return E_FAIL;
  }
  _edge_browser_enabled = 1;
  return 0;
}

// Gives up the shared reference but leaves the enabled state, so a later isEdgeBrowserEnabled does
// not request a new environment.
HRESULT EdgeBrowserWindow::releaseEdgeView() {
  setSharedEnvironment(nullptr);
  return 0;
}
