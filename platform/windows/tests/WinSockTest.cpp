/*
 * Drives the Winsock calls over real loopback sockets, mostly against a companion::Companion that
 * listens, answers and keeps the requests it got. The calls depend on a started library: connect
 * and send fail with WSANOTINITIALISED outside a WSAStartup and WSACleanup pair, while socket and
 * closesocket work without one. The win::winsock functions count calls, observe sends and inject
 * short or failing ones. These counts are shared by the tests, so the fixture resets them before
 * and after each. Errors are checked as Winsock codes read from WSAGetLastError right after the
 * failing call.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CompanionStandIn.h"
#include "RQ3TestSupport.h"
#include "winsock2.h"
#include "ws2tcpip.h"

namespace {

class WinSockTest : public rq3test::TempDirTest {
 protected:
  // Exact totals such as startups() == 2 only hold if nothing is left from an earlier test.
  void SetUp() override {
    TempDirTest::SetUp();
    win::winsock::resetCounts();
  }
  // Undoes SetUp in reverse order, with the base class last.
  void TearDown() override {
    win::winsock::resetCounts();
    TempDirTest::TearDown();
  }

  // Port and address go in network byte order, hence htons and htonl.
  static sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }

  // Needs a started library, since connect fails without one. On success the caller owns the
  // socket; on failure it is closed here and INVALID_SOCKET is returned.
  static SOCKET connected(int port) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = loopback(port);
    if (s == INVALID_SOCKET || connect(s, reinterpret_cast<SOCKADDR*>(&a), sizeof a) != 0) {
      if (s != INVALID_SOCKET) closesocket(s);
      return INVALID_SOCKET;
    }
    return s;
  }
};

TEST_F(WinSockTest, StartupFillsTheDataAndCountsEachStartAndCleanup) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  // wVersion is the version agreed on, here the 2.0 asked for, and wHighVersion is the highest one
  // supported.
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 0));
  EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  EXPECT_EQ(win::winsock::outstandingStartups(), 2);

  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), 0);
  // One release too many fails and is counted apart.
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  // The totals do not go down: two starts and two cleanups remain counted, and only the
  // outstanding number returns to 0.
  EXPECT_EQ(win::winsock::startups(), 2);
  EXPECT_EQ(win::winsock::cleanups(), 2);
  EXPECT_EQ(win::winsock::failedCleanups(), 1);
  EXPECT_EQ(win::winsock::outstandingStartups(), 0);

  // A refused start does not count.
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), WSAVERNOTSUPPORTED);
  // Without a place for the data the start fails, and like the refused version it leaves the count
  // at 2.
  EXPECT_EQ(WSAStartup(MAKEWORD(2, 0), nullptr), WSAEFAULT);
  EXPECT_EQ(win::winsock::startups(), 2);
}

TEST_F(WinSockTest, RoundTripWithTheCompanion) {
  companion::Companion c(dir());
  ASSERT_TRUE(c.listening());
  c.on("AskCATDebugOptions").reply("DEBUG_MODE=1");

  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  sockaddr_in address{};
  addrinfo hints{};
  // Restricting the lookup to IPv4 is what makes the copy into a sockaddr_in below valid, as
  // "localhost" may also have an IPv6 address.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  PADDRINFOA found = nullptr;
  ASSERT_EQ(getaddrinfo("localhost", std::to_string(c.port()).c_str(), &hints, &found), 0);
  // The address is copied out because the list is released on the next line.
  std::memcpy(&address, found->ai_addr, sizeof address);
  freeaddrinfo(found);

  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(s, INVALID_SOCKET);
  ASSERT_EQ(connect(s, reinterpret_cast<SOCKADDR*>(&address), sizeof address), 0);
  std::vector<std::pair<int, std::string>> observed;
  // The observer writes to a local vector by reference, so it is removed right after the one send
  // it is meant to see.
  win::winsock::setSendObserver(
      [&](int port, const std::string& bytes) { observed.emplace_back(port, bytes); });
  const std::string request = "AskCATDebugOptions";
  EXPECT_EQ(send(s, request.c_str(), static_cast<int>(request.size()), 0), static_cast<int>(request.size()));
  win::winsock::setSendObserver(nullptr);
  // The port reported is that of the peer, the companion's, not the local one.
  EXPECT_EQ(observed, (std::vector<std::pair<int, std::string>>{{c.port(), request}}));
  char reply[1024];
  int n = recv(s, reply, sizeof reply, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(reply, static_cast<size_t>(n)), "DEBUG_MODE=1");
  EXPECT_EQ(shutdown(s, SD_BOTH), 0);
  EXPECT_EQ(closesocket(s), 0);
  EXPECT_EQ(WSACleanup(), 0);

  // The companion records requests on its own side, so wait for the first before reading the list.
  ASSERT_TRUE(c.waitForRequests(1));
  EXPECT_EQ(c.requests()[0].text, request);
}

TEST_F(WinSockTest, ErrorsAreWinsockCodes) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);

  // Nothing listens on a port just freed.
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // A port that nobody serves makes the loopback refuse at once, so there is no time limit to wait
  // for.
  sockaddr_in a = loopback(companion::freePort());
  EXPECT_EQ(connect(s, reinterpret_cast<SOCKADDR*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
  EXPECT_EQ(closesocket(s), 0);

  // A closed handle, and a descriptor that is not a socket, are no sockets.
  EXPECT_EQ(closesocket(s), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(closesocket(INVALID_SOCKET), SOCKET_ERROR);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // A pipe end is a valid descriptor but no socket; closing it by mistake would make the ::close
  // below fail.
  EXPECT_EQ(closesocket(static_cast<SOCKET>(pipeEnds[0])), SOCKET_ERROR);
  EXPECT_EQ(::close(pipeEnds[0]), 0);  // still open: closesocket left it alone
  ::close(pipeEnds[1]);
  char byte;
  EXPECT_EQ(recv(INVALID_SOCKET, &byte, 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  EXPECT_EQ(shutdown(INVALID_SOCKET, 7), SOCKET_ERROR);
  EXPECT_EQ(WSACleanup(), 0);
}

// A connection made without waiting: its outcome is polled, and a full listen
// queue leaves it pending instead of holding the caller.
TEST_F(WinSockTest, ANonBlockingConnectTellsItsOutcomeThroughPollAndTheSocketError) {
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  companion::Companion c(dir());
  ASSERT_TRUE(c.listening());
  // The outcome once known (waiting `wait` ms at most): 0 made, a Winsock error, or -1 still pending.
  auto attempt = [](int port, int wait) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ULONG on = 1;
    // From here on connect returns at once, with WSAEWOULDBLOCK when the outcome is not known yet.
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    sockaddr_in a = loopback(port);
    int outcome = 0;
    if (connect(s, reinterpret_cast<SOCKADDR*>(&a), sizeof a) != 0) {
      outcome = WSAGetLastError();
      if (outcome == WSAEWOULDBLOCK) {
        WSAPOLLFD watch{s, POLLWRNORM, 0};
        // The socket is reported when the connection is made and also when it has failed, so the
        // result alone does not tell which.
        const int ready = WSAPoll(&watch, 1, wait);
        EXPECT_GE(ready, 0);
        // Stays at -1 if the wait runs out; only a reported socket has an outcome to ask for.
        outcome = -1;
        if (ready > 0) {
          // Neither 0 nor a Winsock code, so a getsockopt that wrote nothing cannot pass for a
          // made connection.
          int error = -7;
          int length = sizeof error;
          EXPECT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length), 0);
          outcome = error;
        }
      }
    }
    // Also closes a socket whose connection is still pending, which abandons the attempt.
    EXPECT_EQ(closesocket(s), 0);
    return outcome;
  };
  EXPECT_EQ(attempt(c.port(), 2000), 0);
  EXPECT_EQ(attempt(companion::freePort(), 2000), WSAECONNREFUSED);
  // Comes after the successful attempt, because a full queue leaves further connections to this
  // port pending.
  ASSERT_GT(c.fillBacklog(), 0);
  EXPECT_EQ(attempt(c.port(), 100), -1) << "a companion that does not accept leaves it pending";

  ULONG on = 1;
  EXPECT_EQ(ioctlsocket(INVALID_SOCKET, FIONBIO, &on), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  WSAPOLLFD none{INVALID_SOCKET, POLLWRNORM, 0};
  // An invalid socket does not fail the poll: the result is 0 and the reason stands in revents.
  EXPECT_EQ(WSAPoll(&none, 1, 0), 0);
  EXPECT_EQ(none.revents, POLLNVAL);
  c.stop();
  EXPECT_EQ(WSACleanup(), 0);
}

// On Linux, writing to a connection the peer has reset raises SIGPIPE, which ends a process by
// default; the send must return an error instead.
TEST_F(WinSockTest, SendingToAClosedPeerFailsInsteadOfEndingTheProcess) {
  companion::Companion c(dir());
  c.on("Bye").closeConnection();
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  SOCKET s = connected(c.port());
  ASSERT_NE(s, INVALID_SOCKET);
  ASSERT_EQ(send(s, "Bye", 3, 0), 3);
  // Once the companion has closed, recv returns 0, the sign of an orderly end, instead of waiting
  // for data.
  ASSERT_TRUE(c.waitForConnectionClosed(1));
  char buffer[16];
  EXPECT_EQ(recv(s, buffer, sizeof buffer, 0), 0);  // the companion closed
  // The first send after the peer's close may still be taken; a later one fails
  // once the peer's reset has arrived, which a loaded machine may delay.
  int result = 0;
  // At most 200 tries 5 ms apart, about one second in all, and the loop stops at the first
  // failure.
  for (int i = 0; i < 200 && result != SOCKET_ERROR; ++i) {
    result = send(s, "more", 4, 0);
    if (result != SOCKET_ERROR) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(result, SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  closesocket(s);
  WSACleanup();
}

TEST_F(WinSockTest, InjectedPartialAndFailedSends) {
  companion::Companion c(dir());
  // The pieces may reach the companion one by one, each a request of its own: none may close the
  // connection before the last piece is sent.
  c.otherwise().noReply();
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  SOCKET s = connected(c.port());
  ASSERT_NE(s, INVALID_SOCKET);
  // Each send now takes 3 bytes at most, so the 8 bytes of the text go out as 3, 3 and 2, and the
  // caller has to move on by what was taken.
  win::winsock::setSendLimit(3);
  const std::string text = "abc<EOF>";
  EXPECT_EQ(send(s, text.c_str(), static_cast<int>(text.size()), 0), 3);
  EXPECT_EQ(send(s, text.c_str() + 3, 5, 0), 3);
  EXPECT_EQ(send(s, text.c_str() + 6, 2, 0), 2);
  // Applies to one send only, which fails although the connection is still intact.
  win::winsock::failNextSends(1);
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
  // Three short sends and the failed one: a failing call is counted too.
  EXPECT_EQ(win::winsock::sendCalls(), 4);
  closesocket(s);
  WSACleanup();
  // The companion has seen the end of the connection by then, so no piece is still on its way.
  ASSERT_TRUE(c.waitForConnectionClosed(1));
  std::string all;
  // How the pieces are divided into requests is not fixed, so only their sum is compared. It has
  // no "x", so the failed send delivered nothing.
  for (const companion::Request& r : c.requests()) all += r.text;
  EXPECT_EQ(all, "abc<EOF>");
}

TEST_F(WinSockTest, CallsFailWhileTheLibraryIsNotStarted) {
  companion::Companion c(dir());
  // Creating the socket succeeds before any start; the first call refused is the connect.
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  ASSERT_NE(s, INVALID_SOCKET);
  sockaddr_in a = loopback(c.port());
  EXPECT_EQ(connect(s, reinterpret_cast<SOCKADDR*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);

  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 0), &data), 0);
  // The refused connect did not spoil the socket: the same one connects once the library is
  // started.
  ASSERT_EQ(connect(s, reinterpret_cast<SOCKADDR*>(&a), sizeof a), 0);
  ASSERT_EQ(WSACleanup(), 0);
  // The connection is still open, but the last cleanup has ended the use of the library, so the
  // send is refused.
  EXPECT_EQ(send(s, "x", 1, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  // Closing must still work after the cleanup, or the descriptor would leak.
  EXPECT_EQ(closesocket(s), 0);
}

}  // namespace
