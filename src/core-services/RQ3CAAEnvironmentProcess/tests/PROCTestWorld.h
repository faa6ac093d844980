// The world of a process-state test: an installation with the error catalogue,
// the journal open at level "YES" in the test's TEMP, the error handler and the
// configuration manager, and a fresh process state. The shared core-services
// teardown ends them.
#pragma once

#include <memory>
#include <string>

#include "CATUnicodeString.h"
#include "EMHManager.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CoreServicesTest.h"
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

class PROCTestWorld : public rq3test::CoreServicesTest {
 protected:
  void SetUp() override {
    rq3test::CoreServicesTest::SetUp();
    _install = std::make_unique<rq3test::Installation>(dir());
    _install->errorCode(6003, "ER", "Instance created : %1")
        .errorCode(6105, "ER", "Process not managed by the family %1")
        .errorCode(6106, "ER", "Unknown command identifier : %1")
        .build();
    startServices();
    _state = PROCManager::getInstance();
  }

  void TearDown() override {
    destroySingletons();
    _install.reset();
    rq3test::CoreServicesTest::TearDown();
  }

  // A fresh state, as a new command gets it.
  PROCManager* fresh() {
    PROCManager::destroyInstance();
    _state = PROCManager::createInstance();
    return _state;
  }

  PROCManager* state() { return _state; }

 private:
  std::unique_ptr<rq3test::Installation> _install;
  PROCManager* _state = nullptr;
};
