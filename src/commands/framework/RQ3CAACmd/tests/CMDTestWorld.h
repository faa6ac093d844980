// The world of a command-framework test: a host with its frame, a built
// installation whose port is a stand-in companion's (which writes its files
// into the installation's temporary folder) and whose configuration is read,
// the journal of the process open at level "YES", and the core services'
// singletons torn down around each test. A test begins a command run as the
// command bases do (RQ3CAACmdBaseCommand::init) and loads the configuration
// without a lock (load).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CATDialogStandIn.h"
#include "CATEventLoop.h"
#include "CATHostStandIn.h"
#include "CompanionStandIn.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdBaseCommand.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3HostTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "UTILLog.h"
#include "WinPath.h"

// Puts values into the configuration map as the start-up sequence does.
struct ENVManagerTestPeer {
  static HRESULT text(const std::string& key, const std::string& value) {
    return ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key.c_str()),
                                                          CATUnicodeString(value.c_str()));
  }
  static HRESULT flag(const std::string& key, bool value) {
    return ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key.c_str()),
                                                          static_cast<unsigned char>(value));
  }
};

class CMDTestWorld : public rq3test::HostTest {
 protected:
  static constexpr const char* kDialogs = "RQ3CAAIHMMessageDialog";

  void SetUp() override {
    HostTest::SetUp();
    destroySingletons();
    _install = std::make_unique<rq3test::Installation>(dir());
    _companion = std::make_unique<companion::Companion>(_install->tempDir());
    _install->var("Klix_socket_port", std::to_string(_companion->port()))
        .message(kDialogs, "11158", "Variable %1 is not defined")
        .message(kDialogs, "11161", "Key %1 is missing")
        .message(kDialogs, "11163", "These directories cannot be written:");
    prepare(*_install);
    _install->build();
    RQ3CAAEnvConfig::getInstance()->init();
    cathost::HostBuilder().build();
  }

  void TearDown() override {
    catloop::runUntilIdle();
    destroySingletons();
    _companion.reset();
    _install.reset();
    HostTest::TearDown();
  }

  // Called before the installation is built.
  virtual void prepare(rq3test::Installation& installation) {}

  static void destroySingletons() {
    // A run a failing test left alive ends here, so the next test may begin its own.
    if (RQ3CAACmdBaseCommand::isRunAlive()) RQ3CAACmdBaseCommand::release(1);
    SOCKManagerForProgressBar::removeInstance();
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    delete (SOCKManager::instanceExists() ? SOCKManager::getInstance(0) : nullptr);
    JNLManager::removeInstance();
    EMHManager::removeInstance();
    RQ3CAAIHMMessageDialog::clean();
    UTILLog::closeLogFile();
    RQ3CAAEnvConfig::removeInstance();
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
  }

  // The configuration of a command, as a command's start loads it, without
  // lock; the preferences ask for the journal at level "YES".
  HRESULT load(int command) {
    rq3test::writeFile(temp("klix_preferences.xml"),
                       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<KLIX_PREFERENCES>\r\n"
                       "<CATIA_journal_catia>YES</CATIA_journal_catia>\r\n</KLIX_PREFERENCES>\r\n");
    PROCManager::getInstance()->setCommand(command);
    return ENVManager::getInstance()->load(command, -1, 1);
  }
  // A run begun and the configuration of the command loaded.
  void beginRun(int command) {
    ASSERT_EQ(RQ3CAACmdBaseCommand::init(), S_OK);
    ASSERT_EQ(load(command), S_OK);
  }

  // The run ends without its exchange files deleted, its journal closed.
  static void endRun() {
    RQ3CAACmdBaseCommand::release(1);
    JNLManager::getInstance()->close();
  }

  companion::Companion& companion() { return *_companion; }
  rq3test::Installation& install() { return *_install; }
  std::string temp(const std::string& name) const { return _install->tempDir() + "/" + name; }
  std::string xmlJournal() const {
    return rq3test::readFile(win::hostPath(JNLManager::getInstance()->get_xml_file_path().CastToCharPtr()));
  }
  // The messages of the boxes shown so far.
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const auto& n : catdialog::notifies()) out.push_back(n.message);
    return out;
  }

 private:
  std::unique_ptr<rq3test::Installation> _install;
  std::unique_ptr<companion::Companion> _companion;
};
