/*
 * Drives the in-memory WebView2 from both ends: as the host through the COM interfaces, and as the
 * page through webview::Browser, then compares what each side saw. The fixture walks the usual
 * chain, environment, controller, web view, where each completion stores its result in a member.
 * Completions arrive from the event loop, so catloop::runUntilIdle() has to run between asking and
 * using the pointer. After each test the fixture drops its references and expects no COM object
 * alive, which turns a leaked reference into a failure.
 */
#include <gtest/gtest.h>

#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "RQ3HostTest.h"
#include "Shlwapi.h"
#include "WebView2.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinError.h"
#include "objbase.h"
#include "wrl.h"

using Microsoft::WRL::Callback;
using Microsoft::WRL::ComPtr;

namespace {

// Takes over a string returned by a get_ call: copies it, then frees it, so the pointer must not
// be used afterwards. Null gives an empty string. Each UTF-16 unit is cut to one char, which is
// right for ASCII only.
std::string text(LPWSTR s) {
  std::u16string u(s ? s : u"");
  CoTaskMemFree(s);
  std::string out;
  for (char16_t c : u) out += static_cast<char>(c);
  return out;
}

class WebView2Test : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    cathost::HostBuilder().build();
    win::desktop::WindowSpec s;
    s.className = "EdgeView";
    s.rect = RECT{0, 0, 800, 600};
    parent = win::desktop::createWindow(s);
  }
  void TearDown() override {
    // The members outlive TearDown(), so they must let go here or the count below could not reach
    // zero. Locals of the test body are already gone by then.
    webView.Reset();
    controller.Reset();
    environment.Reset();
    HostTest::TearDown();
    EXPECT_EQ(webview::liveObjects(), 0);
  }

  // Asks for the environment; the immediate result.
  HRESULT askEnvironment() {
    // The value returned is only the loader's immediate answer; the outcome of the creation comes
    // through the handler.
    return CreateCoreWebView2EnvironmentWithOptions(
        nullptr, u"C:\\Users\\me\\.Klix\\Cache\\CATIA", nullptr,
        Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
            [this](HRESULT hr, ICoreWebView2Environment* env) -> HRESULT {
              environmentResult = hr;
              // The ComPtr takes its own reference, which keeps the environment alive after the
              // handler returns. On failure a null arrives and clears the member.
              environment = env;
              return hr;
            })
            .Get());
  }
  // Needs the environment, so askEnvironment() must have completed first.
  HRESULT askController() {
    return environment->CreateCoreWebView2Controller(
        parent, Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                    [this](HRESULT hr, ICoreWebView2Controller* c) -> HRESULT {
                      controllerResult = hr;
                      controller = c;
                      // On failure there is no controller to ask, and webView stays as it was.
                      if (c) c->get_CoreWebView2(&webView);
                      return S_OK;
                    })
                    .Get());
  }
  // The loop runs after each request because the second one is made on the object the first one
  // delivers.
  void openBrowser() {
    ASSERT_EQ(askEnvironment(), S_OK);
    catloop::runUntilIdle();
    ASSERT_TRUE(environment);
    ASSERT_EQ(askController(), S_OK);
    catloop::runUntilIdle();
    ASSERT_TRUE(webView);
  }

  HWND parent = nullptr;
  // 1 means that no completion has run: it is neither S_OK nor one of the failure codes the tests
  // expect.
  HRESULT environmentResult = 1, controllerResult = 1;
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> webView;
};

TEST_F(WebView2Test, EnvironmentArrivesOnTheLoopOrNotAtAll) {
  // Accepted: the completion waits for the loop.
  EXPECT_EQ(askEnvironment(), S_OK);
  EXPECT_FALSE(environment);
  catloop::runUntilIdle();
  EXPECT_EQ(environmentResult, S_OK);
  EXPECT_TRUE(environment);
  ASSERT_EQ(webview::loaderCalls().size(), 1u);
  EXPECT_EQ(webview::loaderCalls()[0].userDataFolder, "C:\\Users\\me\\.Klix\\Cache\\CATIA");
  environment.Reset();

  // Not installed: refused at once, no completion.
  webview::runtimeMissing();
  // Back to the marker value, so that the check after the loop has run can tell a missing
  // completion from an earlier success.
  environmentResult = 1;
  EXPECT_EQ(askEnvironment(), static_cast<HRESULT>(0x80070002));
  catloop::runUntilIdle();
  EXPECT_EQ(environmentResult, 1);

  // Accepted now, completed when the test says so, with a failure.
  webview::loaderFails(S_OK);
  // Lifts the refusal set by runtimeMissing(), which would otherwise stay in force and stop the
  // call before a completion exists.
  webview::environmentCompletesLater();
  webview::environmentCompletionFails(E_ACCESSDENIED);
  EXPECT_EQ(askEnvironment(), S_OK);
  catloop::runUntilIdle();
  // The loop has run and still nothing came: a held completion is kept off the loop until it is
  // released.
  EXPECT_EQ(environmentResult, 1);
  // Releases the one held completion but only posts it; the loop has to run once more before the
  // handler sees the failure.
  EXPECT_EQ(webview::completeEnvironments(), 1);
  catloop::runUntilIdle();
  EXPECT_EQ(environmentResult, E_ACCESSDENIED);
  EXPECT_FALSE(environment);
}

TEST_F(WebView2Test, ControllerIsHostedInItsParentAndRecordsWhatThePageIsAsked) {
  openBrowser();
  // The handle shares the browser's record, so it can still be asked at the end, when the COM
  // objects are gone.
  webview::Browser b = webview::browserIn(parent);
  ASSERT_TRUE(b.valid());
  EXPECT_EQ(GetParent(b.hostWindow()), parent);
  controller->put_IsVisible(TRUE);
  controller->put_Bounds(RECT{0, 0, 640, 480});
  // The bounds given to the controller must reach the real host window: a rectangle from 0 to 640
  // puts its right edge at 640.
  RECT r = win::desktop::windowRect(b.hostWindow());
  EXPECT_EQ(r.right, 640);
  EXPECT_TRUE(b.visible());

  ComPtr<ICoreWebView2Settings> settings;
  webView->get_Settings(&settings);
  settings->put_IsStatusBarEnabled(FALSE);
  ComPtr<ICoreWebView2Settings3> settings3;
  ASSERT_EQ(settings->QueryInterface(IID_ICoreWebView2Settings3, reinterpret_cast<void**>(&settings3)), S_OK);
  settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
  EXPECT_FALSE(b.setting("IsStatusBarEnabled"));
  EXPECT_TRUE(b.setting("IsScriptEnabled"));
  // Only the two put_ calls count as writes; IsScriptEnabled reads true without one, so defaults
  // are not logged.
  EXPECT_EQ(b.settingWrites().size(), 2u);

  int changes = 0;
  EventRegistrationToken token;
  webView->add_SourceChanged(
      Callback<ICoreWebView2SourceChangedEventHandler>([&](ICoreWebView2*,
                                                           ICoreWebView2SourceChangedEventArgs*) -> HRESULT {
        ++changes;
        return S_OK;
      }).Get(),
      &token);
  webView->Navigate(u"https://qv.example/QVHostedKlix/index.html");
  EXPECT_EQ(changes, 0);  // the change is told from the loop
  catloop::runUntilIdle();
  EXPECT_EQ(changes, 1);
  LPWSTR source = nullptr;
  webView->get_Source(&source);
  EXPECT_EQ(text(source), "https://qv.example/QVHostedKlix/index.html");

  EXPECT_EQ(webView->PostWebMessageAsJson(u"{\"op\":\"refresh\",\"ids\":[1,2]}"), S_OK);
  // No JSON value starts with 'a', so the prefix makes the whole text invalid. The comparison that
  // follows shows that a refused message is not recorded either.
  EXPECT_EQ(webView->PostWebMessageAsJson(u"a::{\"op\":1}"), E_INVALIDARG);
  EXPECT_EQ(b.postedJson(), std::vector<std::string>{"{\"op\":\"refresh\",\"ids\":[1,2]}"});

  UINT32 pid = 0;
  webView->get_BrowserProcessId(&pid);
  EXPECT_EQ(pid, 4242u);
  webView->OpenDevToolsWindow();
  char title[256];
  GetWindowTextA(GetForegroundWindow(), title, sizeof title);
  EXPECT_STREQ(title, "DevTools - qv.example/QVHostedKlix/index.html");
  DWORD owner = 0;
  GetWindowThreadProcessId(GetForegroundWindow(), &owner);
  // The window belongs to the browser's process id, not to the host's.
  EXPECT_EQ(owner, 4242u);

  // Closed: the host window goes, calls fail, handlers go with the web view.
  HWND host = b.hostWindow();
  // Close() ends the browser while both pointers are still held, so the calls after it meet a live
  // object that refuses with an error.
  EXPECT_EQ(controller->Close(), S_OK);
  EXPECT_FALSE(IsWindow(host));
  EXPECT_EQ(webView->Navigate(u"https://x/"), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  webView.Reset();
  controller.Reset();
  // True only now that both references are dropped; Close() alone does not release the objects.
  EXPECT_TRUE(b.released());
  EXPECT_EQ(b.handlers("SourceChanged"), 0);
}

TEST_F(WebView2Test, ResourceRequestsPassTheFilterAndTakeTheResponseWhenTheDeferralCompletes) {
  openBrowser();
  rq3test::writeFile(path("main.js"), "console.log(1);");
  webView->AddWebResourceRequestedFilter(u"*/QVHostedKlix/*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  // Lives outside the handler so that a deferral can survive it. The handler captures defer by
  // reference, so the test can switch its behaviour later without registering again.
  ComPtr<ICoreWebView2Deferral> held;
  bool defer = false;
  std::string seenUri, seenMethod;
  EventRegistrationToken token;
  std::string file = path("main.js");
  webView->add_WebResourceRequested(
      Callback<ICoreWebView2WebResourceRequestedEventHandler>(
          [&](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) -> HRESULT {
            ComPtr<ICoreWebView2WebResourceRequest> request;
            args->get_Request(&request);
            LPWSTR uri = nullptr, method = nullptr;
            request->get_Uri(&uri);
            request->get_Method(&method);
            seenUri = text(uri);
            seenMethod = text(method);
            ComPtr<ICoreWebView2Deferral> deferral;
            args->GetDeferral(&deferral);
            ComPtr<IStream> in, memory;
            // Widens char by char, which holds for ASCII paths only.
            std::u16string wide(file.begin(), file.end());
            EXPECT_EQ(SHCreateStreamOnFileW(wide.c_str(), STGM_READ, &in), S_OK);
            // Attach takes over the reference the function returns. An assignment would add a
            // second one, and the stream would still be alive at teardown.
            memory.Attach(SHCreateMemStream(nullptr, 0));
            STATSTG stat;
            in->Stat(&stat, STATFLAG_NONAME);
            // Copies all 15 bytes of the file and leaves the memory stream's position at its end.
            // The body checked below is complete all the same, so the content is taken from the
            // start.
            in->CopyTo(memory.Get(), stat.cbSize, nullptr, nullptr);
            ComPtr<ICoreWebView2WebResourceResponse> response;
            environment->CreateWebResourceResponse(memory.Get(), 200, u"OK", nullptr, &response);
            // Set before the deferral completes, because completion is when the request takes its
            // response.
            args->put_Response(response.Get());
            // Keeping the deferral holds the request open after the handler returns; completing it
            // here ends the request within the call.
            if (defer)
              held = deferral;
            else
              deferral->Complete();
            return S_OK;
          })
          .Get(),
      &token);
  webview::Browser b = webview::browserIn(parent);

  // The handlers run inside this call, so the result can be checked without running the loop. The
  // address matches the filter through its /QVHostedKlix/ part.
  webview::ResourceRequest r = b.requestResource("https://qv/QVHostedKlix/app/main.js?v=3");
  EXPECT_TRUE(r.delivered());
  EXPECT_TRUE(r.completed());
  EXPECT_EQ(seenUri, "https://qv/QVHostedKlix/app/main.js?v=3");
  EXPECT_EQ(seenMethod, "GET");
  EXPECT_EQ(r.status(), 200);
  EXPECT_EQ(r.reason(), "OK");
  EXPECT_EQ(r.body(), "console.log(1);");

  // Outside the filter: the handler is not asked.
  seenUri.clear();
  EXPECT_FALSE(b.requestResource("https://qv/other/main.js").delivered());
  // Emptied just before, so a handler that had been asked would have left the address here.
  EXPECT_EQ(seenUri, "");

  // A deferral kept open holds the request until it completes.
  defer = true;
  webview::ResourceRequest later = b.requestResource("https://qv/QVHostedKlix/x", "POST");
  EXPECT_TRUE(later.deferred());
  EXPECT_FALSE(later.completed());
  EXPECT_EQ(seenMethod, "POST");
  // Completing outside the handler finishes the request at once, and the handle returned earlier
  // shows it.
  held->Complete();
  EXPECT_TRUE(later.completed());
  // A deferral completes once; the second call is refused as an invalid state.
  EXPECT_EQ(held->Complete(), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  held.Reset();
  // The token from registration picks the handler to remove, and the count falls to 0.
  webView->remove_WebResourceRequested(token);
  EXPECT_EQ(b.handlers("WebResourceRequested"), 0);
}

TEST_F(WebView2Test, PageMessagesReachTheHandlersAsJson) {
  openBrowser();
  std::vector<std::string> got;
  EventRegistrationToken token;
  webView->add_WebMessageReceived(
      Callback<ICoreWebView2WebMessageReceivedEventHandler>(
          [&](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) -> HRESULT {
            LPWSTR json = nullptr;
            args->get_WebMessageAsJson(&json);
            got.push_back(text(json));
            return S_OK;
          })
          .Get(),
      &token);
  webview::Browser b = webview::browserIn(parent);
  // One handler is registered, and the call returns 1. It has already run by then, so got can be
  // compared without running the loop.
  EXPECT_EQ(b.postMessage("{\"op\":\"open\"}"), 1);
  EXPECT_EQ(got, std::vector<std::string>{"{\"op\":\"open\"}"});
}

TEST_F(WebView2Test, StreamsFailAsTheShellDoes) {
  IStream* s = nullptr;
  // 0x80070002 carries Win32 error 2, file not found; the null check after it shows that a failed
  // call hands out no stream.
  EXPECT_EQ(SHCreateStreamOnFileW(u"missing.html", STGM_READ, &s), static_cast<HRESULT>(0x80070002));
  EXPECT_EQ(s, nullptr);
  webview::failMemoryStreams(true);
  EXPECT_EQ(SHCreateMemStream(nullptr, 0), nullptr);
  // The switch stays on until cleared, and the next stream has to be created.
  webview::failMemoryStreams(false);
  IStream* m = SHCreateMemStream(reinterpret_cast<const BYTE*>("abc"), 3);
  char buf[8];
  ULONG n = 0;
  // Asking for 8 bytes of a 3-byte stream succeeds with S_FALSE, and n tells how many came.
  EXPECT_EQ(m->Read(buf, 8, &n), S_FALSE);
  EXPECT_EQ(n, 3u);
  // A raw pointer holds the only reference; without this the teardown would count a live object.
  m->Release();
}

TEST_F(WebView2Test, PendingCompletionsDroppedByAResetReleaseTheirHandlers) {
  webview::environmentCompletesLater();
  // The use count shows who holds the handler: the test has one share and the lambda's capture
  // another. The temporary pointer to the callback is gone after the statement, so at 2 the held
  // completion is what keeps the handler alive.
  auto alive = std::make_shared<int>(0);
  EXPECT_EQ(CreateCoreWebView2EnvironmentWithOptions(
                nullptr, nullptr, nullptr,
                Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
                    [alive](HRESULT, ICoreWebView2Environment*) -> HRESULT { return S_OK; })
                    .Get()),
            S_OK);
  EXPECT_EQ(alive.use_count(), 2);
  // Destroys the held completion without running it, which frees the handler and its capture and
  // brings the count back to 1.
  webview::reset();
  EXPECT_EQ(alive.use_count(), 1);
}

}  // namespace
