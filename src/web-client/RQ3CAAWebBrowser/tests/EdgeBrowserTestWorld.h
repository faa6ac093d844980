// The world of the browser component's tests: a companion-client world (an
// installation whose companion listens on "Klix_socket_port"), a user profile, the web-client debug log on,
// a host document with a frame that owns the components, and the inbound field.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CATDlgDocument.h"
#include "CATDlgFrame.h"
#include "CATEventLoop.h"
#include "CompanionStandIn.h"
#include "EdgeBrowserWindow.h"
#include "EdgeView.h"
#include "QVDebugLogFile.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CompanionClientTest.h"
#include "RQ3Installation.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinUser.h"

// The process-wide state of the component, put back between tests.
struct EdgeBrowserWindowTestAccess {
  static void resetProcess() {
    EdgeBrowserWindow::releaseEdgeView();
    EdgeBrowserWindow::_edge_browser_enabled = -1;
  }
  static int enabledState() { return EdgeBrowserWindow::_edge_browser_enabled; }
  static EdgeView* view(EdgeBrowserWindow* b) { return b->_p_edge_view; }
  static bool hasEnvironment() { return EdgeBrowserWindow::_p_environment != nullptr; }
};

namespace edgetest {

// The owner of the components: records each creation notification it hears.
class OwnerFrame : public CATDlgFrame {
 public:
  OwnerFrame(CATDialog* father, const char* name) : CATDlgFrame(father, name) {}
  void Watch(EdgeBrowserWindow* b) {
    AddAnalyseNotificationCB(b, b->GetWindowsCreateNotification(), (CATCommandMethod)&OwnerFrame::OnCreated,
                             nullptr);
  }
  void OnCreated(CATCommand* sender, CATNotification*, CATCommandClientData) {
    created.push_back(static_cast<EdgeBrowserWindow*>(sender)->GetName().CastToCharPtr());
  }
  std::vector<std::string> created;
};

class EdgeBrowserTest : public rq3test::CompanionClientTest {
 protected:
  void SetUp() override {
    rq3test::CompanionClientTest::SetUp();
    catloop::bindToCurrentThread();
    EdgeBrowserWindowTestAccess::resetProcess();
    env().set("USERPROFILE", profile());
    // The web-client switch keeps its value from one text to the next.
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
    RQ3CAADebugOptions::setDebugSettingsValue("CATIA_INDEPENDENT_OUTPUT=true");
    testing::internal::CaptureStdout();
    QVDebugLogFile::createInstance();
    testing::internal::GetCapturedStdout();
    document = new CATDlgDocument(nullptr, "Doc");
    document->SetRectDimensionsEx(DRECT{0, 0, 1000, 700}, 1);
    owner = new OwnerFrame(document, "MyQVIHMFrame");
    document->Attach4Sides(owner);
    win::desktop::WindowSpec field;
    field.className = "PITToolbar";
    pit = win::desktop::createWindow(field);
  }
  void TearDown() override {
    delete document;
    catloop::runUntilIdle();
    EdgeBrowserWindowTestAccess::resetProcess();
    QVDebugLogFile::destroyInstance();
    rq3test::CompanionClientTest::TearDown();
  }

  std::string profile() const { return path("profile"); }
  std::string originId() const {
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pit))));
  }

  // The shared environment, arrived.
  void environmentReady() {
    ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), 0);
    catloop::runUntilIdle();
  }

  // A component of the owner, filling it, given its address and built.
  EdgeBrowserWindow* component(const char* name, const std::string& url, HWND handle) {
    auto* b = new EdgeBrowserWindow(owner, name, handle, 0);
    owner->Attach4Sides(b);
    owner->Watch(b);
    CATUnicodeString address;
    address.BuildFromUTF8(url);
    b->setUrl(address);
    b->build();
    return b;
  }
  EdgeBrowserWindow* component(const char* name, const std::string& url) { return component(name, url, pit); }

  // The component's view window and the browser made in it.
  static HWND viewOf(EdgeBrowserWindow* b) { return GetWindow(b->GetWindowHandle(), GW_CHILD); }
  static webview::Browser browserOf(EdgeBrowserWindow* b) { return webview::browserIn(viewOf(b)); }

  // The web-client debug log's text.
  std::string qvLog() const {
    std::string text;
    if (DIR* d = opendir(install().tempDir().c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.rfind("klix_qvhosted_out_", 0) == 0)
          text += rq3test::readFile(install().tempDir() + "/" + name);
      }
      closedir(d);
    }
    return text;
  }

  CATDlgDocument* document = nullptr;
  OwnerFrame* owner = nullptr;
  HWND pit = nullptr;
};

}  // namespace edgetest
