// The world of a socket-client test: a companion-client world (an installation
// whose port is the stand-in companion's, its configuration read) with the
// message language "fr" and the debug mode on, so "SocketV5.out" is written.
// The shared teardown checks that every client is gone and every start of the
// socket library was released once.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CompanionStandIn.h"
#include "ENVManager.h"
#include "ENVManagerTestPeer.h"
#include "JNLManager.h"
#include "PROCManager.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CompanionClientTest.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "SOCKManager.h"
#include "SOCKManagerForProgressBar.h"
#include "winsock2.h"

class SOCKTestWorld : public rq3test::CompanionClientTest {
 protected:
  void prepareInstallation(rq3test::Installation& installation) override { installation.language("fr"); }

  void SetUp() override {
    rq3test::CompanionClientTest::SetUp();
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  }

  SOCKManager* client() { return SOCKManager::getInstance(port()); }

  std::string log() const { return rq3test::readFile(tempFile("SocketV5.out")); }
  // What the log received since the mark.
  std::string logSince(size_t mark) const {
    const std::string text = log();
    return mark < text.size() ? text.substr(mark) : std::string();
  }
};
