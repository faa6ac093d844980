// The world of a web-client manager test: a companion-client world (a built
// installation whose "Klix_socket_port" is the stand-in companion's, the
// installation configuration read), a host with its frame and command headers, the settings
// folder, the two web-client libraries loaded (root object, workshop), a
// usable browser runtime and the inbound field's window. startCommand() plays a
// command's start: the configuration manager with its companion client.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CATDialog.h"
#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATFrameStandIn.h"
#include "CATHostStandIn.h"
#include "CATSettingsStandIn.h"
#include "CompanionStandIn.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "EdgeBrowserWindow.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "QVDebugLogFile.h"
#include "QVIHMFrmWindow.h"
#include "QVManager.h"
#include "RQ3BrowserPages.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CompanionClientTest.h"
#include "RQ3Installation.h"
#include "RQ3WebClientLibraries.h"
#include "SOCKManager.h"
#include "WebView2StandIn.h"
#include "WinDesktop.h"
#include "WinUser.h"

// The manager's class statics, read and put back to their values at library load.
struct QVManagerTestPeer {
  static void reset() {
    QVManager::_qv_url_base = "unknown";
    QVManager::_toolbar_url = "unknown";
    QVManager::_token_prefix = CATUnicodeString();
    QVManager::_active_token = CATUnicodeString();
    QVManager::_tokens.RemoveAll();
  }
  static std::string url() { return QVManager::_qv_url_base.CastToCharPtr(); }
  static std::string toolbarUrl() { return QVManager::_toolbar_url.CastToCharPtr(); }
  static std::string prefix() { return QVManager::_token_prefix.CastToCharPtr(); }
  static std::string active() { return QVManager::_active_token.CastToCharPtr(); }
  static std::vector<std::string> tokens() {
    std::vector<std::string> out;
    for (int i = 1; i <= QVManager::_tokens.Size(); ++i) out.push_back(QVManager::_tokens[i].CastToCharPtr());
    return out;
  }
};

class QVTestWorld : public rq3test::CompanionClientTest, protected rq3test::BrowserPages {
 protected:
  // The start-from-the-web-client command: it can run without the companion and
  // reads no preference file.
  static constexpr int kStartQVHostedCommand = 88;

  void SetUp() override {
    rq3test::CompanionClientTest::SetUp();
    env().set("USERPROFILE", path("profile"));
    cathost::HostBuilder().build();
    QVDebugLogFile::createInstance();
    catsettings::setFolder(path("settings"));
    ASSERT_TRUE(rq3test::loadWebClientLibraries());
    ASSERT_EQ(EdgeBrowserWindow::initEdgeBrowserEnv(), S_OK);
    catloop::runUntilIdle();
    _inbound = win::desktop::createWindow({"Edit", "", nullptr, nullptr, 0});
    QVManagerTestPeer::reset();
  }

  void TearDown() override {
    QVManager::destroyInstance();
    cathost::removeHost();
    catloop::runUntilIdle();
    destroySingletons();
    QVDebugLogFile::destroyInstance();
    QVManagerTestPeer::reset();
    rq3test::CompanionClientTest::TearDown();
  }

  HWND inbound() const { return _inbound; }
  // The inbound field's handle as the companion reads it.
  std::string origin() const {
    return std::to_string(static_cast<int32_t>(reinterpret_cast<uintptr_t>(_inbound)));
  }

  // The companion answers the configuration request with these pieces
  // (escaped as it sends them).
  void configuration(const std::string& reply) {
    companion().on("GetQVPropertiesCommand").times(1).reply(escaped(reply));
  }
  static std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
      switch (c) {
        case '=':
          out += "%3D";
          break;
        case ':':
          out += "%3A";
          break;
        case '/':
          out += "%2F";
          break;
        case '?':
          out += "%3F";
          break;
        case '&':
          out += "%26";
          break;
        case ' ':
          out += '+';
          break;
        default:
          out += c;
      }
    }
    return out;
  }

  // A command's start: the configuration manager and its companion client.
  ENVManager* startCommand() {
    ENVManager* manager = ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(kStartQVHostedCommand);
    EXPECT_EQ(manager->load(kStartQVHostedCommand, 4242, 1), S_OK);
    EXPECT_NE(manager->getSocket(), nullptr);
    return manager;
  }
  static void endCommand() {
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
  }

  // The manager as the add-in session makes it, with the inbound field's handle.
  QVManager* manager() {
    QVManager* m = QVManager::createInstance();
    m->setPITHandle(_inbound);
    return m;
  }

  // The web-client windows of the layout, in order.
  static std::vector<QVIHMFrmWindow*> qvWindows() {
    std::vector<QVIHMFrmWindow*> out;
    for (CATFrmWindow* w : catframe::windows())
      if (auto* q = dynamic_cast<QVIHMFrmWindow*>(w)) out.push_back(q);
    return out;
  }

  static bool shown(CATDialog* window, const std::string& componentName) {
    CATDialog* component = find(window, componentName);
    return component && component->GetVisibility() == CATDlgShow;
  }

 private:
  HWND _inbound = nullptr;
};
