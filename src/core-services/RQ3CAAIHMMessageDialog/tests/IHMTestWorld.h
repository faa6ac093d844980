// The world of a message-dialog test: the host's windows and dialogs empty (a
// HostTest), an installation whose message catalogues the test fills, the
// journal, error handler and configuration manager, a process state with a
// command, and a process log in the test's folder. Everything is torn down again.
#pragma once

#include <memory>
#include <string>

#include "CATDialogStandIn.h"
#include "CATHostStandIn.h"
#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3HostTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "UTILLog.h"
#include "WinDesktop.h"
#include "WinPath.h"

// Sets a configuration value as the preference file would.
struct ENVManagerTestPeer {
  static void set(const char* key, const char* value) {
    ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key), CATUnicodeString(value));
  }
};

class IHMTestWorld : public rq3test::HostTest {
 protected:
  static constexpr const char* kDialogs = "RQ3CAAIHMMessageDialog";

  void SetUp() override {
    rq3test::HostTest::SetUp();
    resetSingletons();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(11001, "ER", "Null object : %1");
  }

  void TearDown() override {
    resetSingletons();
    _install.reset();
    rq3test::HostTest::TearDown();
  }

  // The installation before build().
  rq3test::Installation& install() { return *_install; }

  // Builds the installation and starts a command with this identifier.
  void start(int command) {
    _install->build();
    JNLManager::getInstance()->open(0, "YES", "win_b64", "test", "V5R28SP2", false);
    EMHManager::getInstance();
    ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(command);
    UTILLog::initLogFileName(CATUnicodeString(logPath().c_str()));
  }

  static void resetSingletons() {
    RQ3CAAIHMMessageDialog::clean();
    UTILLog::closeLogFile();
    UTILLog::initLogFileName(CATUnicodeString());
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    EMHManager::removeInstance();
    JNLManager::removeInstance();
  }

  std::string logPath() const { return dir() + "/process.log"; }
  std::string processLog() const { return rq3test::readFile(logPath()); }
  std::string systemLog() {
    return rq3test::readFile(
        win::hostPath(JNLManager::getInstance()->get_syslog_file_path().CastToCharPtr()));
  }

 private:
  std::unique_ptr<rq3test::Installation> _install;
};
