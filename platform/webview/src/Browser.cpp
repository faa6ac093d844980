// The browser's COM objects: environment, controller, web view, settings, and
// the objects of a resource request.
#include <algorithm>

#include "CATEventLoop.h"
#include "WebViewImpl.h"
#include "WinCodePage.h"
#include "WinDesktop.h"
#include "WinError.h"
#include "objbase.h"

// The stand-in's own identifiers.
#define RQ3_WEBVIEW_IID(n)                                                             \
  {                                                                                    \
    0x5e3b0000u + (n), 0x7d21, 0x4c61, { 0x9a, 0x10, 0x57, 0x56, 0x32, 0x00, 0x00, n } \
  }
// Plays the runtime's part in memory: it implements the browser's COM interfaces and records what
// callers do with them. The loader function posts or holds a completion that hands over an
// environment; the environment creates controllers in the same way, and each controller owns a web
// view with its settings and handlers. COM objects write into shared BrowserState and RequestState
// records, so the test can still read those after the objects are released. The raise functions
// run the page's side: they call the registered handlers synchronously and, for a resource
// request, finish the record once the handlers have returned and no deferral is open. Once a
// controller is closed, most calls fail with kClosed and events reach nobody.
const IID IID_ICoreWebView2Environment = RQ3_WEBVIEW_IID(1);
const IID IID_ICoreWebView2Controller = RQ3_WEBVIEW_IID(2);
const IID IID_ICoreWebView2 = RQ3_WEBVIEW_IID(3);
const IID IID_ICoreWebView2Settings = RQ3_WEBVIEW_IID(4);
const IID IID_ICoreWebView2Settings3 = RQ3_WEBVIEW_IID(5);
const IID IID_ICoreWebView2WebResourceRequest = RQ3_WEBVIEW_IID(6);
const IID IID_ICoreWebView2WebResourceResponse = RQ3_WEBVIEW_IID(7);
const IID IID_ICoreWebView2WebResourceRequestedEventArgs = RQ3_WEBVIEW_IID(8);
const IID IID_ICoreWebView2WebMessageReceivedEventArgs = RQ3_WEBVIEW_IID(9);
const IID IID_ICoreWebView2SourceChangedEventArgs = RQ3_WEBVIEW_IID(10);
const IID IID_ICoreWebView2Deferral = RQ3_WEBVIEW_IID(11);

namespace webview {
namespace impl {

std::atomic<int>& liveCount() {
  static std::atomic<int> n{0};
  return n;
}

// Allocated once and not deleted, so objects released while the program exits can still reach it,
// whatever the order of static destruction.
Runtime& runtime() {
  static Runtime* r = new Runtime;
  return *r;
}

// Null becomes an empty string, so a caller that must tell null from empty has to test the pointer
// itself, as PostWebMessageAsJson does.
std::string utf8(LPCWSTR text) { return text ? win::utf16ToUtf8(std::u16string(text)) : std::string(); }

std::u16string utf16(const std::string& text) { return win::utf8ToUtf16(text); }

// Returns text the way COM out-strings are returned: a fresh CoTaskMemAlloc block which the caller
// frees with CoTaskMemFree. On failure *out is left as it was.
HRESULT taskString(const std::string& text, LPWSTR* out) {
  if (!out) return E_POINTER;
  std::u16string w = utf16(text);
  // One unit more than the text for the terminator: "GET" takes 4 units, and an empty text still
  // gets a block of 1.
  auto* p = static_cast<LPWSTR>(CoTaskMemAlloc((w.size() + 1) * sizeof(WCHAR)));
  if (!p) return E_OUTOFMEMORY;
  std::copy(w.begin(), w.end(), p);
  p[w.size()] = 0;
  *out = p;
  return S_OK;
}

namespace {

// The answer for anything that comes too late: a call on a closed browser, a response or deferral
// for a completed request, or a second Complete on a deferral.
const HRESULT kClosed = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

// Each name is set to true when a browser is made. The spelling must equal the RQ3_SETTING names
// in SettingsObject, which are turned into the lookup keys; a setting absent here would not start
// as true.
const char* const kSettingNames[] = {"IsScriptEnabled",
                                     "IsWebMessageEnabled",
                                     "AreDefaultScriptDialogsEnabled",
                                     "IsStatusBarEnabled",
                                     "AreDefaultContextMenusEnabled",
                                     "IsZoomControlEnabled",
                                     "AreBrowserAcceleratorKeysEnabled"};

// ---- Settings ----

class SettingsObject : public Counted<ICoreWebView2Settings3> {
 public:
  SettingsObject(std::shared_ptr<BrowserState> s, bool settings3) : _s(std::move(s)), _settings3(settings3) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    // The class implements the newer interface in any case, so an older runtime is imitated by
    // refusing its identifier here. The out pointer is cleared, as COM callers expect after a
    // failed query.
    if (iid == IID_ICoreWebView2Settings3 && !_settings3) {
      if (out) *out = nullptr;
      return E_NOINTERFACE;
    }
    return answer(iid, out, {&IID_ICoreWebView2Settings, &IID_ICoreWebView2Settings3});
  }
// Generates a getter and setter pair whose key is the setting's name as text:
// RQ3_SETTING(IsScriptEnabled) makes put_IsScriptEnabled call put("IsScriptEnabled", value).
#define RQ3_SETTING(Name)                                                \
  HRESULT get_##Name(BOOL* value) override { return get(#Name, value); } \
  HRESULT put_##Name(BOOL value) override { return put(#Name, value); }
  RQ3_SETTING(IsScriptEnabled)
  RQ3_SETTING(IsWebMessageEnabled)
  RQ3_SETTING(AreDefaultScriptDialogsEnabled)
  RQ3_SETTING(IsStatusBarEnabled)
  RQ3_SETTING(AreDefaultContextMenusEnabled)
  RQ3_SETTING(IsZoomControlEnabled)
  RQ3_SETTING(AreBrowserAcceleratorKeysEnabled)
#undef RQ3_SETTING

 private:
  HRESULT get(const char* name, BOOL* value) {
    if (!value) return E_POINTER;
    if (_s->closed) return kClosed;
    *value = _s->settings[name] ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT put(const char* name, BOOL value) {
    if (_s->closed) return kClosed;
    // Any nonzero BOOL counts as true, so 2 is stored as true. The write is logged below even when
    // the value does not change.
    _s->settings[name] = value != FALSE;
    _s->settingWrites.push_back({name, value != FALSE});
    return S_OK;
  }
  std::shared_ptr<BrowserState> _s;
  // Fixed when the web view is made; changing the runtime's choice later affects only browsers
  // created afterwards.
  bool _settings3;
};

// ---- The objects of a resource request ----

class RequestObject : public Counted<ICoreWebView2WebResourceRequest> {
 public:
  explicit RequestObject(std::shared_ptr<RequestState> r) : _r(std::move(r)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2WebResourceRequest});
  }
  HRESULT get_Uri(LPWSTR* uri) override { return taskString(_r->uri, uri); }
  HRESULT put_Uri(LPCWSTR uri) override {
    _r->uri = utf8(uri);
    return S_OK;
  }
  HRESULT get_Method(LPWSTR* method) override { return taskString(_r->method, method); }
  HRESULT put_Method(LPCWSTR method) override {
    _r->method = utf8(method);
    return S_OK;
  }

 private:
  std::shared_ptr<RequestState> _r;
};

// Holds one counted reference to its content stream, which may be null for a response without a
// body. Status and reason stay changeable after the response has been handed over; ResourceArgs
// reads them again when the request finishes.
class ResponseObject : public Counted<ICoreWebView2WebResourceResponse> {
 public:
  ResponseObject(IStream* content, int status, std::string reason)
      : _content(content), _status(status), _reason(std::move(reason)) {
    if (_content) _content->AddRef();
  }
  ~ResponseObject() override {
    if (_content) _content->Release();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2WebResourceResponse});
  }
  HRESULT get_Content(IStream** content) override {
    if (!content) return E_POINTER;
    *content = _content;
    if (_content) _content->AddRef();
    return S_OK;
  }
  HRESULT put_Content(IStream* content) override {
    // The new stream is referenced before the old one is released; if both are the same object,
    // the opposite order could destroy it in between.
    if (content) content->AddRef();
    if (_content) _content->Release();
    _content = content;
    return S_OK;
  }
  HRESULT get_StatusCode(int* status) override {
    if (!status) return E_POINTER;
    *status = _status;
    return S_OK;
  }
  HRESULT put_StatusCode(int status) override {
    _status = status;
    return S_OK;
  }
  HRESULT get_ReasonPhrase(LPWSTR* reason) override { return taskString(_reason, reason); }
  HRESULT put_ReasonPhrase(LPCWSTR reason) override {
    _reason = utf8(reason);
    return S_OK;
  }

  // What the browser takes of it.
  void recordInto(RequestState& r) const {
    r.answered = true;
    r.status = _status;
    r.reason = _reason;
    // Kept apart from the body so that a null stream can be told from a stream with no bytes.
    r.hasContent = _content != nullptr;
    r.body = streamContent(_content);
  }

 private:
  IStream* _content;
  int _status;
  std::string _reason;
};

class ResourceArgs;

// Holds the request open until Complete is called. Its counted reference to the args keeps them
// and the response alive after the handlers have returned, which is what lets a request be
// answered later from the loop.
class DeferralObject : public Counted<ICoreWebView2Deferral> {
 public:
  explicit DeferralObject(ResourceArgs* args);
  ~DeferralObject() override;
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2Deferral});
  }
  HRESULT Complete() override;

 private:
  ResourceArgs* _args;
  bool _done = false;
};

class ResourceArgs : public Counted<ICoreWebView2WebResourceRequestedEventArgs> {
 public:
  // The request object is built from the member _r, not from the parameter, which has been moved
  // from by then. This relies on _r being declared before _request.
  explicit ResourceArgs(std::shared_ptr<RequestState> r)
      : _r(std::move(r)), _request(new RequestObject(_r)) {}
  ~ResourceArgs() override {
    _request->Release();
    if (_response) _response->Release();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2WebResourceRequestedEventArgs});
  }
  HRESULT get_Request(ICoreWebView2WebResourceRequest** request) override {
    if (!request) return E_POINTER;
    *request = _request;
    _request->AddRef();
    return S_OK;
  }
  HRESULT get_Response(ICoreWebView2WebResourceResponse** response) override {
    if (!response) return E_POINTER;
    *response = _response;
    if (_response) _response->AddRef();
    return S_OK;
  }
  HRESULT put_Response(ICoreWebView2WebResourceResponse* response) override {
    // Without a deferral the request completes as soon as the handlers return, so a response set
    // after that is refused and the record stays as it was.
    if (_r->completed) return kClosed;
    // Only the browser's own responses can be taken.
    auto* own = dynamic_cast<ResponseObject*>(response);
    // Null is accepted and takes back an earlier response; a response object of some other class
    // is an error.
    if (response && !own) return E_INVALIDARG;
    // The new response is referenced before the old one is released, so setting the same response
    // twice does not destroy it.
    if (own) own->AddRef();
    if (_response) _response->Release();
    _response = own;
    // Recorded at once, so a test can see the answer while a deferral still holds the request
    // open. finish() records again.
    record();
    return S_OK;
  }
  HRESULT GetDeferral(ICoreWebView2Deferral** deferral) override {
    if (!deferral) return E_POINTER;
    *deferral = nullptr;
    if (_r->completed) return kClosed;
    if (runtime().failDeferrals) return E_FAIL;
    _r->deferred = true;
    // Counted rather than flagged, because several handlers may each take a deferral. With two
    // taken, the count goes 2, 1, 0 and the request finishes at the second Complete.
    ++_openDeferrals;
    *deferral = new DeferralObject(this);
    return S_OK;
  }
  HRESULT get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) override {
    if (!context) return E_POINTER;
    *context = static_cast<COREWEBVIEW2_WEB_RESOURCE_CONTEXT>(_r->context);
    return S_OK;
  }

  // The handlers returned; the request ends now unless a deferral holds it.
  void handlersDone() {
    // Set before the count is checked, so that from here on the last deferral to complete can
    // finish the request.
    _handlersDone = true;
    if (_openDeferrals == 0) finish();
  }
  void deferralDone() {
    // A deferral completed inside its own handler brings the count to 0 while _handlersDone is
    // still false. The request then stays open, so the remaining handlers can still set a
    // response, and handlersDone() finishes it.
    if (--_openDeferrals == 0 && _handlersDone) finish();
  }

 private:
  void record() {
    if (_response)
      _response->recordInto(*_r);
    else
      _r->answered = false;
  }
  void finish() {
    if (_r->completed) return;
    // Takes the response a second time so that changes made after put_Response count: a response
    // set with status 200 and then changed to 404 before Complete is recorded as 404.
    record();
    _r->completed = true;
  }
  std::shared_ptr<RequestState> _r;
  // Owned through the reference it was created with, as is _response through the one put_Response
  // takes; the destructor gives both back.
  RequestObject* _request;
  ResponseObject* _response = nullptr;
  int _openDeferrals = 0;
  bool _handlersDone = false;
};

// Defined after ResourceArgs because the bodies need the complete class.
DeferralObject::DeferralObject(ResourceArgs* args) : _args(args) { _args->AddRef(); }

DeferralObject::~DeferralObject() {
  _args->Release();  // a deferral never completed leaves the request open
}

HRESULT DeferralObject::Complete() {
  if (_done) return kClosed;
  // Marked before deferralDone() runs, so one deferral can lower the count only once however often
  // Complete is called.
  _done = true;
  _args->deferralDone();
  return S_OK;
}

class MessageArgs : public Counted<ICoreWebView2WebMessageReceivedEventArgs> {
 public:
  MessageArgs(std::string source, std::string json) : _source(std::move(source)), _json(std::move(json)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2WebMessageReceivedEventArgs});
  }
  HRESULT get_Source(LPWSTR* source) override { return taskString(_source, source); }
  HRESULT get_WebMessageAsJson(LPWSTR* json) override { return taskString(_json, json); }

 private:
  std::string _source, _json;
};

class SourceArgs : public Counted<ICoreWebView2SourceChangedEventArgs> {
 public:
  explicit SourceArgs(bool newDocument) : _new(newDocument) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2SourceChangedEventArgs});
  }
  HRESULT get_IsNewDocument(BOOL* value) override {
    if (!value) return E_POINTER;
    *value = _new ? TRUE : FALSE;
    return S_OK;
  }

 private:
  bool _new;
};

// "*" matches any text.
bool matches(const char* pattern, const char* text) {
  // At the end of the pattern the text must be at its end too: the whole address has to match, not
  // just a beginning of it.
  if (*pattern == 0) return *text == 0;
  if (*pattern == '*') {
    // Tries the rest of the pattern at every remaining position, the end included, so "*" also
    // matches nothing. For "a*c" and "abc", "c" is tried against "bc" and fails, then against "c"
    // and matches.
    for (const char* t = text;; ++t) {
      if (matches(pattern + 1, t)) return true;
      if (*t == 0) return false;
    }
  }
  return *text != 0 && *pattern == *text && matches(pattern + 1, text + 1);
}

// Empties the list before releasing anything. A release may destroy a handler and whatever its
// function captured, and that code may come back to remove a handler; it then finds an empty list
// instead of one being walked.
template <class H>
void releaseHandlers(std::vector<std::pair<int64_t, H*>>& handlers) {
  std::vector<std::pair<int64_t, H*>> old;
  old.swap(handlers);
  for (auto& h : old) h.second->Release();
}

template <class H>
HRESULT addHandler(BrowserState& s, std::vector<std::pair<int64_t, H*>>& handlers, H* handler,
                   EventRegistrationToken* token) {
  if (!handler || !token) return E_INVALIDARG;
  if (s.closed) return kClosed;
  handler->AddRef();
  // The browser's three events share one token sequence, so a token is unique within the browser.
  // Registering the same handler twice gives two entries and two calls per event.
  token->value = s.nextToken++;
  handlers.push_back({token->value, handler});
  return S_OK;
}

// Does not look at the closed flag, so handlers can still be removed after Close.
template <class H>
HRESULT removeHandler(std::vector<std::pair<int64_t, H*>>& handlers, EventRegistrationToken token) {
  auto it =
      std::find_if(handlers.begin(), handlers.end(), [&](const auto& h) { return h.first == token.value; });
  if (it == handlers.end()) return S_OK;  // as WebView2: an unknown token is ignored
  H* h = it->second;
  // Erased before the release, because the release may destroy the handler and run code that
  // changes this list, which would leave the iterator invalid.
  handlers.erase(it);
  h->Release();
  return S_OK;
}

// Calls the handlers registered when the event began; each is kept while it runs.
template <class H, class Args>
int invokeAll(const std::vector<std::pair<int64_t, H*>>& handlers, ICoreWebView2* sender, Args* args) {
  // A copy of the list, so handlers may add or remove registrations while they run. One removed by
  // an earlier handler during the same event is still called; one added is not. The results of
  // Invoke are ignored.
  std::vector<H*> now;
  for (auto& h : handlers) {
    h.second->AddRef();
    now.push_back(h.second);
  }
  for (H* h : now) h->Invoke(sender, args);
  for (H* h : now) h->Release();
  return static_cast<int>(now.size());
}

std::string withoutScheme(const std::string& uri) {
  for (const char* scheme : {"http://", "https://"})
    if (uri.compare(0, std::string(scheme).size(), scheme) == 0)
      return uri.substr(std::string(scheme).size());
  return uri;
}

}  // namespace

// ---- The web view ----

class WebViewObject : public Counted<ICoreWebView2> {
 public:
  explicit WebViewObject(std::shared_ptr<BrowserState> s)
      : _s(std::move(s)), _settings(new SettingsObject(_s, runtime().settings3)) {
    _s->webViewAlive = true;
    // A plain pointer, not a counted reference: the record outlives the web view and must not keep
    // it alive. The destructor clears it, and the raise functions test it before use.
    _s->webView = this;
  }
  ~WebViewObject() override {
    _s->webViewAlive = false;
    _s->webView = nullptr;
    // Done after the pointer is cleared, so code run by these releases can no longer raise an
    // event on the dying object.
    releaseHandlers(_s->resourceHandlers);
    releaseHandlers(_s->messageHandlers);
    releaseHandlers(_s->sourceHandlers);
    _settings->Release();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override { return answer(iid, out, {&IID_ICoreWebView2}); }

  HRESULT get_Settings(ICoreWebView2Settings** settings) override {
    if (!settings) return E_POINTER;
    *settings = nullptr;
    if (_s->closed) return kClosed;
    _settings->AddRef();
    *settings = _settings;
    return S_OK;
  }
  HRESULT get_Source(LPWSTR* uri) override {
    if (_s->closed) return kClosed;
    return taskString(_s->source, uri);
  }
  HRESULT Navigate(LPCWSTR uri) override {
    if (!uri) return E_INVALIDARG;
    if (_s->closed) return kClosed;
    _s->navigations.push_back(utf8(uri));
    // The address changes at once but the event comes later from the loop. After two navigations
    // in a row, both events are raised with the second address as the source.
    _s->source = _s->navigations.back();
    // A queued event does not keep the record alive. If the record still exists when the loop
    // runs, raiseSourceChanged() drops the event for a closed or released browser.
    std::weak_ptr<BrowserState> weak = _s;
    catloop::post([weak] {
      if (auto s = weak.lock()) raiseSourceChanged(s, true);
    });
    return S_OK;
  }
  HRESULT Reload() override {
    if (_s->closed) return kClosed;
    ++_s->reloads;
    return S_OK;
  }
  HRESULT PostWebMessageAsJson(LPCWSTR json) override {
    if (_s->closed) return kClosed;
    std::string text = utf8(json);
    // Null has to be tested separately because utf8() has already turned it into an empty text.
    if (!json || !isJson(text)) return E_INVALIDARG;
    _s->posted.push_back(text);
    return S_OK;
  }
  HRESULT OpenDevToolsWindow() override {
    if (_s->closed) return kClosed;
    ++_s->devTools;
    win::desktop::WindowSpec spec;
    spec.className = "Chrome_WidgetWin_1";
    spec.text = "DevTools - " + withoutScheme(_s->source);
    spec.rect = RECT{100, 100, 900, 700};
    // The window belongs to another thread and to the browser's process id, so code that checks
    // the foreground window's owner sees it as foreign.
    spec.threadId = win::desktop::otherThreadId();
    spec.processId = _s->processId;
    win::desktop::setForegroundWindow(win::desktop::createWindow(spec));
    return S_OK;
  }
  HRESULT get_BrowserProcessId(UINT32* processId) override {
    if (!processId) return E_POINTER;
    if (_s->closed) return kClosed;
    *processId = _s->processId;
    return S_OK;
  }
  HRESULT AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
    if (!uri) return E_INVALIDARG;
    if (_s->closed) return kClosed;
    _s->filters.push_back({utf8(uri), static_cast<int>(context)});
    return S_OK;
  }
  HRESULT RemoveWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) override {
    if (!uri) return E_INVALIDARG;
    if (_s->closed) return kClosed;
    auto& f = _s->filters;
    // Address and context must both equal those of the added filter; the pattern is compared as
    // text, not matched. Of two equal filters only the first is removed, and removing one that was
    // not added is an error.
    auto it = std::find(f.begin(), f.end(), std::make_pair(utf8(uri), static_cast<int>(context)));
    if (it == f.end()) return E_INVALIDARG;
    f.erase(it);
    return S_OK;
  }
  HRESULT add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                   EventRegistrationToken* token) override {
    return addHandler(*_s, _s->resourceHandlers, handler, token);
  }
  HRESULT remove_WebResourceRequested(EventRegistrationToken token) override {
    return removeHandler(_s->resourceHandlers, token);
  }
  HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                 EventRegistrationToken* token) override {
    return addHandler(*_s, _s->messageHandlers, handler, token);
  }
  HRESULT remove_WebMessageReceived(EventRegistrationToken token) override {
    return removeHandler(_s->messageHandlers, token);
  }
  HRESULT add_SourceChanged(ICoreWebView2SourceChangedEventHandler* handler,
                            EventRegistrationToken* token) override {
    return addHandler(*_s, _s->sourceHandlers, handler, token);
  }
  HRESULT remove_SourceChanged(EventRegistrationToken token) override {
    return removeHandler(_s->sourceHandlers, token);
  }

 private:
  std::shared_ptr<BrowserState> _s;
  SettingsObject* _settings;
};

// ---- The controller ----

namespace {

class ControllerObject : public Counted<ICoreWebView2Controller> {
 public:
  // The web view is built from the member _s, since the parameter has been moved from; this relies
  // on _s being declared before _webView. The environment is referenced, so it lives at least as
  // long as its controllers.
  ControllerObject(std::shared_ptr<BrowserState> s, ICoreWebView2Environment* environment)
      : _s(std::move(s)), _environment(environment), _webView(new WebViewObject(_s)) {
    _environment->AddRef();
    _s->controllerAlive = true;
  }
  ~ControllerObject() override {
    _s->controllerAlive = false;
    _webView->Release();
    _environment->Release();
  }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2Controller});
  }

  HRESULT get_IsVisible(BOOL* visible) override {
    if (!visible) return E_POINTER;
    if (_s->closed) return kClosed;
    *visible = _s->visible ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT put_IsVisible(BOOL visible) override {
    if (_s->closed) return kClosed;
    _s->visible = visible != FALSE;
    // SW_SHOWNA shows the window without activating it, so making the browser visible does not
    // take the focus.
    ShowWindow(_s->host, _s->visible ? SW_SHOWNA : SW_HIDE);
    return S_OK;
  }
  HRESULT get_Bounds(RECT* bounds) override {
    if (!bounds) return E_POINTER;
    if (_s->closed) return kClosed;
    *bounds = _s->bounds;
    return S_OK;
  }
  HRESULT put_Bounds(RECT bounds) override {
    if (_s->closed) return kClosed;
    _s->bounds = bounds;
    // MoveWindow wants a width and height where the RECT holds edges: {10, 20, 110, 220} becomes
    // position 10, 20 and size 100 by 200.
    MoveWindow(_s->host, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
               TRUE);
    return S_OK;
  }
  HRESULT get_ZoomFactor(double* factor) override {
    if (!factor) return E_POINTER;
    if (_s->closed) return kClosed;
    *factor = _s->zoom;
    return S_OK;
  }
  HRESULT put_ZoomFactor(double factor) override {
    if (_s->closed) return kClosed;
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(factor > 0)) return E_INVALIDARG;
    _s->zoom = factor;
    return S_OK;
  }
  HRESULT Close() override {
    // Closing again succeeds, unlike the other controller methods, which answer kClosed.
    if (_s->closed) return S_OK;
    // Set before the window is destroyed, so code that runs during the destruction already finds
    // the browser closed. Handlers stay registered until the web view is destroyed or they are
    // removed.
    _s->closed = true;
    if (_s->host) DestroyWindow(_s->host);
    _s->host = nullptr;
    return S_OK;
  }
  HRESULT get_CoreWebView2(ICoreWebView2** webView) override {
    if (!webView) return E_POINTER;
    *webView = nullptr;
    if (_s->closed) return kClosed;
    _webView->AddRef();
    *webView = _webView;
    return S_OK;
  }

 private:
  std::shared_ptr<BrowserState> _s;
  ICoreWebView2Environment* _environment;
  WebViewObject* _webView;
};

// A counted reference held by a completion: released when the completion has
// run or is dropped (a loop reset, a runtime reset).
template <class T>
std::shared_ptr<T> keep(T* p) {
  p->AddRef();
  return std::shared_ptr<T>(p, [](T* q) { q->Release(); });
}

// Delivers a completion now, or keeps it for completeEnvironments()/completeControllers().
void deliver(bool later, std::vector<std::function<void()>>& held, std::function<void()> completion) {
  if (later)
    held.push_back(std::move(completion));
  else
    catloop::post(std::move(completion));
}

class EnvironmentObject : public Counted<ICoreWebView2Environment> {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    return answer(iid, out, {&IID_ICoreWebView2Environment});
  }
  HRESULT CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
    // Bad arguments and a set controllerResult failure are answered immediately, and the handler
    // is then not called.
    if (!handler || !parent || !IsWindow(parent)) return E_INVALIDARG;
    Runtime& r = runtime();
    if (FAILED(r.controllerResult)) return r.controllerResult;
    auto handlerRef = keep(handler);
    auto self = keep<ICoreWebView2Environment>(this);
    // The outcome is fixed at the time of the request, whereas the process id is read when the
    // completion runs.
    HRESULT completion = r.controllerCompletion;
    deliver(r.controllersLater, r.heldControllers, [self, handlerRef, parent, completion] {
      ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler = handlerRef.get();
      HRESULT result = completion;
      // The parent may have been destroyed while the completion waited, so it is checked again;
      // the handler then gets the failure and no browser record is made.
      if (SUCCEEDED(result) && !IsWindow(parent)) result = HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
      if (FAILED(result)) {
        handler->Invoke(result, nullptr);
      } else {
        auto s = std::make_shared<BrowserState>();
        s->parent = parent;
        s->processId = runtime().processId;
        for (const char* name : kSettingNames) s->settings[name] = true;
        win::desktop::WindowSpec spec;
        spec.className = "Chrome_WidgetWin_0";
        spec.parent = parent;
        spec.style = 0;  // hidden until the controller is made visible
        s->host = win::desktop::createWindow(spec);
        // Added before the handler is called, so the browser can already be looked up from inside
        // it. The list's reference also keeps the record readable after the controller is gone.
        runtime().browsers.push_back(s);
        auto* controller = new ControllerObject(s, self.get());
        handler->Invoke(S_OK, controller);
        // Drops the creation reference. A handler that did not take its own reference loses the
        // controller, and with it the web view, at this point.
        controller->Release();
      }
    });
    return S_OK;
  }
  // A null content is allowed and means no body. The unnamed argument, the response headers, is
  // not stored.
  HRESULT CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR,
                                    ICoreWebView2WebResourceResponse** response) override {
    if (!response) return E_POINTER;
    *response = nullptr;
    if (runtime().failResponses) return E_FAIL;
    *response = new ResponseObject(content, status, utf8(reason));
    return S_OK;
  }
};

}  // namespace

// Returns how many handlers ran, 0 for a closed or released browser.
int raiseSourceChanged(const std::shared_ptr<BrowserState>& s, bool newDocument) {
  if (s->closed || !s->webView) return 0;
  auto* args = new SourceArgs(newDocument);
  WebViewObject* sender = s->webView;
  // A handler may release the last outside reference to the web view; this one keeps the sender
  // valid until all handlers have returned.
  sender->AddRef();
  int n = invokeAll(s->sourceHandlers, sender, args);
  sender->Release();
  args->Release();
  return n;
}

// ---- What the test raises ----

struct RaiseAccess {
  static std::shared_ptr<RequestState> request(const std::shared_ptr<BrowserState>& s, const std::string& uri,
                                               const std::string& method, int context) {
    auto r = std::make_shared<RequestState>();
    r->uri = uri;
    r->method = method;
    r->context = context;
    // The record returned here has delivered still unset, as for a request that matches no filter
    // or finds no handler.
    if (s->closed || !s->webView) return r;
    bool filtered = false;
    for (auto& f : s->filters)
      if (matches(f.first.c_str(), uri.c_str()) &&
          (f.second == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || f.second == context))
        filtered = true;
    if (!filtered || s->resourceHandlers.empty()) return r;
    r->delivered = true;
    auto* args = new ResourceArgs(r);
    WebViewObject* sender = s->webView;
    sender->AddRef();
    invokeAll(s->resourceHandlers, sender, args);
    sender->Release();
    // Must come after the last handler and before the release: it completes the request unless a
    // deferral is open, in which case the deferral's reference keeps the args alive.
    args->handlersDone();
    args->Release();
    return r;
  }
  static int message(const std::shared_ptr<BrowserState>& s, const std::string& json) {
    if (s->closed || !s->webView) return 0;
    // The message carries the address current at this moment, so a navigation made by a handler
    // does not change the source the later handlers see.
    auto* args = new MessageArgs(s->source, json);
    WebViewObject* sender = s->webView;
    sender->AddRef();
    int n = invokeAll(s->messageHandlers, sender, args);
    sender->Release();
    args->Release();
    return n;
  }
};

std::shared_ptr<RequestState> raiseRequest(const std::shared_ptr<BrowserState>& s, const std::string& uri,
                                           const std::string& method, int context) {
  return RaiseAccess::request(s, uri, method, context);
}

int raiseMessage(const std::shared_ptr<BrowserState>& s, const std::string& json) {
  return RaiseAccess::message(s, json);
}

ICoreWebView2Environment* newEnvironment() { return new EnvironmentObject; }

void deliverEnvironment(bool later, std::function<void()> completion) {
  deliver(later, runtime().heldEnvironments, std::move(completion));
}

}  // namespace impl
}  // namespace webview

using namespace webview::impl;

HRESULT CreateCoreWebView2EnvironmentWithOptions(
    LPCWSTR browserFolder, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  Runtime& r = runtime();
  // A missing handler takes precedence over the configured answer. The call is recorded below in
  // either case, so failed attempts show up in loaderCalls() too.
  HRESULT result = handler ? r.loaderResult : E_INVALIDARG;
  r.loaderCalls.push_back({utf8(browserFolder), utf8(userDataFolder), options != nullptr, result});
  if (FAILED(result)) return result;
  std::shared_ptr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> kept(
      handler, [](ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* h) { h->Release(); });
  // Balanced by the deleter above when the last copy of the completion is destroyed, whether it
  // ran or was dropped.
  handler->AddRef();
  HRESULT completion = r.environmentCompletion;
  deliverEnvironment(r.environmentsLater, [kept, completion] {
    if (FAILED(completion)) {
      kept->Invoke(completion, nullptr);
    } else {
      ICoreWebView2Environment* environment = newEnvironment();
      kept->Invoke(S_OK, environment);
      // The handler has to take its own reference to keep the environment; otherwise it is
      // destroyed here, unless a controller request made in the handler still holds it.
      environment->Release();
    }
  });
  return S_OK;
}
