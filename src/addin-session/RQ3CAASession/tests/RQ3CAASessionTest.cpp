// The add-in session as the host starts and stops it: made with the session
// add-in, its first idle moment, an unhandled error, and the end of the host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CATDictionary.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CompanionStandIn.h"
#include "EdgeBrowserWindow.h"
#include "IWActiveViewerFeedbackListener.h"
#include "IWDialog.h"
#include "IWSettings.h"
#include "PITManager.h"
#include "QVManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAASession.h"
#include "RQ3CAASessionAddIn.h"
#include "RQ3CompanionClientTest.h"
#include "RQ3Installation.h"
#include "RQ3ToolbarEnvironment.h"
#include "SOCKManager.h"
#include "TLBENVManager.h"
#include "WebView2StandIn.h"

// Whether the session exists, without making one.
struct RQ3CAASessionTestPeer {
  static bool exists() { return RQ3CAASession::_p_instance != nullptr; }
};

// The browser check is made once per process: a case of another runtime asks again.
struct EdgeBrowserWindowTestAccess {
  static void forget() { EdgeBrowserWindow::_edge_browser_enabled = -1; }
};

namespace {

class RQ3CAASessionTest : public rq3test::CompanionClientTest {
 protected:
  void SetUp() override {
    CompanionClientTest::SetUp();
    rq3test::forgetToolbarEnvironment();
    EdgeBrowserWindowTestAccess::forget();
    env().set("USERPROFILE", path("profile"));
    CATRegisterLibrary("RQ3CAASession", RQ3CAASessionRegistration);
    CATLoadRegisteredLibrary("RQ3CAASession");
  }
  void TearDown() override {
    cathost::removeHost();
    RQ3CAASession::removeInstance();
    IWDialog::removeInstance();
    while (PITManager::getInstance()) PITManager::destroyInstance();
    rq3test::forgetToolbarEnvironment();
    CompanionClientTest::TearDown();
  }
  // The host starts with these arguments and makes its add-ins; then, unless
  // told otherwise, it comes to its first idle moment.
  void startHost(const std::vector<std::string>& arguments = {}, bool idle = true) {
    cathost::HostBuilder().arguments(arguments).build();
    ASSERT_EQ(cathost::startAddIns(), 1);
    ASSERT_EQ(cathost::addIns(), std::vector<std::string>{"RQ3CAASessionAddIn"});
    if (idle) catloop::runUntilIdle();
  }
  std::vector<std::string> words() const { return companion().words(); }
  // The requests the companion got once the host has ended (the stop request,
  // when one goes, is received before this returns).
  std::vector<std::string> wordsAtExit() {
    const size_t before = words().size();
    cathost::removeHost();
    companion().waitForRequests(before + 1, 500);
    return words();
  }
};

TEST_F(RQ3CAASessionTest, TheSessionStartsWithTheAddInAndMakesTheInboundFieldWhenIdle) {
  install().hostedWebClient("https://qv.example").build();
  // The debug logs open their files, so that the end shows they were closed.
  companion()
      .on("AskCATDebugOptions")
      .reply("DEBUG_MODE=true CATIA_INDEPENDENT_OUTPUT=true CATIA_MEMORY_OUTPUT=true");
  startHost({}, false);

  ASSERT_NE(RQ3CAASession::getInstance(), nullptr);
  EXPECT_EQ(words(), std::vector<std::string>{"AskCATDebugOptions"});
  EXPECT_TRUE(RQ3CAADebugOptions::getDebugModeValue());
  EXPECT_TRUE(RQ3CAAEnvConfig::getInstance()->isValidVarEnv());
  EXPECT_NE(IWSettings::getInstance(), nullptr);
  EXPECT_NE(IWActiveViewerFeedbackListener::getInstance(), nullptr);
  EXPECT_NE(QVManager::getInstance(), nullptr);
  EXPECT_TRUE(TLBENVManager::isEdgeEnabled()) << "told to the toolbar environment";
  EXPECT_FALSE(SOCKManager::instanceExists()) << "the start's client is gone";
  EXPECT_EQ(IWDialog::getInstance(), nullptr) << "not before the first idle moment";
  EXPECT_EQ(PITManager::getInstance(), nullptr);
  const CATListValCATUnicodeString& scripts = RQ3CAASession::getInstance()->batchScripts();
  ASSERT_EQ(scripts.Size(), 8);
  EXPECT_EQ(scripts[1], "Export.CATScript");
  EXPECT_EQ(scripts[8], "Mav2ExportAsReference.CATScript");

  catloop::runUntilIdle();
  EXPECT_NE(IWDialog::getInstance(), nullptr);
  ASSERT_NE(PITManager::getInstance(), nullptr);
  EXPECT_NE(PITManager::getInstance()->getWindowHandle(), nullptr);

  // The end of the host: the companion is asked to stop the gateway, the session goes.
  EXPECT_EQ(wordsAtExit(), (std::vector<std::string>{"AskCATDebugOptions", "CloseKPRLessServer"}));
  EXPECT_EQ(companion().requests().back().param("CATIA_UUID"), "CATIA");
  EXPECT_FALSE(RQ3CAASessionTestPeer::exists());
  EXPECT_EQ(IWSettings::getInstance(), nullptr);
  EXPECT_EQ(IWActiveViewerFeedbackListener::getInstance(), nullptr);
  EXPECT_EQ(QVManager::getInstance(), nullptr);
  EXPECT_FALSE(SOCKManager::instanceExists());
  // The debug options and the configuration went too: asked again, they are new
  // ones (a new debug-options singleton starts with its switches off).
  RQ3CAADebugOptions::getInstance();
  EXPECT_FALSE(RQ3CAADebugOptions::getDebugModeValue());
  EXPECT_FALSE(RQ3CAAEnvConfig::getInstance()->isValidVarEnv());
  // No socket and no debug log left open: the fixture's end checks it.
}

// What the start makes, by the configuration and the command line.
TEST_F(RQ3CAASessionTest, TheHostedWebClientAndBatchModeDecideWhatTheStartMakes) {
  struct Case {
    const char* what;
    bool hosted;
    bool brokenConfiguration;
    std::vector<std::string> arguments;
    bool settings, manager, dialog;
    std::vector<std::string> requests;
    bool noBrowser = false;
  };
  const Case cases[] = {
      {"a hosted web client", true, false, {}, true, true, true, {"AskCATDebugOptions"}},
      {"-batch with a hosted web client",
       true,
       false,
       {"-batch"},
       false,
       true,
       false,
       {"AskCATDebugOptions"}},
      {"-BATCH is no batch", true, false, {"-BATCH"}, true, true, true, {"AskCATDebugOptions"}},
      {"-batch without a hosted web client",
       false,
       false,
       {"-batch"},
       false,
       false,
       true,
       {"AskCATDebugOptions"}},
      {"no configuration", true, true, {}, false, false, false, {}},
      {"no browser runtime", true, false, {}, false, false, false, {"AskCATDebugOptions"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    install().envFile("client_env", c.hosted
                                        ? "<client>\r\nQuill View\r\nhttps://qv\r\nClient_0\r\n"
                                        : "<client>\r\nCorvane Desktop\r\ncorvane://desktop\r\nClient_1\r\n");
    install().build();
    rq3test::ScopedEnv scoped;
    if (c.brokenConfiguration) scoped.unset("KLIXV5_DIR");
    webview::reset();
    EdgeBrowserWindowTestAccess::forget();
    if (c.noBrowser) webview::runtimeMissing();
    rq3test::forgetToolbarEnvironment();
    companion().clearRecord();
    startHost(c.arguments, false);
    EXPECT_EQ(TLBENVManager::isEdgeEnabled(), !c.brokenConfiguration && !c.noBrowser);
    EXPECT_EQ(IWSettings::getInstance() != nullptr, c.settings);
    EXPECT_EQ(IWActiveViewerFeedbackListener::getInstance() != nullptr, c.settings)
        << "the listener with them";
    EXPECT_EQ(QVManager::getInstance() != nullptr, c.manager);
    catloop::runUntilIdle();
    EXPECT_EQ(IWDialog::getInstance() != nullptr, c.dialog);
    EXPECT_NE(PITManager::getInstance(), nullptr) << "the inbound field in every case";
    EXPECT_EQ(words(), c.requests);
    wordsAtExit();
    IWDialog::removeInstance();
  }
}

// The gateway keeps running at exit after a batch script named after "-macro".
TEST_F(RQ3CAASessionTest, TheCommandLineDecidesWhetherTheGatewayStops) {
  struct Case {
    std::vector<std::string> arguments;
    bool stops;
  };
  const Case cases[] = {
      {{}, true},
      {{"-macro"}, false},
      {{"-macro", "C:\\Scripts\\Batch\\Export.CATScript"}, false},
      {{"-macro", "/opt/scripts/Export.CATScript"}, false},
      {{"-MACRO", "Export.CATScript"}, false},
      {{"-macro", "export.catscript"}, true},
      {{"-macro", "C:\\Scripts\\Mine.CATScript"}, true},
      {{"-macro", "C:\\Scripts\\"}, false},
      {{"-macro", "Mine.CATScript", "-macro", "Export.CATScript"}, true},
      {{"-batch", "-macro", "Catia_Options.CATScript"}, false},
      {{"-MACRO", "D:\\s\\Export.CATScript"}, false},
      {{"-macro", "d:/s/export.CATScript"}, true},
      {{"-batch"}, true},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.arguments) line += a + " ";
    SCOPED_TRACE(line);
    companion().clearRecord();
    startHost(c.arguments);
    const std::vector<std::string> atExit = wordsAtExit();
    const bool stopped = !atExit.empty() && atExit.back() == "CloseKPRLessServer";
    EXPECT_EQ(stopped, c.stops);
  }
}

TEST_F(RQ3CAASessionTest, AnUnhandledErrorSendsTheCrashTraceOnceWhenComFilesAreKept) {
  struct Case {
    const char* what;
    std::string log;  // the host's error log; empty: no log
    bool keepFiles;
    const char* sent;  // the path sent; null: nothing sent
  };
  const Case cases[] = {
      {"the last line's trace", "start\nabend file=trace_1.txt,pid=5\nabend file=trace_2.txt,pid=6\n", true,
       "\\trace_2.txt"},
      {"a last line without line feed", "abend file=trace_1.txt,x\nabend file=trace_9.txt,x", true,
       "\\trace_1.txt"},
      {"no comma behind the key", "abend file=trace_1.txt\n", true, ""},
      {"no log", "", true, ""},
      {"files not kept", "abend file=trace_1.txt,x\n", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env().unset("CATErrorLog");
    if (!c.log.empty()) {
      rq3test::writeFile(path("error.log"), c.log);
      env().set("CATErrorLog", path("error.log"));
    }
    env().set("CATTemp", path("catia-temp"));
    companion().clearRecord();
    companion()
        .on("AskCATDebugOptions")
        .times(1)
        .reply(c.keepFiles ? "PRESERVE_COM_FILES=true" : "DEBUG_MODE=false");
    startHost();
    cathost::raiseUnhandledError();
    cathost::raiseUnhandledError();  // once only
    std::vector<std::string> expected{"AskCATDebugOptions"};
    std::vector<std::string> got = words();
    if (c.sent) {
      const std::string sent = c.sent;
      expected.push_back("AbendTrace_filename=" + (sent.empty() ? sent : path("catia-temp") + sent));
    }
    EXPECT_EQ(got, expected);
    wordsAtExit();
  }
}

TEST_F(RQ3CAASessionTest, TheMarkerClearsTheBrowserCacheOnce) {
  const std::string cache = path("profile/.Klix/Cache");
  rq3test::writeFile(cache + "/clear_cache_catia", "");
  rq3test::writeFile(cache + "/CATIA/EBWebView/Default/History", "old pages");
  rq3test::writeFile(cache + "/CATIA/keep.txt", "kept");
  startHost();
  EXPECT_FALSE(rq3test::fileExists(cache + "/clear_cache_catia"));
  EXPECT_FALSE(rq3test::fileExists(cache + "/CATIA/EBWebView/Default/History"));
  EXPECT_TRUE(rq3test::fileExists(cache + "/CATIA/keep.txt"));
}

// The browser's folder as a link to the user's profile: the link goes, the profile stays whole.
TEST_F(RQ3CAASessionTest, TheCacheClearingRemovesALinkButNotWhatItPointsTo) {
  const std::string cache = path("profile/.Klix/Cache");
  rq3test::writeFile(cache + "/clear_cache_catia", "");
  rq3test::writeFile(path("profile/Documents/design.CATPart"), "part");
  std::filesystem::create_directories(cache + "/CATIA");
  std::filesystem::create_directory_symlink(path("profile"), cache + "/CATIA/EBWebView");
  startHost();
  EXPECT_FALSE(std::filesystem::is_symlink(cache + "/CATIA/EBWebView"));
  EXPECT_FALSE(rq3test::fileExists(cache + "/clear_cache_catia"));
  EXPECT_EQ(rq3test::readFile(path("profile/Documents/design.CATPart")), "part");
  EXPECT_TRUE(rq3test::fileExists(cache + "/CATIA"));
}

// A command that runs holds the process's companion client (its configuration
// manager, its worker and the save's state command keep it): the session's
// requests go through that client and leave it to the command, which deletes
// it at its end.
TEST_F(RQ3CAASessionTest, TheSessionLeavesARunningCommandsClientToTheCommand) {
  env().unset("CATErrorLog");
  companion().on("AskCATDebugOptions").reply("PRESERVE_COM_FILES=true");
  startHost();
  SOCKManager* held = SOCKManager::getInstance(companion().port());  // as the command's start takes it
  ASSERT_NE(held, nullptr);
  companion().clearRecord();

  cathost::raiseUnhandledError();
  ASSERT_TRUE(SOCKManager::instanceExists());
  EXPECT_EQ(SOCKManager::getInstance(0), held);
  CATUnicodeString reply;
  held->getDebugOptions(reply);  // the command goes on with its client
  EXPECT_EQ(reply, "PRESERVE_COM_FILES=true");
  EXPECT_EQ(words(), (std::vector<std::string>{"AbendTrace_filename=", "AskCATDebugOptions"}));

  // The host ends while the command still runs.
  EXPECT_EQ(wordsAtExit().back(), "CloseKPRLessServer");
  ASSERT_TRUE(SOCKManager::instanceExists());
  EXPECT_EQ(SOCKManager::getInstance(0), held);
  delete held;  // the command's end
}

// The host ends while a command runs: the gateway-close request goes on a
// connection of its own, so the command's next request, and the kept request
// it waits on, get their own answers.
TEST_F(RQ3CAASessionTest, TheGatewayCloseAtTheEndLeavesTheRunningCommandsRequestsTheirAnswers) {
  companion().on("AskCATDebugOptions").reply("DEBUG_MODE=false");
  companion().on("CloseKPRLessServer").reply("closing");
  companion().on("SaveAssemblyCommand").reply("saved");
  for (bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "a kept request waits for its answer" : "between two requests");
    startHost();
    SOCKManager* held = SOCKManager::getInstance(companion().port());  // as the command's start takes it
    ASSERT_NE(held, nullptr);
    companion().clearRecord();
    if (waiting) {
      held->saveAssembly();
      ASSERT_TRUE(companion().waitForRequests(1));
    }
    EXPECT_EQ(wordsAtExit().back(), "CloseKPRLessServer");
    ASSERT_EQ(SOCKManager::getInstance(0), held);
    CATUnicodeString reply;
    if (waiting) {
      EXPECT_EQ(held->getAnswerFromServer(), "saved");
    } else {
      held->getDebugOptions(reply);
      EXPECT_EQ(reply, "DEBUG_MODE=false");
    }
    const std::vector<companion::Request> requests = companion().requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].connection, requests[1].connection) << "each request on its own connection";
    EXPECT_FALSE(held->isCorvaneRunning());
    delete held;  // the command's end
  }
}

}  // namespace
