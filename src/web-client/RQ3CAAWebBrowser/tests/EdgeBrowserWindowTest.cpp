#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "EdgeBrowserTestWorld.h"
#include "RQ3TestSupport.h"
#include "WinError.h"

namespace {

using edgetest::EdgeBrowserTest;
using Writes = std::vector<std::pair<std::string, bool>>;

const std::string kTabUrl = "https://qv.example/app/a";

// The zeroed buffer makes a failed call, for instance on a null window, read as an empty string
// instead of stray bytes.
std::string classOf(HWND window) {
  char name[64] = {0};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Titles longer than 255 characters come back cut, since the buffer also holds the terminator.
std::string textOf(HWND window) {
  char text[256] = {0};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// RECT has no equality operator and gtest cannot print it readably, so rectangles are compared as
// text: left 0, top 0, right 800, bottom 500 becomes "0,0,800,500".
std::string rectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

CATUnicodeString utf8(const std::string& text) {
  CATUnicodeString s;
  s.BuildFromUTF8(text);
  return s;
}

// ---- Creation ----

TEST_F(EdgeBrowserTest, UsableWebView2GivesEachComponentABrowserThatLoadsItsAddress) {
  EXPECT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);
  EXPECT_TRUE(EdgeBrowserWindow::isEdgeBrowserEnabled());
  // Both the init call and the enabled query have run by now, yet the loader was asked once:
  // whichever comes first decides and the other reuses the result.
  const std::vector<webview::LoaderCall> calls = webview::loaderCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].browserFolder, "");
  EXPECT_EQ(calls[0].userDataFolder, profile() + "\\.Klix\\Cache\\CATIA");
  EXPECT_FALSE(calls[0].options);
  EXPECT_TRUE(rq3test::fileExists(profile() + "/.Klix/Cache/CATIA"));
  catloop::runUntilIdle();

  // Creating the component only queues the work. The owner is told after the loop has run, which
  // is why its list is checked on both sides of runUntilIdle().
  EdgeBrowserWindow* tab = component("QVFrameTabContent_a", kTabUrl);
  EXPECT_TRUE(owner->created.empty());  // the framework makes the native parent from the loop
  catloop::runUntilIdle();
  EXPECT_EQ(owner->created, std::vector<std::string>{"QVFrameTabContent_a"});

  HWND view = viewOf(tab);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(classOf(view), "EdgeView");
  EXPECT_EQ(textOf(view), "QVFrameTabContent_a");
  EXPECT_EQ(GetDlgCtrlID(view), 0xE900);
  // Clicking the page does not activate the frame window.
  EXPECT_EQ(SendMessageW(view, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);

  webview::Browser browser = browserOf(tab);
  ASSERT_TRUE(browser.valid());
  EXPECT_EQ(browser.navigations(), std::vector<std::string>{kTabUrl});
  EXPECT_TRUE(browser.visible());
  // The browser must fill the view's client area from the start, without waiting for a first
  // resize.
  RECT client;
  GetClientRect(view, &client);
  EXPECT_EQ(rectText(browser.bounds()), rectText(client));

  // Decided once for the process.
  EXPECT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);
  EXPECT_TRUE(EdgeBrowserWindow::isEdgeBrowserEnabled());
  EXPECT_EQ(webview::loaderCalls().size(), 1u);
  const std::string log = qvLog();
  EXPECT_NE(log.find("CreateCoreWebView2EnvironmentWithOptions returns hr = 0\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("QV hosted uses Edge Chromium browser\r\n"), std::string::npos) << log;
}

// An unusable data folder settles the question before the loader is called, so the number of
// loader calls is checked together with the answer. A missing profile is silent, while a profile
// under which no folder can be made is logged as a warning.
TEST_F(EdgeBrowserTest, UserDataFolderDecidesWhetherWebView2IsUsable) {
  enum Setup { NoProfile, ProfileIsAFile, BrowserDataKept };
  struct Case {
    const char* what;
    Setup setup;
    bool usable;
    bool warned;
  };
  const Case cases[] = {
      {"no profile", NoProfile, false, false},
      {"profile is a file", ProfileIsAFile, false, true},
      {"browser data kept", BrowserDataKept, true, false},
  };
  const std::string warning = "WARNING : user data folder [" + profile() +
                              "\\.Klix\\Cache\\CATIA\\EBWebView] does not exist or does not have read or "
                              "write access";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this reset the first case would decide for the process and the later cases would
    // just read its answer back.
    EdgeBrowserWindowTestAccess::resetProcess();
    webview::reset();
    // The log may already hold the warning from an earlier case, so each case compares before and
    // after. The value is presence, 0 or 1, not a number of occurrences: the second case goes from
    // 0 to 1, and the third reads 1 both times, a difference of 0. A further case expecting the
    // warning would also read 1 and 1, so it would need another way to count.
    const size_t warningsBefore = qvLog().find(warning) == std::string::npos ? 0 : 1;
    // Declared inside the loop so that its lifetime is one case: the unset USERPROFILE must not
    // carry over to the cases that need a profile.
    rq3test::ScopedEnv scoped;
    if (c.setup == NoProfile) scoped.unset("USERPROFILE");
    // With a plain file where the profile directory should be, no cache folder can be created
    // below it.
    if (c.setup == ProfileIsAFile) rq3test::writeFile(profile(), "x");
    if (c.setup == BrowserDataKept)
      rq3test::writeFile(profile() + "/.Klix/Cache/CATIA/EBWebView/Local State", "{}");
    EXPECT_EQ(EdgeBrowserWindow::isEdgeBrowserEnabled() != 0, c.usable);
    EXPECT_EQ(webview::loaderCalls().size(), c.usable ? 1u : 0u);
    const size_t warningsAfter = qvLog().find(warning) == std::string::npos ? 0 : 1;
    EXPECT_EQ(warningsAfter - warningsBefore, c.warned ? 1u : 0u);
    // The next case writes a file below this same path, which needs a directory here again.
    if (c.setup == ProfileIsAFile) std::remove(profile().c_str());
  }
}

TEST_F(EdgeBrowserTest, UnusableWebView2IsDecidedOnceAndLeavesThePageEmpty) {
  // The first init call returns E_FAIL and fixes the enabled state at 0.
  webview::runtimeMissing();
  EXPECT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), E_FAIL);
  EXPECT_EQ(EdgeBrowserWindowTestAccess::enabledState(), 0);
  // From here the loader would succeed. That the answer stays false and the call count stays 1
  // shows that the failure is remembered. The second init call returning 0 therefore means that
  // the decision was already made, not that WebView2 is usable.
  webview::loaderFails(S_OK);
  EXPECT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);
  EXPECT_FALSE(EdgeBrowserWindow::isEdgeBrowserEnabled());
  EXPECT_EQ(webview::loaderCalls().size(), 1u);
  std::string log = qvLog();
  // The HRESULT is logged as a signed decimal: -2147024894 is 0x80070002, the system's
  // file-not-found error, which the loader reports when no runtime is installed. That code gets
  // the fixed explanation expected here instead of the system's own text.
  EXPECT_NE(log.find("CreateCoreWebView2EnvironmentWithOptions returns hr = -2147024894\r\n"
                     "WebView2 Runtime or Microsoft Edge (Chromium) non-stable channel not installed or not "
                     "compatible\r\n"
                     "WARNING : QV hosted uses IE browser\r\n"),
            std::string::npos)
      << log;

  // The view window is made, but no browser: nothing loads, the owner hears nothing.
  EdgeBrowserWindow* tab = component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  EXPECT_NE(viewOf(tab), nullptr);
  EXPECT_TRUE(webview::browsers().empty());
  EXPECT_TRUE(owner->created.empty());
  EXPECT_EQ(tab->navigate("https://qv.example/app/b"), E_FAIL);
  // Starting from 9 makes it visible that a failing call still writes 0 to its output.
  unsigned int id = 9;
  EXPECT_EQ(tab->getBrowserProcessId(&id), E_FAIL);
  EXPECT_EQ(id, 0u);
  // It returns nothing to check; the call just has to come back when there is no browser.
  tab->sendJsonMessage("{}");
}

// 0x80070005 is the access-denied HRESULT. Codes other than the missing runtime are turned into
// the system's message, and the fallback to IE is logged here too.
TEST_F(EdgeBrowserTest, OtherLoaderFailuresAreLoggedWithTheSystemText) {
  webview::loaderFails(static_cast<HRESULT>(0x80070005));
  EXPECT_FALSE(EdgeBrowserWindow::isEdgeBrowserEnabled());
  const std::string log = qvLog();
  EXPECT_NE(log.find("CreateCoreWebView2Environment has failed : Access is denied."), std::string::npos)
      << log;
  EXPECT_NE(log.find("WARNING : QV hosted uses IE browser"), std::string::npos) << log;
}

// Enabled means that the loader accepted the request, not that the environment exists. In between,
// a component gets its view window but no browser, and it is not picked up again when the
// environment comes.
TEST_F(EdgeBrowserTest, PagesMadeBeforeTheEnvironmentArrivesGetNoBrowser) {
  webview::environmentCompletesLater();
  EXPECT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);  // accepted: usable
  EXPECT_TRUE(EdgeBrowserWindow::isEdgeBrowserEnabled());
  EdgeBrowserWindow* early = component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  EXPECT_TRUE(webview::browsers().empty());
  EXPECT_EQ(early->navigate(utf8(kTabUrl)), E_FAIL);

  // One completion is pending because one loader call was made, although init and the enabled
  // query both ran.
  EXPECT_EQ(webview::completeEnvironments(), 1);
  catloop::runUntilIdle();
  EXPECT_TRUE(EdgeBrowserWindowTestAccess::hasEnvironment());
  EdgeBrowserWindow* late = component("QVFrameTabContent_b", "https://qv.example/app/b");
  catloop::runUntilIdle();
  EXPECT_TRUE(browserOf(late).valid());
  // The early component still has no browser after the loop has run with the environment in place,
  // and the owner's list names just the late one.
  EXPECT_FALSE(browserOf(early).valid());
  EXPECT_EQ(owner->created, std::vector<std::string>{"QVFrameTabContent_b"});
}

// The loader call itself succeeds, so WebView2 counts as enabled; the failure reaches the
// completion handler afterwards. Callers can thus see an enabled answer with no environment behind
// it, and their components stay empty without the owner being told.
TEST_F(EdgeBrowserTest, AFailedEnvironmentCompletionLeavesNoEnvironment) {
  webview::environmentCompletionFails(E_FAIL);
  EXPECT_TRUE(EdgeBrowserWindow::isEdgeBrowserEnabled());
  catloop::runUntilIdle();
  EXPECT_FALSE(EdgeBrowserWindowTestAccess::hasEnvironment());
  component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  EXPECT_TRUE(webview::browsers().empty());
  EXPECT_TRUE(owner->created.empty());
}

// Between the accepted request and the finished controller the calls behave differently.
// navigate() returns 0 but its address is lost, a JSON message is dropped and not queued, the
// developer tools fail, and setUrl() replaces the address that will be loaded. The only navigation
// in the end is the one given to setUrl().
TEST_F(EdgeBrowserTest, ABrowserCompletingLaterLoadsTheAddressGivenLast) {
  environmentReady();
  webview::controllersCompleteLater();
  EdgeBrowserWindow* tab = component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  // The request was accepted: the owner hears of it, but there is no web view yet.
  EXPECT_EQ(owner->created, std::vector<std::string>{"QVFrameTabContent_a"});
  EXPECT_EQ(tab->navigate("https://qv.example/app/ignored"), 0);
  tab->sendJsonMessage("{\"op\":\"early\"}");
  EXPECT_EQ(tab->setUrl(utf8("https://qv.example/app/later")), 0);
  EXPECT_EQ(tab->openDevToolsWindow(), E_FAIL);

  EXPECT_EQ(webview::completeControllers(), 1);
  catloop::runUntilIdle();
  webview::Browser browser = browserOf(tab);
  ASSERT_TRUE(browser.valid());
  EXPECT_EQ(browser.navigations(), std::vector<std::string>{"https://qv.example/app/later"});
  EXPECT_TRUE(browser.postedJson().empty());
}

TEST_F(EdgeBrowserTest, AComponentGoneOrClosedBeforeItsBrowserCompletesGetsNone) {
  environmentReady();
  webview::controllersCompleteLater();
  EdgeBrowserWindow* tab = component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  // Destruction is delayed, so the loop has to run before the component is really gone; completing
  // the controllers earlier would test a living component.
  tab->RequestDelayedDestruction();
  catloop::runUntilIdle();
  // And one closed by its owner before its browser came.
  EdgeBrowserWindow* closed = component("QVFrameTabContent_c", kTabUrl);
  catloop::runUntilIdle();
  EXPECT_EQ(closed->closeWebBrowser(), 0);
  webview::completeControllers();
  catloop::runUntilIdle();
  // A completion that arrives too late must not leave a browser running without an owner: the one
  // listed is closed again and was never navigated.
  ASSERT_EQ(webview::browsers().size(), 1u);
  EXPECT_TRUE(webview::browsers()[0].closed());
  EXPECT_TRUE(webview::browsers()[0].navigations().empty());

  // And one that never got its native window.
  delete new EdgeBrowserWindow(owner, "QVFrameTabContent_b", pit, 0);
  catloop::runUntilIdle();
}

// Two failures at different depths: a refused window class leaves no view at all, while a refused
// controller leaves a view without a browser. To the owner both look the same, as navigate()
// returns E_FAIL and the component is missing from the created list.
TEST_F(EdgeBrowserTest, ARefusedWindowClassOrBrowserLeavesTheFlagClearAndIsRetried) {
  environmentReady();
  win::desktop::refuseRegisterClass(true);
  EdgeBrowserWindow* noClass = component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  EXPECT_EQ(viewOf(noClass), nullptr);
  EXPECT_EQ(noClass->navigate(utf8(kTabUrl)), E_FAIL);
  // Lifted before the next component, which must register the class afresh; its view existing
  // shows that the earlier refusal was not remembered.
  win::desktop::refuseRegisterClass(false);

  webview::controllerCreationFails(E_OUTOFMEMORY);
  EdgeBrowserWindow* refused = component("QVFrameTabContent_b", kTabUrl);
  catloop::runUntilIdle();
  EXPECT_NE(viewOf(refused), nullptr);
  EXPECT_EQ(refused->navigate(utf8(kTabUrl)), E_FAIL);
  webview::controllerCreationFails(S_OK);

  // With both obstacles removed the same steps succeed, so neither failure marked the process as
  // unusable.
  EdgeBrowserWindow* ok = component("QVFrameTabContent_c", kTabUrl);
  catloop::runUntilIdle();
  EXPECT_TRUE(browserOf(ok).valid());
  EXPECT_EQ(owner->created, std::vector<std::string>{"QVFrameTabContent_c"});
  EXPECT_EQ(webview::browsers().size(), 1u);
}

// ---- Settings ----

TEST_F(EdgeBrowserTest, SettingsFollowThePageKind) {
  // The recorded writes are compared as a vector, so the order counts as well as the values: these
  // four come first for each page kind in the table, and the rest follow.
  const Writes common = {{"IsScriptEnabled", true},
                         {"AreDefaultScriptDialogsEnabled", true},
                         {"IsWebMessageEnabled", true},
                         {"IsStatusBarEnabled", false}};
  auto with = [&](Writes tail) {
    Writes all = common;
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };
  // With settings3 false the browser lacks the newer settings interface that carries the
  // accelerator key switch. The expected list is then one entry shorter, and the page must still
  // come up.
  struct Case {
    const char* name;
    const char* options;
    bool settings3;
    Writes writes;
  };
  // The toolbar keeps its context menus off even when the debug option is true, and it also turns
  // off zoom and accelerator keys. The other two kinds take the context menu value from the debug
  // option.
  const Case cases[] = {
      {"QVFrameToolbar", "QV_HOSTED_DEBUG_APP=true", true,
       with({{"AreDefaultContextMenusEnabled", false},
             {"IsZoomControlEnabled", false},
             {"AreBrowserAcceleratorKeysEnabled", false}})},
      {"QVFrameToolbar", "", false,
       with({{"AreDefaultContextMenusEnabled", false}, {"IsZoomControlEnabled", false}})},
      {"QVFrameTabContent_a", "QV_HOSTED_DEBUG_APP=true", true,
       with({{"AreDefaultContextMenusEnabled", true}})},
      {"QVFrameTabContent_a", "QV_HOSTED_DEBUG_APP=false", true,
       with({{"AreDefaultContextMenusEnabled", false}})},
      {"IWQVComponent", "QV_HOSTED_DEBUG_APP=true", true, with({{"AreDefaultContextMenusEnabled", true}})},
  };
  environmentReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.options);
    // Set before component(), since the settings are written while the browser is being created.
    RQ3CAADebugOptions::setDebugSettingsValue(std::string("CATIA_INDEPENDENT_OUTPUT=true ") + c.options);
    if (!c.settings3) webview::withoutSettings3();
    EdgeBrowserWindow* b = component(c.name, kTabUrl);
    catloop::runUntilIdle();
    webview::Browser browser = browserOf(b);
    ASSERT_TRUE(browser.valid());
    EXPECT_EQ(browser.settingWrites(), c.writes);
    EXPECT_DOUBLE_EQ(browser.zoomFactor(), 1.0);
    EXPECT_EQ(browser.resourceFilters(), (std::vector<std::pair<std::string, int>>{
                                             {"*/QVHostedKlix/*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL}}));
    for (const char* event : {"WebResourceRequested", "WebMessageReceived", "SourceChanged"})
      EXPECT_EQ(browser.handlers(event), 1) << event;
    // Names repeat in the table, so each component is destroyed before the next case creates its
    // own.
    b->RequestDelayedDestruction();
    catloop::runUntilIdle();
  }
}

// ---- Navigation, reload, JSON ----

TEST_F(EdgeBrowserTest, OwnerNavigatesReloadsAndPostsJson) {
  // Chosen ahead of everything else so that the value read back at the end can only have come from
  // the browser.
  webview::setBrowserProcessId(77);
  environmentReady();
  EdgeBrowserWindow* tab = component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  webview::Browser browser = browserOf(tab);
  ASSERT_TRUE(browser.valid());

  // setUrl alone does not navigate once the browser exists.
  EXPECT_EQ(tab->setUrl(utf8("https://qv.example/app/stored")), 0);
  EXPECT_EQ(tab->navigate(utf8("https://qv.example/app/b")), 0);
  // The address has 19 + 1100 = 1119 characters. navigate() still returns 0 but passes on the
  // first 1023, so a caller is not told that a longer address was cut.
  const std::string longAddress = "https://qv.example/" + std::string(1100, 'x');
  EXPECT_EQ(tab->navigate(utf8(longAddress)), 0);
  const std::vector<std::string> navigations = browser.navigations();
  // The three are the load at creation, the second page and the long address. The one given to
  // setUrl() is not among them.
  ASSERT_EQ(navigations.size(), 3u);
  EXPECT_EQ(navigations[1], "https://qv.example/app/b");
  EXPECT_EQ(navigations[2], longAddress.substr(0, 1023));

  // The page moving on is remembered.
  browser.changeSource("https://qv.example/app/moved");
  EXPECT_EQ(EdgeBrowserWindowTestAccess::view(tab)->getUrl(), u"https://qv.example/app/moved");

  // Context menus: the same value changes nothing; another reloads.
  EXPECT_EQ(tab->setAreDefaultContextMenusEnabled(0), 0);
  EXPECT_EQ(browser.reloads(), 0);
  // WebView2 applies a changed setting from the next page load on, hence the reload. Menus were
  // off at creation, so the earlier call with 0 was no change and this one is.
  EXPECT_EQ(tab->setAreDefaultContextMenusEnabled(1), 0);
  EXPECT_EQ(browser.reloads(), 1);
  EXPECT_TRUE(browser.setting("AreDefaultContextMenusEnabled"));
  EXPECT_NE(qvLog().find("Reload returns 0\r\n"), std::string::npos);

  tab->sendJsonMessage(utf8("{\"op\":\"select\",\"uid\":\"A1\"}"));
  tab->sendJsonMessage(utf8("not json"));  // refused by the browser, ignored
  EXPECT_EQ(browser.postedJson(), std::vector<std::string>{"{\"op\":\"select\",\"uid\":\"A1\"}"});

  // The same call returned E_FAIL while the controller was pending; now there is a web view to
  // open the tools for.
  EXPECT_EQ(tab->openDevToolsWindow(), 0);
  EXPECT_EQ(browser.devToolsOpened(), 1);
  unsigned int id = 0;
  EXPECT_EQ(tab->getBrowserProcessId(&id), 0);
  EXPECT_EQ(id, 77u);
}

TEST_F(EdgeBrowserTest, TheBrowserFollowsTheComponentsSize) {
  environmentReady();
  EdgeBrowserWindow* tab = component("QVFrameTabContent_a", kTabUrl);
  catloop::runUntilIdle();
  webview::Browser browser = browserOf(tab);
  ASSERT_TRUE(browser.valid());
  // Hiding and showing before the resize makes sure that a component which has been hidden still
  // passes on its new size.
  tab->SetVisibility(CATDlgHide);
  tab->SetVisibility(CATDlgShow);

  document->SetRectDimensionsEx(DRECT{0, 0, 800, 500}, 1);
  catloop::runUntilIdle();
  RECT view;
  GetClientRect(viewOf(tab), &view);
  // The size has to pass through three levels: the view's client area, the bounds given to the
  // browser and the window that hosts it. Checking each one shows at which level a resize gets
  // stuck.
  EXPECT_EQ(rectText(view), "0,0,800,500");
  EXPECT_EQ(rectText(browser.bounds()), "0,0,800,500");
  EXPECT_EQ(rectText(win::desktop::windowRect(browser.hostWindow())), "0,0,800,500");
  EXPECT_EQ(tab->GetVisibility(), static_cast<CATULong>(CATDlgShow));
}

// ---- The end ----

TEST_F(EdgeBrowserTest, ClosingReleasesTheBrowserAndDetachesTheView) {
  environmentReady();
  EdgeBrowserWindow* tab = component("QVFrameTabContent_a", kTabUrl);
  EdgeBrowserWindow* other = component("QVFrameTabContent_b", kTabUrl);
  catloop::runUntilIdle();
  // These handles stay usable after the browsers are closed, which allows closed() and released()
  // to be asked later.
  webview::Browser browser = browserOf(tab);
  webview::Browser second = browserOf(other);
  ASSERT_TRUE(browser.valid());

  EXPECT_EQ(tab->closeWebBrowser(), 0);
  EXPECT_TRUE(browser.closed());
  EXPECT_TRUE(browser.released());
  // Closing is not repeatable: the first call returns 0 and detaches the view, and from then on
  // this call and the others that return a status give E_FAIL.
  EXPECT_EQ(tab->closeWebBrowser(), E_FAIL);
  EXPECT_EQ(tab->navigate(utf8(kTabUrl)), E_FAIL);
  EXPECT_EQ(tab->setUrl(utf8(kTabUrl)), E_FAIL);
  EXPECT_EQ(tab->setAreDefaultContextMenusEnabled(1), E_FAIL);
  EXPECT_EQ(tab->openDevToolsWindow(), E_FAIL);
  // Neither call reports a status, so the check is that both return normally on a closed
  // component.
  tab->sendJsonMessage(utf8("{}"));
  tab->setPITHandle(pit);

  // Destroying the component closes its browser with its window.
  other->RequestDelayedDestruction();
  catloop::runUntilIdle();
  EXPECT_TRUE(second.closed());
  EXPECT_TRUE(second.released());
  // A handler left registered would be called on a view that no longer exists, so the count must
  // drop to 0.
  EXPECT_EQ(second.handlers("WebMessageReceived"), 0);

  // The order matters for the final count: the document and what hangs on it go first, the loop
  // carries out delayed destruction, and releaseEdgeView() then gives up what the process itself
  // holds. The pointer is cleared so that nothing uses the deleted document.
  delete document;
  document = nullptr;
  catloop::runUntilIdle();
  EdgeBrowserWindow::releaseEdgeView();
  EXPECT_EQ(webview::liveObjects(), 0);
}

}  // namespace
