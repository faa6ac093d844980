/*
 * Resolves localhost to an IPv4 loopback address with its port in network byte order, and expects
 * E_FAIL without a result address.
 */
#include <gtest/gtest.h>

#include "UTILSocket.h"
#include "winsock2.h"

TEST(UTILSocketTest, ResolvesLocalhostToAnIPv4Address) {
  sockaddr_in address{};
  ASSERT_EQ(UTILSocket::getAddrInfo("localhost", 5678, &address), S_OK);
  EXPECT_EQ(address.sin_family, AF_INET);
  EXPECT_EQ(ntohs(address.sin_port), 5678);
  EXPECT_EQ(ntohl(address.sin_addr.s_addr) >> 24, 127u);
  EXPECT_EQ(UTILSocket::getAddrInfo("127.0.0.1", 80, nullptr), E_FAIL);
}
