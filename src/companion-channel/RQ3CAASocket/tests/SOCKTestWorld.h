// The world of a socket-client test: a built installation whose port is the
// stand-in companion's (its files go into the temporary directory), the
// installation configuration read, the debug mode on (so "SocketV5.out" is
// written), and the socket library's counts reset. At the end every client is
// gone and every start of the socket library must have been released once.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CompanionStandIn.h"
#include "ENVManager.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3HostTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "winsock2.h"

// Sets values of the configuration map as the start-up sequence does.
struct ENVManagerTestPeer {
  static HRESULT text(const CATUnicodeString& key, const std::string& value) {
    return ENVManager::getInstance()->setEnvironmentValue(key, CATUnicodeString(value.c_str()));
  }
};

class SOCKTestWorld : public rq3test::HostTest {
 protected:
  void SetUp() override {
    rq3test::HostTest::SetUp();
    win::winsock::resetCounts();
    _install = std::make_unique<rq3test::Installation>(dir());
    _companion = std::make_unique<companion::Companion>(_install->tempDir());
    _install->var("Klix_socket_port", std::to_string(_companion->port())).language("fr").build();
    ASSERT_EQ(RQ3CAAEnvConfig::getInstance()->init(), S_OK);
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  }

  void TearDown() override {
    SOCKManagerForProgressBar::removeInstance();
    delete (SOCKManager::instanceExists() ? SOCKManager::getInstance(0) : nullptr);
    PROCManager::destroyInstance();
    ENVManager::destroyInstance();
    JNLManager::removeInstance();
    RQ3CAAIHMMessageDialog::clean();
    EXPECT_EQ(win::winsock::outstandingStartups(), 0);
    EXPECT_EQ(win::winsock::failedCleanups(), 0);
    EXPECT_EQ(win::winsock::startups(), win::winsock::cleanups());
    win::winsock::resetCounts();
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
    RQ3CAAEnvConfig::removeInstance();
    _companion.reset();
    _install.reset();
    rq3test::HostTest::TearDown();
  }

  companion::Companion& companion() { return *_companion; }
  rq3test::Installation& install() { return *_install; }
  int port() const { return _companion->port(); }
  SOCKManager* client() { return SOCKManager::getInstance(port()); }

  std::string tempFile(const std::string& name) const { return _install->tempDir() + "/" + name; }
  std::string log() const { return rq3test::readFile(tempFile("SocketV5.out")); }
  // What the log received since the mark.
  std::string logSince(size_t mark) const {
    const std::string text = log();
    return mark < text.size() ? text.substr(mark) : std::string();
  }

  std::unique_ptr<rq3test::Installation> _install;
  std::unique_ptr<companion::Companion> _companion;
};
