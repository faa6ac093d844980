// The world of a process-state test: an installation with the error catalogue,
// the journal open at level "YES" in the test's TEMP, the error handler and the
// configuration manager, and a fresh process state. Everything is torn down again.
#pragma once

#include <memory>
#include <string>

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "WinPath.h"

// Puts the command and the process kind directly, for the rules that read them.
struct PROCManagerTestPeer {
  static void set(PROCManager* state, int command, int kind) {
    state->_command = command;
    state->_process = kind;
  }
};

// Sets a configuration value as the preference file would.
struct ENVManagerTestPeer {
  static void set(const char* key, const char* value) {
    ENVManager::getInstance()->setEnvironmentValue(CATUnicodeString(key), CATUnicodeString(value));
  }
};

class PROCTestWorld : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    resetSingletons();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(6003, "ER", "Instance created : %1")
        .errorCode(6105, "ER", "Process not managed by the family %1")
        .errorCode(6106, "ER", "Unknown command identifier : %1")
        .build();
    JNLManager::getInstance()->open(0, "YES", "win_b64", "test", "V5R28SP2", false);
    EMHManager::getInstance();
    ENVManager::createInstance();
    _state = PROCManager::createInstance();
  }

  void TearDown() override {
    resetSingletons();
    _install.reset();
    rq3test::TempDirTest::TearDown();
  }

  static void resetSingletons() {
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    EMHManager::removeInstance();
    JNLManager::removeInstance();
  }

  // A fresh state, as a new command gets it.
  PROCManager* fresh() {
    PROCManager::destroyInstance();
    _state = PROCManager::createInstance();
    return _state;
  }

  PROCManager* state() { return _state; }

  std::string xmlJournal() { return journalFile(JNLManager::getInstance()->get_xml_file_path()); }
  std::string systemLog() { return journalFile(JNLManager::getInstance()->get_syslog_file_path()); }

  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }

 private:
  static std::string journalFile(const CATUnicodeString& path) {
    return rq3test::readFile(win::hostPath(path.CastToCharPtr()));
  }

  std::unique_ptr<rq3test::Installation> _install;
  PROCManager* _state = nullptr;
};
