/*
 * Gives a test its two holds on the in-memory browser: switches that make the runtime fail or
 * delay a step, and handles that read what the host did or act as the page. The switches write
 * fields of the one runtime() and stay set until changed or until reset() replaces it. The handles
 * share ownership of their records, so they still answer after the COM objects are gone, and an
 * empty handle answers with false, zero or empty values. Held completions are only posted to the
 * event loop when released, so the loop must run before their effects show.
 */
#include "CATEventLoop.h"
#include "WebViewImpl.h"
#include "WinError.h"

namespace webview {

using namespace impl;

// Ties a handle to its record by setting _s, which a default-constructed handle leaves empty.
struct Access {
  static const std::shared_ptr<BrowserState>& state(const Browser& b) { return b._s; }
  static Browser browser(std::shared_ptr<BrowserState> s) {
    Browser b;
    b._s = std::move(s);
    return b;
  }
  static ResourceRequest request(std::shared_ptr<RequestState> r) {
    ResourceRequest q;
    q._s = std::move(r);
    return q;
  }
};

void loaderFails(HRESULT result) { runtime().loaderResult = result; }
// The loader then reports 0x80070002, the HRESULT form of Win32 error 2.
void runtimeMissing() { loaderFails(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)); }
void environmentCompletionFails(HRESULT result) { runtime().environmentCompletion = result; }
void environmentCompletesLater() { runtime().environmentsLater = true; }
void controllerCreationFails(HRESULT result) { runtime().controllerResult = result; }
void controllerCompletionFails(HRESULT result) { runtime().controllerCompletion = result; }
void controllersCompleteLater() { runtime().controllersLater = true; }
void withoutSettings3() { runtime().settings3 = false; }
void setBrowserProcessId(UINT32 processId) { runtime().processId = processId; }
void failFileStreams(bool fail) { runtime().failFileStreams = fail; }
void failMemoryStreams(bool fail) { runtime().failMemoryStreams = fail; }
void failResponses(bool fail) { runtime().failResponses = fail; }
void failDeferrals(bool fail) { runtime().failDeferrals = fail; }

namespace {

// Posts the completions instead of calling them, so they run from the loop as undelayed ones do.
// The count stays right after the moves, because moving from an element does not shrink the
// vector.
int releaseHeld(std::vector<std::function<void()>>& held) {
  std::vector<std::function<void()>> now;
  // Empties the held list first, so a completion held from now on waits for the next call.
  now.swap(held);
  for (auto& f : now) catloop::post(std::move(f));
  return static_cast<int>(now.size());
}

}  // namespace

int completeEnvironments() { return releaseHeld(runtime().heldEnvironments); }
int completeControllers() { return releaseHeld(runtime().heldControllers); }

std::vector<LoaderCall> loaderCalls() { return runtime().loaderCalls; }

bool ResourceRequest::delivered() const { return _s && _s->delivered; }
bool ResourceRequest::deferred() const { return _s && _s->deferred; }
bool ResourceRequest::completed() const { return _s && _s->completed; }
bool ResourceRequest::answered() const { return _s && _s->answered; }
int ResourceRequest::status() const { return _s ? _s->status : 0; }
std::string ResourceRequest::reason() const { return _s ? _s->reason : std::string(); }
bool ResourceRequest::hasContent() const { return _s && _s->hasContent; }
std::string ResourceRequest::body() const { return _s ? _s->body : std::string(); }

HWND Browser::parentWindow() const { return _s ? _s->parent : nullptr; }
HWND Browser::hostWindow() const { return _s ? _s->host : nullptr; }
bool Browser::visible() const { return _s && _s->visible; }
RECT Browser::bounds() const { return _s ? _s->bounds : RECT{0, 0, 0, 0}; }
double Browser::zoomFactor() const { return _s ? _s->zoom : 0; }
bool Browser::closed() const { return _s && _s->closed; }
// Needs both objects gone: a web view still referenced after its controller was dropped keeps this
// false.
bool Browser::released() const { return _s && !_s->controllerAlive && !_s->webViewAlive; }
std::vector<std::string> Browser::navigations() const {
  return _s ? _s->navigations : std::vector<std::string>();
}
std::string Browser::source() const { return _s ? _s->source : std::string(); }
int Browser::reloads() const { return _s ? _s->reloads : 0; }
std::vector<std::string> Browser::postedJson() const { return _s ? _s->posted : std::vector<std::string>(); }
int Browser::devToolsOpened() const { return _s ? _s->devTools : 0; }
bool Browser::setting(const std::string& name) const {
  if (!_s) return false;
  // Looks up with find so that reading adds no entry; a name not in the map reads as false, just
  // like a setting turned off.
  auto it = _s->settings.find(name);
  return it != _s->settings.end() && it->second;
}
std::vector<std::pair<std::string, bool>> Browser::settingWrites() const {
  return _s ? _s->settingWrites : std::vector<std::pair<std::string, bool>>();
}
std::vector<std::pair<std::string, int>> Browser::resourceFilters() const {
  return _s ? _s->filters : std::vector<std::pair<std::string, int>>();
}
int Browser::handlers(const std::string& event) const {
  if (!_s) return 0;
  if (event == "WebResourceRequested") return static_cast<int>(_s->resourceHandlers.size());
  if (event == "WebMessageReceived") return static_cast<int>(_s->messageHandlers.size());
  if (event == "SourceChanged") return static_cast<int>(_s->sourceHandlers.size());
  // An unknown event name also gives 0, so a misspelt name looks like an event without handlers.
  return 0;
}

ResourceRequest Browser::requestResource(const std::string& uri, const std::string& method,
                                         COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
  if (!_s) return ResourceRequest();
  // The handle shares the request's record, so a deferral completed later shows through the handle
  // already returned.
  return Access::request(raiseRequest(_s, uri, method, static_cast<int>(context)));
}

int Browser::postMessage(const std::string& json) { return _s ? raiseMessage(_s, json) : 0; }

int Browser::changeSource(const std::string& uri) {
  if (!_s || _s->closed || !_s->webView) return 0;
  // Stored before the event is raised, so that handlers run by it find the new address in the
  // record.
  _s->source = uri;
  return raiseSourceChanged(_s, true);
}

std::vector<Browser> browsers() {
  std::vector<Browser> out;
  for (auto& s : runtime().browsers) out.push_back(Access::browser(s));
  return out;
}

Browser browserIn(HWND parentWindow) {
  auto& all = runtime().browsers;
  // Searches from the back: of several records with the same parent, the last in the list wins,
  // even if it is closed.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)->parent == parentWindow) return Access::browser(*it);
  return Browser();
}

int liveObjects() { return liveCount(); }

void reset() {
  // Dropping the held completions releases what they hold.
  Runtime old;
  // Swapping puts the defaults in place before the old state is destroyed at the end of the
  // function, so destructors that run then already meet the fresh runtime. Browser handles still
  // held keep their own records.
  std::swap(old, runtime());
}

}  // namespace webview
