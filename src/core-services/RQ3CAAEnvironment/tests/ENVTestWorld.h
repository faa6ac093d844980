// The world of a configuration-manager test: a visible host (message boxes are
// notify windows answered from the queue), a built installation, the journal
// open at level "YES" in the test's TEMP, the error handler, a process state and
// the manager itself. The shared core-services teardown ends them.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "WinPath.h"

class ENVTestWorld : public rq3test::CoreServicesTest {
 protected:
  static constexpr const char* kDialogs = "RQ3CAAIHMMessageDialog";

  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    env().unset("WORK_DIR");
    env().unset("PURGE_MSG");
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->message(kDialogs, "11158", "Variable %1 is not defined")
        .message(kDialogs, "11162", "Value of %1 holds a forbidden character")
        .message(kDialogs, "11545", "Ignore the missing shapes?")
        .errorCode(6003, "ER", "Instance created : %1");
  }

  void TearDown() override {
    destroySingletons();
    cathost::removeHost();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }

  // The installation before start().
  rq3test::Installation& install() { return *_install; }

  // Builds the installation and starts a command with this identifier: the
  // manager is made fresh, as at the start of every command.
  ENVManager* start(int command = 5) {
    _install->build();
    cathost::HostBuilder host;
    host.arguments(_arguments);
    if (_monitor) host.onMonitor(_monitor);
    host.build();
    return startServices(command);
  }
  // The next command: a new manager and process state, the same installation.
  ENVManager* restart(int command = 5) {
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    ENVManager* manager = ENVManager::createInstance();
    PROCManager::createInstance()->setCommand(command);
    return manager;
  }
  void hostArguments(const std::vector<std::string>& args) { _arguments = args; }
  // The host's main window covers this monitor's work area.
  void hostOnMonitor(HMONITOR monitor) { _monitor = monitor; }

  // The messages of the boxes shown so far.
  static std::vector<std::string> shown() {
    std::vector<std::string> out;
    for (const auto& n : catdialog::notifies()) out.push_back(n.message);
    return out;
  }

  // A host path with slashes, for comparing with the test's own paths.
  static std::string slashes(const CATUnicodeString& path) { return win::hostPath(path.CastToCharPtr()); }

 private:
  std::unique_ptr<rq3test::Installation> _install;
  std::vector<std::string> _arguments;
  HMONITOR _monitor = nullptr;
};
