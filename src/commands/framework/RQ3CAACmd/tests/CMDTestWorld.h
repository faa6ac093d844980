// The world of a command-framework test: a companion-client world (a built
// installation on a stand-in companion, the core services' singletons torn
// down around each test) with a host and its frame. A test begins a command
// run as the command bases do (RQ3CAACmdBaseCommand::init) and loads the
// configuration without a lock (load: the journal opens at level "YES").
// A model session that a test's workers leave (a worker ends it only in
// releaseProcess) is destroyed when the run ends and at the end of the test,
// before the core services.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAAToolsDesc.h"
#include "RQ3CAAToolsDummyPart.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "RQ3CompanionClientTest.h"
#include "RQ3TestSupport.h"
#include "VekSession.h"
#include "WinPath.h"

// Puts values into the configuration map as the start-up sequence does.
struct ENVManagerTestPeer {
  static HRESULT text(const std::string& key, const std::string& value) {
    return ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key.c_str()),
                                                          CATUnicodeString(value.c_str()));
  }
};

class CMDTestWorld : public rq3test::CompanionClientTest {
 protected:
  static constexpr const char* kDialogs = "RQ3CAAIHMMessageDialog";

  void SetUp() override {
    CompanionClientTest::SetUp();
    cathost::HostBuilder().build();
  }
  void TearDown() override {
    catloop::runUntilIdle();
    endModel();
    RQ3CAAToolsDesc::removeInstance();
    // The host's cache allows switching again, as at load.
    RQ3CAAToolsWorkModeServices::setCatiaCacheActivated(1);
    // A run a failing test left alive ends here, so that the next test may begin its own.
    RQ3CAACmdBaseCommand::releaseHeld(RQ3CAACmdBaseCommand::runHolder(), 1);
    RQ3CAACmdBaseCommand::release(1);
    CompanionClientTest::TearDown();
  }
  void prepareInstallation(rq3test::Installation& installation) override {
    installation.message(kDialogs, "11158", "Variable %1 is not defined")
        .message(kDialogs, "11161", "Key %1 is missing")
        .message(kDialogs, "11163", "These directories cannot be written:");
  }

  // The configuration of a command, as a command's start loads it, without
  // lock; the preferences ask for the journal at level "YES" (and, with
  // openProducts, for the open products).
  HRESULT load(int command, bool openProducts = false) {
    std::string prefs =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n"
        "<CATIA_journal_catia>YES</CATIA_journal_catia>\r\n";
    if (openProducts)
      prefs += "<CATIA_load_with_prod_opened_in_catia>TRUE</CATIA_load_with_prod_opened_in_catia>\r\n";
    rq3test::writeFile(temp("klix_preferences.xml"), prefs + "</KLIX_PREFERENCES>\r\n");
    PROCManager::getInstance()->setCommand(command);
    return ENVManager::getInstance()->load(command, -1, 1);
  }
  // A run begun and the configuration of the command loaded.
  void beginRun(int command, bool openProducts = false) {
    ASSERT_EQ(RQ3CAACmdBaseCommand::init(), S_OK);
    ASSERT_EQ(load(command, openProducts), S_OK);
  }
  // The run ends without its exchange files deleted, its journal closed.
  static void endRun() {
    endModel();
    RQ3CAACmdBaseCommand::release(1);
    JNLManager::getInstance()->close();
  }
  // The model session left by workers not released, and what it made.
  static void endModel() {
    VekSession::removeInstance();
    RQ3CAAToolsDummyPart::kill();
  }

  std::string temp(const std::string& name) const { return tempFile(name); }
  // The messages of the boxes shown so far.
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const auto& n : catdialog::notifies()) out.push_back(n.message);
    return out;
  }
};
