// The browser component: one web page in a WebView2 browser, inside the native
// parent that the Dialog framework gives the component. The toolbar page and
// the tab pages of the web-client window and the information dialog's browser
// are such components; the name chooses the page kind:
//   "QVFrameTabContent_<token>"  "QVHosted"
//   "QVFrameToolbar"             "QVHostedToolbar" (relayed as "QVHosted")
//   "IWQVComponent"              "QVPanels"
//
// Use: construct it in its father dialog, setUrl, build. When the framework has
// made the native parent (from the loop), the component makes its view and asks
// for a browser; once that request is accepted it sends its creation
// notification (GetWindowsCreateNotification, sender the component) to its
// father command, and the browser loads the address given to setUrl as soon as
// it exists.
//
// The page's messages go to the companion as
//   "Msg@QV2:from=" kind "::" origin id ":" JSON "<EOF>"
// (the origin id: the inbound field's window handle in signed decimal), and
// requests for ".../QVHostedKlix/<path>" are answered with the files of the
// installation's "qv\html" folder. Both only for the origin of the address the
// owner gave (setUrl or navigate): messages of a page of another origin are
// dropped, and a local page asked for by another origin, or with a path that
// could leave the folder (".." segments, an absolute path, percent-encoding),
// gets 404 "Not Found".
//
// The shared WebView2 environment is made once per process (isEdgeBrowserEnabled
// or initEdgeBrowserEnv) under %USERPROFILE%\.Klix\Cache\CATIA; it arrives later,
// from the loop. A component made before it arrives gets no browser.
#pragma once

#include "CATString.h"
#include "CATUnicodeString.h"
#include "WebBrowserWindow.h"
#include "WinTypes.h"

class CATCommand;
class CATNotification;
class CWnd;
class EdgeView;
struct ICoreWebView2Environment;

class EdgeBrowserWindow : public WebBrowserWindow {
  CATDeclareClass;

 public:
  // handle: the inbound field's window (null: no relay until setPITHandle).
  EdgeBrowserWindow(CATDialog* parent, const CATString& name, HWND handle, unsigned long long style);
  ~EdgeBrowserWindow() override;

  void build() override;
  // E_FAIL before the browser was asked for; otherwise 0 (the web view
  // navigates when it exists). At most 1023 characters.
  HRESULT navigate(const CATUnicodeString& address) override;
  // Closes the browser and detaches the view; E_FAIL without a view.
  HRESULT closeWebBrowser() override;

  // The address loaded when the browser comes into being (at most 1023
  // characters); once it exists, navigate. E_FAIL without a view.
  HRESULT setUrl(const CATUnicodeString& address);
  // The origin id and the relay socket (when "Klix_socket_port" is numeric).
  // A null handle changes nothing.
  void setPITHandle(HWND handle);
  // Posts the JSON text to the page; nothing before the browser exists.
  void sendJsonMessage(const CATUnicodeString& json);
  // E_FAIL without a view; 0 without settings or when nothing changes;
  // otherwise the page is reloaded and the reload's result returned.
  HRESULT setAreDefaultContextMenusEnabled(unsigned char enabled);
  HRESULT openDevToolsWindow();
  // The id is 0 first; E_FAIL without a browser.
  HRESULT getBrowserProcessId(unsigned int* id);

  // Whether WebView2 is usable: decided once per process, asking for the
  // shared environment the first time.
  static unsigned char isEdgeBrowserEnabled();
  // Asks for the shared environment once: 0, or E_FAIL when that first request
  // failed; 0 once decided.
  static HRESULT initEdgeBrowserEnv();
  // Releases the shared environment (at shutdown); 0.
  static HRESULT releaseEdgeView();

 protected:
  void OnWebBrowserWindowsCreateNotification(CATCommand* sender, CATNotification* notification, void* data);
  void OnWebBrowserWindowsResizeNotification(CATCommand* sender, CATNotification* notification, void* data);

 private:
  friend class EdgeView;
  friend struct EdgeBrowserWindowTestAccess;

  static HRESULT createEnvironment();
  static ICoreWebView2Environment* sharedEnvironment() { return _p_environment; }
  static void setSharedEnvironment(ICoreWebView2Environment* environment);
  // The window class of the views, registered when needed; empty when that failed.
  static const WCHAR* viewClassName(CWnd* father);

  EdgeView* _p_edge_view;
  int _created;
  CWnd* _p_father_widget;

  static const char _CteCLASS_NAME[];
  static int _edge_browser_enabled;
  static ICoreWebView2Environment* _p_environment;
  static WCHAR _view_class_name[64];
};
