// The world of a web-client window test: a host with its frame, the settings
// folder, a usable browser runtime (the shared environment has arrived), and
// helpers that find the browser page a component shows.
#pragma once

#include <string>
#include <vector>

#include "CATDialog.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmEditor.h"
#include "CATHostStandIn.h"
#include "CATListOfCATUnicodeString.h"
#include "CATSettingsStandIn.h"
#include "EdgeBrowserWindow.h"
#include "QVDebugLogFile.h"
#include "QVIHMFrame.h"
#include "QVIHMFrmWindow.h"
#include "RQ3HostTest.h"
#include "WebView2StandIn.h"
#include "WinUser.h"

struct QVIHMTestPeer {
  static QVIHMFrame* frame(QVIHMFrmWindow* w) { return w->_p_frame; }
  static bool maximized(QVIHMFrmWindow* w) { return w->_maximized != 0; }
  static bool minimized(QVIHMFrmWindow* w) { return w->_minimized != 0; }
};

class QVIHMTestWorld : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    env().set("USERPROFILE", path("profile"));
    env().unset("KLIXV5_DIR");
    cathost::HostBuilder().build();
    QVDebugLogFile::createInstance();
    catsettings::setFolder(path("settings"));
    ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), S_OK);
    catloop::runUntilIdle();
  }
  void TearDown() override {
    cathost::removeHost();
    catloop::runUntilIdle();
    QVDebugLogFile::destroyInstance();
    rq3test::HostTest::TearDown();
  }

  // An empty "QuillView" repository.
  static void emptyRepository() { catsettings::Builder("QuillView").build(); }

  static CATListValCATUnicodeString list(const std::vector<std::string>& tokens) {
    CATListValCATUnicodeString out;
    for (const std::string& t : tokens) out.Append(t.c_str());
    return out;
  }

  // A built and activated window of a new editor, its browsers made.
  static QVIHMFrmWindow* openWindow(const std::vector<std::string>& tokens, const std::string& active = "",
                                    HWND handle = nullptr) {
    auto* editor = new CATFrmEditor;
    auto* window = new QVIHMFrmWindow("MyQVIHMFrmWindow", editor);
    window->build(kToolbar, kBase, kPrefix, active.c_str(), list(tokens), handle);
    window->activateWindow();
    catloop::runUntilIdle();
    return window;
  }

  // The user closes the window; the host destroys it from the loop.
  static void userCloses(QVIHMFrmWindow* window) {
    catframe::userCloses(window);
    catloop::runUntilIdle();
  }

  // The page that the component shows (not valid when it has none).
  static webview::Browser pageOf(CATDialog* component) {
    webview::Browser found;
    if (!component) return found;
    for (const webview::Browser& b : webview::browsers())
      if (!b.closed() && GetParent(b.parentWindow()) == component->GetWindowHandle()) found = b;
    return found;
  }

  static DRECT rectOf(CATDialog* dialog) {
    DRECT r{0, 0, 0, 0};
    dialog->GetRectDimensionsEx(&r, 0);
    return r;
  }

  static constexpr const char* kToolbar = "https://qv.example/toolbar";
  static constexpr const char* kBase = "https://qv.example/app/";
  static constexpr const char* kPrefix = "#tab=";
};
