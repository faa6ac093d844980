/*
 * Runs one browser inside an MFC view: it loads the page, answers its requests for local files and
 * relays its messages to a socket. Creating the window asks the shared environment for a
 * controller, which arrives later; onControllerCreated then applies the settings, registers the
 * handlers and loads the stored address. Address, page kind and origin handle can be set before
 * that. The callbacks reach the view through a weak pointer to a shared slot, so one that outlives
 * the view does nothing. closeBrowser gives up the browser for good, also when the window is
 * destroyed.
 */
#include "EdgeView.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CATLib.h"
#include "EdgeBrowserWindow.h"
#include "EdgeViewPaths.h"
#include "EdgeViewSocket.h"
#include "QVDebugLogFile.h"
#include "RQ3CAAConstants.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "Shlwapi.h"
#include "objbase.h"
#include "wrl.h"

using Microsoft::WRL::Callback;

namespace {

const char kToolbarKind[] = "QVHostedToolbar";
const char kRelayedToolbarKind[] = "QVHosted";
const char kRelayPrefix[] = "Msg@QV2:from=";
// The leading wildcard matches any scheme and host, so the segment alone decides which requests
// raise the event.
const char16_t kLocalFilter[] = u"*/QVHostedKlix/*";
const size_t kMaxUrl = 1023;

QVDebugLogFile* qvLog() { return QVDebugLogFile::getInstance(); }

LPCWSTR w(const std::u16string& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

CATUnicodeString fromWide(LPCWSTR text) {
  CATUnicodeString s;
  if (text) s.BuildFromWChar(text);
  return s;
}

// A string of a get_ call, freed here.
CATUnicodeString takeWide(LPWSTR text) {
  // Copied before the memory is freed. A null text gives an empty string, and CoTaskMemFree
  // accepts null.
  CATUnicodeString s = fromWide(text);
  CoTaskMemFree(text);
  return s;
}

// Digits only: an empty text, a sign or a blank such as in "80 " makes it false.
bool numeric(const CATUnicodeString& text) {
  const std::u16string& t = text.GetText16();
  if (t.empty()) return false;
  for (char16_t c : t)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// An answer of our own to a request that must not be served: 404 "Not Found".
void refuse(ICoreWebView2Environment* environment, ICoreWebView2WebResourceRequestedEventArgs* args,
            const CATUnicodeString& address) {
  qvLog()->writeMsg("WARNING : resource request refused url=[%s]", address.CastToCharPtr());
  ICoreWebView2WebResourceResponse* response = nullptr;
  if (FAILED(environment->CreateWebResourceResponse(nullptr, 404, u"Not Found", u"", &response)) ||
      !response) {
    qvLog()->writeMsg("Function CreateWebResourceResponse has failed");
    return;
  }
  // The arguments keep their own reference to the response, so ours is released right after.
  args->put_Response(response);
  response->Release();
}

}  // namespace

EdgeView::EdgeView()
    : _p_web_view(nullptr),
      _p_controller(nullptr),
      _p_settings(nullptr),
      _source_changed_token{0},
      _resource_requested_token{0},
      _message_received_token{0},
      _p_socket(nullptr),
      _p_page_kind(nullptr),
      _closed(false),
      _p_self(std::make_shared<EdgeView*>(this)) {
  _origin_id[0] = 0;
  CATUnicodeString klix;
  // Without KLIXV5_DIR the folder stays empty and no local page is served. The closing "\" is
  // needed because localPagePath appends the relative path directly.
  if (CATLibSucceeded(CATGetEnvValue("KLIXV5_DIR", klix)) && !klix.IsNull())
    _local_folder = (klix + "\\qv\\html\\").GetText16();
}

// The shared slot is nulled first, so a callback that already holds it finds no view. The handlers
// go next, as removing them needs the web view that is released after.
EdgeView::~EdgeView() {
  *_p_self = nullptr;
  removeHandlers();
  if (_p_web_view) _p_web_view->Release();
  if (_p_controller) _p_controller->Release();
  if (_p_settings) _p_settings->Release();
  _p_web_view = nullptr;
  _p_controller = nullptr;
  _p_settings = nullptr;
  _url.clear();
  delete _p_socket;
  _p_socket = nullptr;
  delete[] _p_page_kind;
  _p_page_kind = nullptr;
}

BOOL EdgeView::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id, CCreateContext* context) {
  if (!CView::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
  // The environment must have arrived by now, otherwise creation fails here.
  ICoreWebView2Environment* environment = EdgeBrowserWindow::sharedEnvironment();
  if (!environment) return FALSE;
  std::weak_ptr<EdgeView*> self = _p_self;
  // TRUE from this method means only that the controller was requested; the view has no browser
  // until the callback runs.
  const HRESULT hr = environment->CreateCoreWebView2Controller(
      m_hWnd, Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                  [self](HRESULT result, ICoreWebView2Controller* controller) -> HRESULT {
                    std::shared_ptr<EdgeView*> view = self.lock();
                    // Two checks: the lock fails once the view is gone, and the inner pointer is
                    // null when the view died while a callback held the slot.
                    if (view && *view) (*view)->onControllerCreated(result, controller);
                    return S_OK;
                  })
                  .Get());
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

// Only stores the address; it is loaded when the controller arrives. The origin is taken from the
// whole address, before the cut to kMaxUrl.
void EdgeView::setUrl(const CATUnicodeString& address) {
  _url = address.GetText16();
  if (_url.size() > kMaxUrl) _url.resize(kMaxUrl);
  _trusted_origin = edgeview::originOf(address.ConvertToUTF8());
}

void EdgeView::navigate(const CATUnicodeString& address) {
  // Set before the navigation starts, so that messages of the new page are compared with its own
  // origin.
  _trusted_origin = edgeview::originOf(address.ConvertToUTF8());
  if (!_p_web_view) return;
  const std::u16string text = address.GetText16();
  _p_web_view->Navigate(w(text));
}

void EdgeView::setPITHandle(HWND handle) {
  if (!handle) return;
  // The handle's value in signed 32-bit decimal, as the companion reads it.
  const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
  // A handle whose low 32 bits are 0x80000010 gives "-2147483632"; higher bits are dropped.
  std::snprintf(_origin_id, sizeof _origin_id, "%ld", static_cast<long>(value));
  RQ3CAAEnvConfig* config = RQ3CAAEnvConfig::getInstance();
  CATUnicodeString port;
  // Without a numeric port _p_socket stays as it was, null on a first call, and then messages are
  // not sent. The origin id is already set by then.
  if (!config || config->getVarEnvValue(_CteKLIX_SOCKET_PORT, port) < 0 || !numeric(port)) return;
  int number = 0;
  if (port.ConvertToNum(&number) != 1) return;
  // A repeated call replaces the earlier socket.
  delete _p_socket;
  _p_socket = new EdgeViewSocket(number);
}

// Keeps a copy of its own; null clears the kind. Set it before the controller arrives, because
// zoom, menus and shortcut keys are chosen from it only then, while the relay reads it with each
// message.
void EdgeView::setPageKind(const char* kind) {
  delete[] _p_page_kind;
  _p_page_kind = nullptr;
  if (!kind) return;
  _p_page_kind = new char[std::strlen(kind) + 1];
  std::strcpy(_p_page_kind, kind);
}

HRESULT EdgeView::closeBrowser() {
  HRESULT rc = 0;
  // Set first and not reset: a controller that is still on its way is closed on arrival instead of
  // starting a browser in a closed view.
  _closed = true;
  // Must come before Close, after which the web view no longer takes calls.
  removeHandlers();
  if (_p_controller) rc = _p_controller->Close();
  if (_p_web_view) _p_web_view->Release();
  if (_p_controller) _p_controller->Release();
  if (_p_settings) _p_settings->Release();
  // Null pointers make a second call harmless, as when OnDestroy follows closeWebBrowser; it then
  // returns 0.
  _p_web_view = nullptr;
  _p_controller = nullptr;
  _p_settings = nullptr;
  return rc;
}

void EdgeView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // The first sizes come before the controller does; onControllerCreated makes up for them by
  // fitting at its end.
  if (_p_controller) fitToClient();
}

void EdgeView::OnDestroy() {
  // Closed while the window still exists, since the controller lives in it.
  closeBrowser();
  CView::OnDestroy();
}

// Needs a controller; both callers make sure of it.
void EdgeView::fitToClient() {
  RECT bounds{0, 0, 0, 0};
  GetClientRect(&bounds);
  _p_controller->put_Bounds(bounds);
}

bool EdgeView::isTrusted(const std::string& address) const {
  return !_trusted_origin.empty() && edgeview::originOf(address) == _trusted_origin;
}

void EdgeView::removeHandlers() {
  if (!_p_web_view) return;
  if (_source_changed_token.value) _p_web_view->remove_SourceChanged(_source_changed_token);
  if (_resource_requested_token.value) _p_web_view->remove_WebResourceRequested(_resource_requested_token);
  if (_message_received_token.value) _p_web_view->remove_WebMessageReceived(_message_received_token);
  // Zero marks a handler as not registered, so calling this again removes nothing twice.
  _source_changed_token.value = 0;
  _resource_requested_token.value = 0;
  _message_received_token.value = 0;
}

// ---- The browser comes ----

void EdgeView::onControllerCreated(HRESULT result, ICoreWebView2Controller* controller) {
  if (FAILED(result) || !controller) return;
  if (_closed) {
    controller->Close();
    return;
  }
  if (controller != _p_controller) {
    // The handlers hang on the old web view and must go while it is still held.
    removeHandlers();
    // The callback only lends the controller, so the view takes its own reference.
    controller->AddRef();
    if (_p_controller) _p_controller->Release();
    _p_controller = controller;
  }
  if (_p_web_view) _p_web_view->Release();
  _p_web_view = nullptr;
  _p_controller->get_CoreWebView2(&_p_web_view);
  const bool toolbar = _p_page_kind && std::strcmp(_p_page_kind, kToolbarKind) == 0;
  if (toolbar) _p_controller->put_ZoomFactor(1.0);
  // Done before the first navigation, so the settings already hold for the first page.
  configureSettings();
  if (!_p_web_view) return;

  std::weak_ptr<EdgeView*> self = _p_self;
  // WebView2 raises the request event only for addresses that match a filter, so the handler is of
  // use only once the filter is in place.
  if (SUCCEEDED(_p_web_view->AddWebResourceRequestedFilter(w(kLocalFilter),
                                                           COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL))) {
    _p_web_view->add_WebResourceRequested(
        Callback<ICoreWebView2WebResourceRequestedEventHandler>(
            [self](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
              std::shared_ptr<EdgeView*> view = self.lock();
              return view && *view ? (*view)->onResourceRequested(args) : S_OK;
            })
            .Get(),
        &_resource_requested_token);
  }
  _p_web_view->add_WebMessageReceived(
      Callback<ICoreWebView2WebMessageReceivedEventHandler>(
          [self](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
            std::shared_ptr<EdgeView*> view = self.lock();
            return view && *view ? (*view)->onMessageReceived(args) : S_OK;
          })
          .Get(),
      &_message_received_token);
  _p_web_view->add_SourceChanged(
      Callback<ICoreWebView2SourceChangedEventHandler>([self](
                                                           ICoreWebView2*,
                                                           ICoreWebView2SourceChangedEventArgs*) -> HRESULT {
        std::shared_ptr<EdgeView*> view = self.lock();
        return view && *view ? (*view)->onSourceChanged() : S_OK;
      }).Get(),
      &_source_changed_token);

  // Comes after the handlers, so that the first page's own local files are served and its first
  // messages heard.
  if (!_url.empty()) _p_web_view->Navigate(w(_url));
  _p_controller->put_IsVisible(TRUE);
  fitToClient();
}

void EdgeView::configureSettings() {
  if (_p_settings) _p_settings->Release();
  _p_settings = nullptr;
  if (!_p_web_view || FAILED(_p_web_view->get_Settings(&_p_settings)) || !_p_settings) return;
  // The page speaks to onMessageReceived by script, so scripts and web messages must both be on.
  _p_settings->put_IsScriptEnabled(TRUE);
  _p_settings->put_AreDefaultScriptDialogsEnabled(TRUE);
  _p_settings->put_IsWebMessageEnabled(TRUE);
  _p_settings->put_IsStatusBarEnabled(FALSE);
  if (_p_page_kind && std::strcmp(_p_page_kind, kToolbarKind) == 0) {
    _p_settings->put_AreDefaultContextMenusEnabled(FALSE);
    _p_settings->put_IsZoomControlEnabled(FALSE);
    ICoreWebView2Settings3* settings3 = nullptr;
    // This interface comes with newer runtimes only; on an older one the query fails and the
    // shortcut keys stay on.
    if (SUCCEEDED(
            _p_settings->QueryInterface(IID_ICoreWebView2Settings3, reinterpret_cast<void**>(&settings3))) &&
        settings3) {
      settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
      settings3->Release();
    }
  } else {
    // Other pages get the context menu only by the debug option; setAreDefaultContextMenusEnabled
    // can change it later.
    _p_settings->put_AreDefaultContextMenusEnabled(
        RQ3CAADebugOptions::getDebugQVHostedCtxMenuValue() ? TRUE : FALSE);
  }
}

// ---- What the page does ----

HRESULT EdgeView::onResourceRequested(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ICoreWebView2Environment* environment = EdgeBrowserWindow::sharedEnvironment();
  if (!environment || !args) return S_OK;
  Microsoft::WRL::ComPtr<ICoreWebView2WebResourceRequest> request;
  if (FAILED(args->get_Request(&request)) || !request) return S_OK;
  LPWSTR uri = nullptr;
  LPWSTR method = nullptr;
  request->get_Uri(&uri);
  request->get_Method(&method);
  const bool hadUri = uri != nullptr;
  const CATUnicodeString address = takeWide(uri);
  const CATUnicodeString verb = takeWide(method);
  // Returning without a response lets the browser load the address in the usual way; this holds
  // for the other early returns too, except the refusal.
  if (!hadUri || verb != "GET") return S_OK;
  qvLog()->writeMsg("Request resource url=[%s]", address.CastToCharPtr());

  // Local pages on any host, but only files inside the folder; where the page
  // comes from matters only to the relay.
  if (_local_folder.empty()) return S_OK;
  CATUnicodeString folder;
  folder.SetText16(_local_folder);
  CATUnicodeString path;
  switch (edgeview::localPagePath(address, folder, path)) {
    case edgeview::LocalPage::None:
      return S_OK;
    case edgeview::LocalPage::Refused:
      refuse(environment, args, address);
      return S_OK;
    case edgeview::LocalPage::File:
      break;
  }
  // A file missing from the folder is left to the host in the address and not answered with 404.
  if (CATFileAccess(path.CastToCharPtr(), 0) != 0) return S_OK;
  qvLog()->writeMsg("Resource file [%s] exists", path.CastToCharPtr());

  // Holds the request open until Complete is called, so each way out from here on must call it.
  Microsoft::WRL::ComPtr<ICoreWebView2Deferral> deferral;
  if (FAILED(args->GetDeferral(&deferral)) || !deferral) return S_OK;
  Microsoft::WRL::ComPtr<IStream> file;
  const std::u16string widePath = path.GetText16();
  if (FAILED(SHCreateStreamOnFileW(w(widePath), STGM_READ, &file)) || !file) {
    qvLog()->writeMsg("Function SHCreateStreamOnFile has failed");
    deferral->Complete();
    return S_OK;
  }
  Microsoft::WRL::ComPtr<ICoreWebView2WebResourceResponse> response;
  HRESULT made;
  Microsoft::WRL::ComPtr<IStream> content;
  // SHCreateMemStream hands over its reference; Attach takes it without counting again.
  content.Attach(SHCreateMemStream(nullptr, 0));
  if (content) {
    STATSTG statistics;
    std::memset(&statistics, 0, sizeof statistics);
    // STATFLAG_NONAME leaves out the file name, which would be allocated and have to be freed
    // here.
    file->Stat(&statistics, STATFLAG_NONAME);
    file->CopyTo(content.Get(), statistics.cbSize, nullptr, nullptr);
    LARGE_INTEGER start{0};
    // The copy leaves the position at the end; without going back to the start the response would
    // have no content to read.
    content->Seek(start, STREAM_SEEK_SET, nullptr);
    made = environment->CreateWebResourceResponse(content.Get(), 200, u"OK", u"", &response);
  } else {
    made = environment->CreateWebResourceResponse(nullptr, 404, u"Not Found", u"", &response);
  }
  if (FAILED(made) || !response)
    qvLog()->writeMsg("Function CreateWebResourceResponse has failed");
  else
    args->put_Response(response.Get());
  deferral->Complete();
  return S_OK;
}

HRESULT EdgeView::onMessageReceived(ICoreWebView2WebMessageReceivedEventArgs* args) {
  if (!args) return S_OK;
  LPWSTR json = nullptr;
  if (FAILED(args->get_WebMessageAsJson(&json)) || !json) return S_OK;
  const CATUnicodeString text = takeWide(json);
  LPWSTR source = nullptr;
  // If this fails the source stays null, its origin is empty and the message is not relayed.
  args->get_Source(&source);
  const CATUnicodeString from = takeWide(source);
  // Only the web client's own pages speak to the companion.
  if (!isTrusted(from.ConvertToUTF8())) {
    qvLog()->writeMsg("WARNING : message of [%s] not relayed", from.CastToCharPtr());
    return S_OK;
  }
  const char* kind = _p_page_kind ? _p_page_kind : "";
  // The toolbar keeps its own kind for the settings but speaks to the companion as "QVHosted".
  if (std::strcmp(kind, kToolbarKind) == 0) kind = kRelayedToolbarKind;
  // A tab with the handle 0x1234 that posts {"a":1} gives: Msg@QV2:from=QVHosted::4660:{"a":1}
  std::string line = kRelayPrefix;
  line += kind;
  line += "::";
  line += _origin_id;
  line += ":";
  line += text.CastToCharPtr();
  if (_p_socket) _p_socket->sendMessage(line.c_str());
  return S_OK;
}

HRESULT EdgeView::onSourceChanged() {
  if (!_p_web_view) return S_OK;
  LPWSTR source = nullptr;
  if (SUCCEEDED(_p_web_view->get_Source(&source)) && source) {
    // Only the address follows the page. The origin allowed to relay stays that of setUrl or
    // navigate, so a page that moves on to another host is no longer heard.
    _url = takeWide(source).GetText16();
  } else {
    CoTaskMemFree(source);
  }
  return S_OK;
}
