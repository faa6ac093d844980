// The test's side of the in-memory browser (WebView2.h) and of the shell's
// streams (Shlwapi.h): how the runtime answers, what each browser was asked to
// do, and the page's side of things (resource requests, messages, address
// changes) raised by the test.
//
//   webview::environmentCompletesLater();
//   ... the code asks for the environment ...
//   webview::completeEnvironments();   // queued on the loop
//   catloop::runUntilIdle();
//   webview::Browser b = webview::browserIn(parentWindow);
//   webview::ResourceRequest r = b.requestResource("https://qv/QVHostedKlix/app.js");
//   EXPECT_EQ(r.status(), 200);
//
// Texts are UTF-8 here. Everything is on the loop's thread. reset() (done by
// rq3test::HostTest) forgets the records and puts the runtime back to its
// defaults: installed, completions on the loop as soon as it runs, settings
// with ICoreWebView2Settings3, browser process id 4242.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WebView2.h"

namespace webview {

namespace impl {
struct BrowserState;
struct RequestState;
}  // namespace impl

// ---- How the runtime answers ----
// The loader's immediate answer (a failure: no completion follows);
// runtimeMissing() is HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
void loaderFails(HRESULT result);
void runtimeMissing();
// The environment's completion carries this failure and no environment.
void environmentCompletionFails(HRESULT result);
// Completions wait until completeEnvironments(), which queues them on the loop.
void environmentCompletesLater();
int completeEnvironments();
// The same for controllers.
void controllerCreationFails(HRESULT result);
void controllerCompletionFails(HRESULT result);
void controllersCompleteLater();
int completeControllers();
// The settings do not offer ICoreWebView2Settings3 (an older runtime).
void withoutSettings3();
void setBrowserProcessId(UINT32 processId);
// Faults of the shell streams and of the browser's objects.
void failFileStreams(bool fail);
void failMemoryStreams(bool fail);
void failResponses(bool fail);  // CreateWebResourceResponse
void failDeferrals(bool fail);  // GetDeferral

// ---- What the loader saw ----
struct LoaderCall {
  std::string browserFolder;   // empty for null
  std::string userDataFolder;  // empty for null
  bool options;                // options were given
  HRESULT result;              // the immediate answer
};
std::vector<LoaderCall> loaderCalls();

// A resource request raised by the test: what the browser got for it.
class ResourceRequest {
 public:
  ResourceRequest() = default;
  // A filter matched and at least one handler was called.
  bool delivered() const;
  // A handler took a deferral; completed(): it (or the handler's return, without
  // a deferral) finished the request.
  bool deferred() const;
  bool completed() const;
  // A response was set; its status, reason and whole content (read from its
  // start) as they were when the request completed (or when it was set).
  bool answered() const;
  int status() const;
  std::string reason() const;
  bool hasContent() const;
  std::string body() const;

 private:
  friend struct Access;
  std::shared_ptr<impl::RequestState> _s;
};

// One browser: a controller and its web view, made in a parent window. The
// record stays readable after the browser is gone.
class Browser {
 public:
  Browser() = default;
  bool valid() const { return _s != nullptr; }
  HWND parentWindow() const;
  // The browser's own child window in the parent (null once closed).
  HWND hostWindow() const;
  bool visible() const;
  RECT bounds() const;
  double zoomFactor() const;
  bool closed() const;
  // Every reference to the controller and the web view was released.
  bool released() const;

  std::vector<std::string> navigations() const;
  std::string source() const;
  int reloads() const;
  std::vector<std::string> postedJson() const;
  int devToolsOpened() const;
  // A setting by its name without "get_"/"put_" ("IsScriptEnabled",
  // "AreBrowserAcceleratorKeysEnabled", ...); every setting starts true.
  bool setting(const std::string& name) const;
  // Every put_ of a setting, in order.
  std::vector<std::pair<std::string, bool>> settingWrites() const;
  std::vector<std::pair<std::string, int>> resourceFilters() const;
  // Handlers registered now: "WebResourceRequested", "WebMessageReceived", "SourceChanged".
  int handlers(const std::string& event) const;

  // The page asks for a resource; the handlers run at once.
  ResourceRequest requestResource(
      const std::string& uri, const std::string& method = "GET",
      COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  // The page posts a message (JSON text); returns how many handlers ran.
  int postMessage(const std::string& json);
  // The page goes to another address; returns how many handlers ran.
  int changeSource(const std::string& uri);

 private:
  friend struct Access;
  std::shared_ptr<impl::BrowserState> _s;
};

// Every browser whose controller was made, in order.
std::vector<Browser> browsers();
// The last browser made in that parent window (not valid when none).
Browser browserIn(HWND parentWindow);
// Counted objects of the browser and of the streams alive now (the code under
// test should release them all).
int liveObjects();

// Forgets records, pending completions and faults (see above).
void reset();

}  // namespace webview
