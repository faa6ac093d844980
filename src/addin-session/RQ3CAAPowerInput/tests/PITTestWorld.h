// The world of the inbound channel's tests: a companion-client world, a host
// with its frame, a user profile, a usable browser runtime and the web-client
// debug log, and the hidden toolbar made as the session makes it (recorded
// once the loop has run). send() plays the companion setting the field's text.
// What the channel dispatches to the host's application object is recorded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CATApplication.h"
#include "CATApplicationFrame.h"
#include "CATCallbackManager.h"
#include "CATDialog.h"
#include "CATDictionary.h"
#include "CATDlgDocument.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATSettingsStandIn.h"
#include "ENVManager.h"
#include "EdgeBrowserWindow.h"
#include "IWDialog.h"
#include "IWSettings.h"
#include "PITEditor.h"
#include "PITManager.h"
#include "PITNotifSaveManagerClosed.h"
#include "PITToolbar.h"
#include "PROCManager.h"
#include "QVDebugLogFile.h"
#include "QVIHMFrmWindow.h"
#include "QVManager.h"
#include "RQ3BrowserPages.h"
#include "RQ3CompanionClientTest.h"
#include "RQ3Installation.h"
#include "RQ3WebClientLibraries.h"
#include "WebView2StandIn.h"
#include "WinUser.h"

namespace pittest {

// The notifications the channel dispatched to the application, by class (and result).
inline std::vector<std::string>& dispatched() {
  static std::vector<std::string> d;
  return d;
}

inline void recordNotification(CATCallbackEvent event, void*, CATNotification* notification,
                               CATSubscriberData, CATCallback) {
  std::string text = event;
  if (notification && notification->IsAKindOf("PITNotifSaveManagerClosed"))
    text += " " + std::to_string(static_cast<PITNotifSaveManagerClosed*>(notification)->getResult());
  dispatched().push_back(text);
}

class PITTestWorld : public rq3test::CompanionClientTest, protected rq3test::BrowserPages {
 protected:
  void SetUp() override {
    rq3test::CompanionClientTest::SetUp();
    dispatched().clear();
    // A user's profile folder exists: only what the add-in keeps in it is made by the add-in.
    std::filesystem::create_directories(path("profile"));
    env().set("USERPROFILE", path("profile"));
    cathost::HostBuilder().build();
    QVDebugLogFile::createInstance();
    ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), S_OK);
    catloop::runUntilIdle();
    CATCallbackManager* app = CATApplication::MainApplication()->GetDefaultCallbackManager();
    for (const char* event : {"PITNotifSaveManagerClosed", "PITNotifLockCatia", "PITNotifNavigateInCatia",
                              "PITNotifDCHInSaveManagerDone"})
      app->AddCallback(&recordNotification, event);
  }
  void TearDown() override {
    QVManager::destroyInstance();
    IWDialog::removeInstance();
    IWSettings::removeInstance();
    cathost::removeHost();
    catloop::runUntilIdle();
    destroySingletons();
    QVDebugLogFile::destroyInstance();
    // The browser environment is decided once per process, as in a CATIA session, and is kept
    // for the next test: released here, a later test would find it decided and gone.
    rq3test::CompanionClientTest::TearDown();
  }

  // The toolbar as the session makes it at the first idle moment, recorded.
  PITToolbar* makeToolbar() {
    _toolbar = new PITToolbar;
    catloop::runUntilIdle();
    return _toolbar;
  }
  PITEditor* editor() const {
    return _toolbar ? static_cast<PITEditor*>(_toolbar->GetChildren().front()) : nullptr;
  }
  HWND field() const { return editor() ? editor()->GetWindowHandle() : nullptr; }

  // The companion sets the field's text; the host delivers it from its loop.
  void send(const std::string& text) {
    CATUnicodeString u;
    u.BuildFromUTF8(text);
    SetWindowTextW(field(), u.GetText16().c_str());
    catloop::runUntilIdle();
  }

  std::string handlerFile() const {
    return path("profile") + "/.Klix/" + installationFolder() + "/catia_handlers.txt";
  }
  std::string installationFolder() const {
    std::string name = install().dir();
    for (char& c : name)
      if (c == '/' || c == '\\') c = '_';
    return name;
  }
  static std::string handleText(HWND h) {
    return std::to_string(static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h))));
  }

  // The web-client window as a command opens it, and the page of one of its components.
  QVIHMFrmWindow* openWebClient() {
    rq3test::loadWebClientLibraries();
    catsettings::setFolder(path("settings"));
    companion()
        .on("GetQVPropertiesCommand")
        .times(1)
        .reply(
            "qv_url%3Dhttps%3A%2F%2Fqv%2Fapp%2F__param__toolbar_url%3Dhttps%3A%2F%2Fqv%2Ftoolbar"
            "__param__token_prefix%3D%23tab%3D__param__active_token%3Dt1__param__tokens%3Dt1+t2");
    ENVManager* manager = ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(88);
    EXPECT_EQ(manager->load(88, 4242, 1), S_OK);
    EXPECT_EQ(QVManager::createInstance()->openWindow(), 0);
    catloop::runUntilIdle();
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    companion().clearRecord();
    for (CATFrmWindow* w : catframe::windows())
      if (auto* q = dynamic_cast<QVIHMFrmWindow*>(w)) return q;
    return nullptr;
  }

 private:
  PITToolbar* _toolbar = nullptr;  // the main window's
};

}  // namespace pittest
