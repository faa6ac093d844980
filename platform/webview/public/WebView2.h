// Microsoft Edge WebView2, as an in-memory browser: the loader, the shared
// environment, controllers (one per native parent window) with their web view
// and settings, navigation, posted JSON, web resource requests and responses,
// web messages and source changes. Nothing is rendered and no script runs;
// what the browser was asked to do is recorded, and the test raises what a
// page would do (WebView2StandIn.h).
//
// Threads: every completion and event is delivered on the host's event loop
// (catloop, CATEventLoop.h), on the thread that drives it, as WebView2 delivers
// them on the thread that created the environment. Events that the test raises
// run at once on the test's thread, which is that thread.
//
// Objects are counted COM objects: a new object holds one reference for the
// caller, AddRef and Release return the new count, Release deletes at zero.
// Strings returned by get_ calls are allocated with CoTaskMemAlloc and freed by
// the caller with CoTaskMemFree. A handler passed to a Create call or an add_
// call is kept (counted) until it has run or been removed.
//
// After ICoreWebView2Controller::Close, the controller and its web view answer
// HRESULT_FROM_WIN32(ERROR_INVALID_STATE) to everything but Close and the
// removal of handlers.
#pragma once

#include "Unknwn.h"
#include "WinTypes.h"
#include "WinUser.h"
#include "objidl.h"

struct EventRegistrationToken {
  int64_t value;
};

enum COREWEBVIEW2_WEB_RESOURCE_CONTEXT {
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT = 1,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET = 2,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE = 3,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_MEDIA = 4,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT = 5,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT = 6,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_XML_HTTP_REQUEST = 7,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH = 8,
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER = 16
};

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2Settings;
struct ICoreWebView2WebResourceResponse;

extern const IID IID_ICoreWebView2Environment;
extern const IID IID_ICoreWebView2Controller;
extern const IID IID_ICoreWebView2;
extern const IID IID_ICoreWebView2Settings;
extern const IID IID_ICoreWebView2Settings3;
extern const IID IID_ICoreWebView2WebResourceRequest;
extern const IID IID_ICoreWebView2WebResourceResponse;
extern const IID IID_ICoreWebView2WebResourceRequestedEventArgs;
extern const IID IID_ICoreWebView2WebMessageReceivedEventArgs;
extern const IID IID_ICoreWebView2SourceChangedEventArgs;
extern const IID IID_ICoreWebView2Deferral;

// ---- Completion handlers and event handlers (implemented by the caller) ----

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : public IUnknown {
  // The environment is the browser's: the handler AddRefs it to keep it.
  virtual HRESULT Invoke(HRESULT errorCode, ICoreWebView2Environment* environment) = 0;
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : public IUnknown {
  virtual HRESULT Invoke(HRESULT errorCode, ICoreWebView2Controller* controller) = 0;
};

struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceRequestedEventHandler : public IUnknown {
  virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2WebMessageReceivedEventHandler : public IUnknown {
  virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

struct ICoreWebView2SourceChangedEventArgs;
struct ICoreWebView2SourceChangedEventHandler : public IUnknown {
  virtual HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2SourceChangedEventArgs* args) = 0;
};

// ---- The browser ----

struct ICoreWebView2Environment : public IUnknown {
  // Asks for a controller (and its web view) hosted in the parent window; the
  // handler gets it on the loop. The immediate result tells whether the request
  // was accepted (E_INVALIDARG for a parent that is not a window).
  virtual HRESULT CreateCoreWebView2Controller(
      HWND parentWindow, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
  // A response for a web resource request: the content stream (may be null) is
  // kept by the response; headers may be null.
  virtual HRESULT CreateWebResourceResponse(IStream* content, int statusCode, LPCWSTR reasonPhrase,
                                            LPCWSTR headers, ICoreWebView2WebResourceResponse** response) = 0;
};

struct ICoreWebView2Controller : public IUnknown {
  virtual HRESULT get_IsVisible(BOOL* visible) = 0;
  virtual HRESULT put_IsVisible(BOOL visible) = 0;
  // The browser's rectangle in the parent window's client coordinates.
  virtual HRESULT get_Bounds(RECT* bounds) = 0;
  virtual HRESULT put_Bounds(RECT bounds) = 0;
  virtual HRESULT get_ZoomFactor(double* factor) = 0;
  virtual HRESULT put_ZoomFactor(double factor) = 0;
  // Closes the browser: its host window goes; every later call but Close fails.
  virtual HRESULT Close() = 0;
  virtual HRESULT get_CoreWebView2(ICoreWebView2** webView) = 0;
};

struct ICoreWebView2Settings : public IUnknown {
  virtual HRESULT get_IsScriptEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_IsScriptEnabled(BOOL enabled) = 0;
  virtual HRESULT get_IsWebMessageEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_IsWebMessageEnabled(BOOL enabled) = 0;
  virtual HRESULT get_AreDefaultScriptDialogsEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_AreDefaultScriptDialogsEnabled(BOOL enabled) = 0;
  virtual HRESULT get_IsStatusBarEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_IsStatusBarEnabled(BOOL enabled) = 0;
  virtual HRESULT get_AreDefaultContextMenusEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_AreDefaultContextMenusEnabled(BOOL enabled) = 0;
  virtual HRESULT get_IsZoomControlEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_IsZoomControlEnabled(BOOL enabled) = 0;
};

// Offered by newer runtimes only (the test can take it away): QueryInterface
// of the settings with IID_ICoreWebView2Settings3.
struct ICoreWebView2Settings3 : public ICoreWebView2Settings {
  virtual HRESULT get_AreBrowserAcceleratorKeysEnabled(BOOL* enabled) = 0;
  virtual HRESULT put_AreBrowserAcceleratorKeysEnabled(BOOL enabled) = 0;
};

struct ICoreWebView2 : public IUnknown {
  virtual HRESULT get_Settings(ICoreWebView2Settings** settings) = 0;
  // The address of the page: the last one navigated to or changed to by the page.
  virtual HRESULT get_Source(LPWSTR* uri) = 0;
  // Starts loading the address; the source changes at once and the
  // SourceChanged handlers run on the loop.
  virtual HRESULT Navigate(LPCWSTR uri) = 0;
  virtual HRESULT Reload() = 0;
  // Posts a JSON text to the page; E_INVALIDARG when it is not JSON.
  virtual HRESULT PostWebMessageAsJson(LPCWSTR json) = 0;
  // Opens the browser's developer tools: a window of the browser's process
  // titled "DevTools - " and the page's address without "http://" or "https://",
  // which comes to the foreground.
  virtual HRESULT OpenDevToolsWindow() = 0;
  virtual HRESULT get_BrowserProcessId(UINT32* processId) = 0;

  // Requests whose address matches the filter ("*" matches any text, case
  // counts) in the context (ALL matches every context) reach the
  // WebResourceRequested handlers; others go to the network.
  virtual HRESULT AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) = 0;
  virtual HRESULT RemoveWebResourceRequestedFilter(LPCWSTR uri,
                                                   COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) = 0;
  virtual HRESULT add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                           EventRegistrationToken* token) = 0;
  virtual HRESULT remove_WebResourceRequested(EventRegistrationToken token) = 0;
  virtual HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                         EventRegistrationToken* token) = 0;
  virtual HRESULT remove_WebMessageReceived(EventRegistrationToken token) = 0;
  virtual HRESULT add_SourceChanged(ICoreWebView2SourceChangedEventHandler* handler,
                                    EventRegistrationToken* token) = 0;
  virtual HRESULT remove_SourceChanged(EventRegistrationToken token) = 0;
};

// ---- Event arguments ----

struct ICoreWebView2WebResourceRequest : public IUnknown {
  virtual HRESULT get_Uri(LPWSTR* uri) = 0;
  virtual HRESULT put_Uri(LPCWSTR uri) = 0;
  // "GET", "POST", ...
  virtual HRESULT get_Method(LPWSTR* method) = 0;
  virtual HRESULT put_Method(LPCWSTR method) = 0;
};

struct ICoreWebView2WebResourceResponse : public IUnknown {
  // Counted for the caller; null when the response has no content.
  virtual HRESULT get_Content(IStream** content) = 0;
  virtual HRESULT put_Content(IStream* content) = 0;
  virtual HRESULT get_StatusCode(int* statusCode) = 0;
  virtual HRESULT put_StatusCode(int statusCode) = 0;
  virtual HRESULT get_ReasonPhrase(LPWSTR* reasonPhrase) = 0;
  virtual HRESULT put_ReasonPhrase(LPCWSTR reasonPhrase) = 0;
};

struct ICoreWebView2Deferral : public IUnknown {
  // The handler is done: the browser takes the response set on the request (or
  // goes to the network without one). Fails when called a second time.
  virtual HRESULT Complete() = 0;
};

struct ICoreWebView2WebResourceRequestedEventArgs : public IUnknown {
  virtual HRESULT get_Request(ICoreWebView2WebResourceRequest** request) = 0;
  virtual HRESULT get_Response(ICoreWebView2WebResourceResponse** response) = 0;
  virtual HRESULT put_Response(ICoreWebView2WebResourceResponse* response) = 0;
  // Keeps the request open after the handler returns, until Complete.
  virtual HRESULT GetDeferral(ICoreWebView2Deferral** deferral) = 0;
  virtual HRESULT get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : public IUnknown {
  // The address of the page that posted the message.
  virtual HRESULT get_Source(LPWSTR* source) = 0;
  // The message as JSON text.
  virtual HRESULT get_WebMessageAsJson(LPWSTR* json) = 0;
};

struct ICoreWebView2SourceChangedEventArgs : public IUnknown {
  virtual HRESULT get_IsNewDocument(BOOL* isNewDocument) = 0;
};

// ---- The loader ----

// Asks for the browser's environment. The immediate result tells whether the
// runtime is there and accepted the request (HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)
// when the runtime is not installed; the test decides, WebView2StandIn.h);
// only then does the handler run, later, on the loop, with the result and the
// environment. Every argument but the handler may be null (E_INVALIDARG without
// a handler).
HRESULT CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browserExecutableFolder, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
