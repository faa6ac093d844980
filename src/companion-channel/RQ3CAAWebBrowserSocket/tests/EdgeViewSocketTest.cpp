#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "CompanionStandIn.h"
#include "EdgeViewSocket.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CompanionClientTest.h"
#include "RQ3TestSupport.h"
#include "winsock2.h"

namespace {

// A companion-client world (an installation whose port is the stand-in
// companion's, its configuration read) with the debug mode on, so that the
// socket debug log is written. Its teardown checks that every start of the
// socket library was released and that no descriptor is left open.
class EdgeViewSocketTest : public rq3test::CompanionClientTest {
 protected:
  // The base comes first because it prepares the configuration. The debug mode must be on before a
  // test constructs its relay: the constructor takes the log, and a log made without debug mode
  // stays silent.
  void SetUp() override {
    rq3test::CompanionClientTest::SetUp();
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=true");
  }
  std::string log() const { return rq3test::readFile(tempFile("SocketV5.out")); }
};

TEST_F(EdgeViewSocketTest, AMessageGoesOutWithItsEndMarkerOnAConnectionOfItsOwn) {
  {
    EdgeViewSocket relay(port());
    ASSERT_TRUE(relay.sendMessage("abc"));
    ASSERT_TRUE(companion().waitForRequests(1));
    EXPECT_EQ(companion().requests()[0].text, "abc<EOF>");
    // Three characters of text and five of marker. The terminating zero in the send buffer must
    // not go out.
    EXPECT_EQ(companion().requests()[0].text.size(), 8u);

    const std::string line = "Msg@QV2:from=QVHosted::12345:{\"op\":\"open\",\"uid\":\"A1\"}";
    ASSERT_TRUE(relay.sendMessage(line.c_str()));
    ASSERT_TRUE(companion().waitForRequests(2));
    const companion::Request second = companion().requests()[1];
    EXPECT_EQ(second.channel, companion::Channel::Relay);
    EXPECT_EQ(second.payload, line);
    EXPECT_EQ(second.text, line + "<EOF>");
    // Connections are numbered from 1 here, while the connections() list is indexed from 0, so
    // number 2 is the entry [1] below.
    EXPECT_EQ(second.connection, 2);
    // Closed by the relay right after, before the next message.
    EXPECT_TRUE(companion().waitForConnectionClosed(2));
    EXPECT_FALSE(companion().connections()[1].closedByCompanion);
  }
  // Read after the block has ended, since the "Destroy instance" line is written by the relay's
  // destructor.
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
  // The failed connect closes the client, and sendMessage closes it again on its way out. The
  // relay counts its unreleased starts, so the second close finds zero and adds no cleanup.
  EXPECT_EQ(win::winsock::startups(), 1);
  EXPECT_EQ(win::winsock::cleanups(), 1);
  // 10061 is Winsock's code for a refused connection.
  EXPECT_NE(log().find("client can't be connected 10061"), std::string::npos);
  EXPECT_EQ(companion().requestCount(), 0u);
}

TEST_F(EdgeViewSocketTest, APartialSendIsCompletedOnTheSameConnectionAndLoggedMasked) {
  // The message has 64 characters and the marker 5, so 69 bytes go out as six sends of 10 and one
  // of 9. The token fills offsets 35 to 52, which means the remainders at 40 and 50 begin inside
  // it, with no key before them. Masking each remainder separately would leave "-SECRET-VALUE"
  // readable in the first of these.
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
  // The first message is lost and not retried, but its connection was already open. That is why
  // two connections are expected with a single request.
  win::winsock::failNextSends(1);
  EXPECT_FALSE(relay.sendMessage("lost"));
  EXPECT_TRUE(relay.sendMessage("kept"));
  ASSERT_TRUE(companion().waitForRequests(1));
  EXPECT_EQ(companion().requests().back().text, "kept<EOF>");
  EXPECT_EQ(companion().connections().size(), 2u);
}

TEST_F(EdgeViewSocketTest, ACompanionThatDoesNotReadHoldsTheRelayUntilItReadsOrGoesAway) {
  // More than the connection's buffers hold: the sends block while nothing is read.
  const std::string line = "Msg@QV2:from=QVHosted::7:{\"data\":\"" + std::string(16 << 20, 'd') + "\"}";
  // The case that stops the companion has to come last, as the other one still needs it running.
  for (const bool reads : {true, false}) {
    SCOPED_TRACE(reads ? "reads later" : "goes away");
    companion().pauseReading(true);
    EdgeViewSocket relay(port());
    // The task uses relay and line by reference. The future is declared after the relay and is
    // destroyed first, and its destructor waits for the task, so neither goes away while the send
    // is running.
    std::future<bool> sent = std::async(std::launch::async, [&] { return relay.sendMessage(line.c_str()); });
    EXPECT_EQ(sent.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    if (reads)
      companion().pauseReading(false);
    else
      companion().stop();
    ASSERT_EQ(sent.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the relay still blocks";
    // Once reading resumes the blocked send completes and returns true; when the companion goes
    // away the send fails and the result is false.
    EXPECT_EQ(sent.get(), reads);
    if (reads) {
      ASSERT_TRUE(companion().waitForRequests(1));
      EXPECT_EQ(companion().requests()[0].text, line + "<EOF>");
    }
  }
}

TEST_F(EdgeViewSocketTest, APageCannotEndItsMessageEarly) {
  EdgeViewSocket relay(port());
  const std::string forged = "Msg@QV2:from=QVHosted::7:{\"name\":\"a<EOF>Msg@QV2:from=QVPanels::1:{}\"}";
  ASSERT_TRUE(relay.sendMessage(forged.c_str()));
  // Waiting for the close instead of the first request gives a forged second message time to
  // arrive, so the count of 1 below means something.
  ASSERT_TRUE(companion().waitForConnectionClosed(1));
  ASSERT_EQ(companion().requestCount(), 1u);
  EXPECT_EQ(companion().requests()[0].payload,
            "Msg@QV2:from=QVHosted::7:{\"name\":\"a\\u003cEOF>Msg@QV2:from=QVPanels::1:{}\"}");
}

}  // namespace
