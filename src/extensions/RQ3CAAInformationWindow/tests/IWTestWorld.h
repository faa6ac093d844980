// The world of the information window's tests: a host with an assembly open
// in its window, the settings and the mouse-over listener as the session makes
// them, the header "Mav2ShowInformation" (its library is not installed: a start
// is only recorded, catframe::headerStarts), and the manual clock.
#pragma once

#include <string>

#include "CATCommandHeader.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATFrmNavigGraphicWindow.h"
#include "CATHostStandIn.h"
#include "CATModelStandIn.h"
#include "EdgeBrowserWindow.h"
#include "IWActiveViewerFeedbackListener.h"
#include "IWDialog.h"
#include "IWSettings.h"
#include "RQ3HostTest.h"
#include "RQ3TestSupport.h"
#include "RQ3ToolbarEnvironment.h"
#include "UTILFile.h"

// The listener's state.
struct IWListenerTestPeer {
  static bool active() { return listener()->_active; }
  static int delay() { return listener()->_delay; }
  static bool geometry() { return listener()->_geometry; }
  static bool tree() { return listener()->_tree; }
  static IWActiveViewerFeedbackListener* listener() { return IWActiveViewerFeedbackListener::getInstance(); }
};

// The browser check is made once per process: each test begins without it.
struct EdgeBrowserWindowTestAccess {
  static void forget() { EdgeBrowserWindow::_edge_browser_enabled = -1; }
};

namespace iwtest {

class World : public rq3test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    cathost::HostBuilder().build();
    catmodel::SessionBuilder b(path("cad"));
    auto& top = b.product("Top.CATProduct");
    auto& bracket = b.part("Bracket.CATPart");
    bracket.body("PartBody");
    top.instance(bracket, "Bracket.1");
    b.build();
    window =
        dynamic_cast<CATFrmNavigGraphicWindow*>(catframe::openDocumentWindow(path("cad/Top.CATProduct")));
    ASSERT_NE(window, nullptr);
    header = new CATCommandHeader("Mav2ShowInformation", "RQ3CAACmdShowInformation",
                                  "RQ3CAACmdShowInformationMain");
    settings = IWSettings::createInstance();
    listener = IWActiveViewerFeedbackListener::createInstance();
    catloop::useManualClock(true);
  }
  void TearDown() override {
    IWActiveViewerFeedbackListener::removeInstance();
    IWSettings::removeInstance();
    IWDialog::removeInstance();
    header->Release();
    cathost::removeHost();
    EdgeBrowserWindow::releaseEdgeView();
    EdgeBrowserWindowTestAccess::forget();
    rq3test::forgetToolbarEnvironment();
    HostTest::TearDown();
  }
  std::string file() const { return path("user_settings"); }
  // The companion writes the settings; the modification time tells them apart.
  HRESULT settle(const std::string& text) {
    rq3test::writeFile(file(), text);
    UTILFile::setLastModificationDateOnFile(file().c_str(), 1000000 + 60 * ++_writes);
    return settings->readSettingsFile(file().c_str());
  }
  // The information dialog with its page (the user's profile holds the browser's data).
  IWDialog* makeDialog() {
    env().set("USERPROFILE", path("profile"));
    if (EdgeBrowserWindow::initEdgeBrowserEnv() != 0) return nullptr;
    catloop::runUntilIdle();
    IWDialog* dialog = IWDialog::createInstance();
    catloop::runUntilIdle();
    return dialog;
  }
  // The starts of "Mav2ShowInformation" so far.
  static int showInformationStarts() {
    int n = 0;
    for (const catframe::HeaderStart& start : catframe::headerStarts())
      n += start.id == "Mav2ShowInformation";
    return n;
  }
  CATDocument* top() const { return catmodel::findDocument(path("cad/Top.CATProduct")); }
  CATViewer* graphic() const { return window->GetGraphicViewer(); }
  CATViewer* tree() const { return window->GetNavigViewer(); }

  CATFrmNavigGraphicWindow* window = nullptr;
  CATCommandHeader* header = nullptr;
  IWSettings* settings = nullptr;
  IWActiveViewerFeedbackListener* listener = nullptr;

 private:
  int _writes = 0;
};

}  // namespace iwtest
