// The in-memory browser's inside: the records the test reads (shared, so that
// they outlive the COM objects) and the runtime's configuration.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WebView2.h"
#include "WebView2StandIn.h"

namespace webview {
namespace impl {

// Counts every COM object of the area alive (liveObjects()).
std::atomic<int>& liveCount();

// The base of the area's COM objects: one count, deleted at zero.
template <class I>
class Counted : public I {
 public:
  Counted() { ++liveCount(); }
  ULONG AddRef() override { return ++_count; }
  ULONG Release() override {
    ULONG n = --_count;
    if (n == 0) delete this;
    return n;
  }

 protected:
  virtual ~Counted() { --liveCount(); }
  // Answers IID_IUnknown and the identifiers given.
  HRESULT answer(REFIID iid, void** out, std::initializer_list<const IID*> ids) {
    if (!out) return E_POINTER;
    *out = nullptr;
    bool ok = iid == IID_IUnknown;
    for (const IID* id : ids) ok = ok || iid == *id;
    if (!ok) return E_NOINTERFACE;
    *out = static_cast<I*>(this);
    AddRef();
    return S_OK;
  }

 private:
  ULONG _count = 1;
};

class WebViewObject;

struct BrowserState {
  HWND parent = nullptr;
  HWND host = nullptr;
  UINT32 processId = 0;
  bool visible = false;
  RECT bounds{0, 0, 0, 0};
  double zoom = 1.0;
  bool closed = false;
  bool controllerAlive = false;
  bool webViewAlive = false;
  WebViewObject* webView = nullptr;  // null once it is gone
  std::vector<std::string> navigations;
  std::string source;
  int reloads = 0;
  std::vector<std::string> posted;
  int devTools = 0;
  std::map<std::string, bool> settings;
  std::vector<std::pair<std::string, bool>> settingWrites;
  std::vector<std::pair<std::string, int>> filters;
  int64_t nextToken = 1;
  std::vector<std::pair<int64_t, ICoreWebView2WebResourceRequestedEventHandler*>> resourceHandlers;
  std::vector<std::pair<int64_t, ICoreWebView2WebMessageReceivedEventHandler*>> messageHandlers;
  std::vector<std::pair<int64_t, ICoreWebView2SourceChangedEventHandler*>> sourceHandlers;
};

struct RequestState {
  std::string uri, method;
  int context = 0;
  bool delivered = false;
  bool deferred = false;
  bool completed = false;
  bool answered = false;
  int status = 0;
  std::string reason;
  bool hasContent = false;
  std::string body;
};

struct Runtime {
  HRESULT loaderResult = S_OK;
  HRESULT environmentCompletion = S_OK;
  bool environmentsLater = false;
  HRESULT controllerResult = S_OK;
  HRESULT controllerCompletion = S_OK;
  bool controllersLater = false;
  bool settings3 = true;
  UINT32 processId = 4242;
  bool failFileStreams = false;
  bool failMemoryStreams = false;
  bool failResponses = false;
  bool failDeferrals = false;

  std::vector<LoaderCall> loaderCalls;
  std::vector<std::shared_ptr<BrowserState>> browsers;
  // Completions waiting for completeEnvironments()/completeControllers().
  std::vector<std::function<void()>> heldEnvironments;
  std::vector<std::function<void()>> heldControllers;
};

Runtime& runtime();

// What the page does (handlers run now): a source change, a resource request,
// a message.
int raiseSourceChanged(const std::shared_ptr<BrowserState>& browser, bool newDocument);
std::shared_ptr<RequestState> raiseRequest(const std::shared_ptr<BrowserState>& browser,
                                           const std::string& uri, const std::string& method, int context);
int raiseMessage(const std::shared_ptr<BrowserState>& browser, const std::string& json);

// UTF-16 <-> UTF-8, and a task-allocated copy for the get_ calls.
std::string utf8(LPCWSTR text);
std::u16string utf16(const std::string& text);
HRESULT taskString(const std::string& text, LPWSTR* out);

// Whether the text is one JSON value.
bool isJson(const std::string& text);

// A stream's whole content, read from its start (the position is kept).
std::string streamContent(IStream* stream);

}  // namespace impl
}  // namespace webview
