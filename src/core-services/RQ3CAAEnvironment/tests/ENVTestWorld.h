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
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CoreServicesTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "WinPath.h"

// Puts values into the map as the start-up sequence does (variables, host
// values, the preference file).
struct ENVManagerTestPeer {
  static HRESULT text(const std::string& key, const std::string& value) {
    return ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key.c_str()),
                                                          CATUnicodeString(value.c_str()));
  }
  static HRESULT flag(const std::string& key, bool value) {
    return ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key.c_str()),
                                                          static_cast<unsigned char>(value));
  }
  static HRESULT list(const std::string& key, const std::vector<std::string>& values) {
    TYPVectorCATUnicodeString vector;
    for (const auto& v : values) vector.push_back(v.c_str());
    return ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key.c_str()), vector);
  }
  static std::string get(const std::string& key) {
    return ENVManager::getInstance()->getEnvironmentValue(CATUnicodeString(key.c_str())).CastToCharPtr();
  }
  static void bindExternalFileTypes() { ENVManager::getInstance()->setVarEnvNameForExternalFilePrefs(); }
  static bool hasFlag(const std::string& key) {
    return ENVManager::_p_internal_map &&
           ENVManager::_p_internal_map->find(CATUnicodeString(key.c_str()), "CATBoolean") != nullptr;
  }
  static bool flagValue(const std::string& key) {
    return ENVManager::getInstance()->getEnvironmentFlag(CATUnicodeString(key.c_str())) != 0;
  }
  static bool hasKey(const std::string& key) {
    const CATUnicodeString k(key.c_str());
    return ENVManager::_p_internal_map && (ENVManager::_p_internal_map->find(k, "CATUnicodeString") ||
                                           ENVManager::_p_internal_map->find(k, "CATBoolean") ||
                                           ENVManager::_p_internal_map->find(k, "TYPVectorCATUnicodeString"));
  }
  static std::vector<std::string> listValue(const std::string& key) {
    TYPVectorCATUnicodeString list;
    ENVManager::getInstance()->getEnvironmentValueVectString(CATUnicodeString(key.c_str()), list);
    std::vector<std::string> out;
    for (int i = 0; i < list.size(); ++i) out.push_back(list[i].CastToCharPtr());
    return out;
  }
  // The host settings read at every command's start-up.
  static void setCATIAIsUsingDLName() { ENVManager::getInstance()->setCATIAIsUsingDLName(); }
  static HRESULT setCacheDirectories() { return ENVManager::getInstance()->setCacheDirectories(); }
  // The write-access verdicts are kept for the process; a test starts without them.
  static void forgetWriteAccess() {
    TYPMapCATUnicodeStringPVoid*& map = ENVManager::_p_write_access_map;
    if (!map) return;
    for (auto it = map->beginIterator(); !it.end(); it.next())
      delete static_cast<CATUnicodeString*>(it.getObject());
    map->clear();
    map->Release();
    map = nullptr;
  }
  static bool hasWriteAccessVerdicts() { return ENVManager::_p_write_access_map != nullptr; }
};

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
