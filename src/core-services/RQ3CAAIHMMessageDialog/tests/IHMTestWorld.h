// The world of a message-dialog test: the host's windows and dialogs empty (a
// HostTest), an installation whose message catalogues the test fills, the
// journal, error handler and configuration manager, a process state with a
// command, and a process log in the test's folder. The shared core-services
// teardown ends them.
#pragma once

#include <memory>
#include <string>

#include "CATDialogStandIn.h"
#include "CATHostStandIn.h"
#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "UTILLog.h"
#include "WinDesktop.h"
#include "WinPath.h"

class IHMTestWorld : public rq3test::CoreServicesTest {
 protected:
  static constexpr const char* kDialogs = "RQ3CAAIHMMessageDialog";

  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(11001, "ER", "Null object : %1");
  }

  void TearDown() override {
    destroySingletons();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }

  // The installation before build().
  rq3test::Installation& install() { return *_install; }

  // Builds the installation and starts a command with this identifier.
  void start(int command) {
    _install->build();
    startServices(command);
    UTILLog::initLogFileName(CATUnicodeString(logPath().c_str()));
  }

  std::string logPath() const { return dir() + "/process.log"; }
  std::string processLog() const { return rq3test::readFile(logPath()); }

 private:
  std::unique_ptr<rq3test::Installation> _install;
};
