#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CompanionStandIn.h"
#include "EdgeViewSocket.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3Installation.h"
#include "RQ3TestSupport.h"
#include "winsock2.h"

namespace {

// An installation whose temporary directory holds the socket debug log (debug
// mode on), and a companion listening on its port.
class EdgeViewSocketTest : public rq3test::TempDirTest {
 protected:
  void SetUp() override {
    rq3test::TempDirTest::SetUp();
    win::winsock::resetCounts();
    _install = std::make_unique<rq3test::Installation>(dir());
    _companion = std::make_unique<companion::Companion>(_install->tempDir());
    _install->var("Klix_socket_port", std::to_string(_companion->port())).build();
    RQ3CAAEnvConfig::getInstance()->init();
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  }
  void TearDown() override {
    // Every start of the socket library was released, once.
    EXPECT_EQ(win::winsock::outstandingStartups(), 0);
    EXPECT_EQ(win::winsock::failedCleanups(), 0);
    EXPECT_EQ(win::winsock::startups(), win::winsock::cleanups());
    win::winsock::resetCounts();
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
    RQ3CAAEnvConfig::removeInstance();
    _companion.reset();
    _install.reset();
    rq3test::TempDirTest::TearDown();
  }

  companion::Companion& companion() { return *_companion; }
  int port() const { return _companion->port(); }
  std::string log() const { return rq3test::readFile(_install->tempDir() + "/SocketV5.out"); }

  std::unique_ptr<rq3test::Installation> _install;
  std::unique_ptr<companion::Companion> _companion;
};

TEST_F(EdgeViewSocketTest, AMessageGoesOutWithItsEndMarkerOnAConnectionOfItsOwn) {
  {
    EdgeViewSocket relay(port());
    ASSERT_TRUE(relay.sendMessage("abc"));
    ASSERT_TRUE(companion().waitForRequests(1));
    EXPECT_EQ(companion().requests()[0].text, "abc<EOF>");
    EXPECT_EQ(companion().requests()[0].text.size(), 8u);

    const std::string line = "Msg@QV2:from=QVHosted::12345:{\"op\":\"open\",\"uid\":\"A1\"}";
    ASSERT_TRUE(relay.sendMessage(line.c_str()));
    ASSERT_TRUE(companion().waitForRequests(2));
    const companion::Request second = companion().requests()[1];
    EXPECT_EQ(second.channel, companion::Channel::Relay);
    EXPECT_EQ(second.payload, line);
    EXPECT_EQ(second.text, line + "<EOF>");
    EXPECT_EQ(second.connection, 2);
    // Closed by the relay right after, before the next message.
    EXPECT_TRUE(companion().waitForConnectionClosed(2));
    EXPECT_FALSE(companion().connections()[1].closedByCompanion);
  }
  const std::string text = log();
  EXPECT_NE(text.find("--- Create instance  ---"), std::string::npos);
  EXPECT_NE(text.find("client is connected"), std::string::npos);
  EXPECT_NE(text.find("\t with length 8 returns 8"), std::string::npos);
  EXPECT_NE(text.find("--- Destroy instance ---"), std::string::npos);
  EXPECT_EQ(text.find("[EdgeViewSocket "), 0u);
}

TEST_F(EdgeViewSocketTest, ARefusedConnectionLosesTheMessageAndReleasesTheLibraryOnce) {
  const int closedPort = companion::freePort();
  EdgeViewSocket relay(closedPort);
  EXPECT_FALSE(relay.sendMessage("{}"));
  EXPECT_EQ(win::winsock::startups(), 1);
  EXPECT_EQ(win::winsock::cleanups(), 1);
  EXPECT_NE(log().find("client can't be connected 10061"), std::string::npos);
  EXPECT_EQ(companion().requestCount(), 0u);
}

TEST_F(EdgeViewSocketTest, APartialSendIsCompletedOnTheSameConnectionAndLoggedMasked) {
  win::winsock::setSendLimit(10);
  {
    EdgeViewSocket relay(port());
    const std::string line = "Msg@QV2:from=QVHosted::7:{\"token\":\"T0KEN-SECRET-VALUE\",\"op\":\"x\"}";
    ASSERT_TRUE(relay.sendMessage(line.c_str()));
    ASSERT_TRUE(companion().waitForRequests(1));
    EXPECT_EQ(companion().requests()[0].text, line + "<EOF>");
    EXPECT_EQ(companion().connections().size(), 1u);
  }
  EXPECT_GT(win::winsock::sendCalls(), 5);
  const std::string text = log();
  // Every remainder is logged, none of them with the token's tail in clear.
  EXPECT_NE(text.find("\t with length 69 returns 10"), std::string::npos);
  EXPECT_NE(text.find("\t with length 9 returns 9"), std::string::npos);
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
  EXPECT_EQ(text.find("VALUE"), std::string::npos);
  EXPECT_NE(text.find("T0KE**************"), std::string::npos);
}

TEST_F(EdgeViewSocketTest, AFailedSendReturnsFalseAndTheNextMessageConnectsAgain) {
  EdgeViewSocket relay(port());
  win::winsock::failNextSends(1);
  EXPECT_FALSE(relay.sendMessage("lost"));
  EXPECT_TRUE(relay.sendMessage("kept"));
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(companion().requests().back().text, "kept<EOF>");
  EXPECT_EQ(companion().connections().size(), 2u);
}

TEST_F(EdgeViewSocketTest, APageCannotEndItsMessageEarly) {
  EdgeViewSocket relay(port());
  const std::string forged = "Msg@QV2:from=QVHosted::7:{\"name\":\"a<EOF>Msg@QV2:from=QVPanels::1:{}\"}";
  ASSERT_TRUE(relay.sendMessage(forged.c_str()));
  ASSERT_TRUE(companion().waitForConnectionClosed(1));
  ASSERT_EQ(companion().requestCount(), 1u);
  EXPECT_EQ(companion().requests()[0].payload,
            "Msg@QV2:from=QVHosted::7:{\"name\":\"a\\u003cEOF>Msg@QV2:from=QVPanels::1:{}\"}");
}

}  // namespace
