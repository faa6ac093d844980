/*
 * Resolves a host and port to an IPv4 TCP address, taking the first result found.
 */
#include "UTILSocket.h"

#include <cstdio>
#include <cstring>

#include "winsock2.h"
#include "ws2tcpip.h"

HRESULT UTILSocket::getAddrInfo(const char* host, int port, sockaddr_in* address) {
  if (!address) return E_FAIL;
  char service[16];
  std::snprintf(service, sizeof service, "%d", port);
  struct addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  // Restricting the lookup to IPv4 is what lets the copy below assume the size of a sockaddr_in.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  struct addrinfo* found = nullptr;
  if (getaddrinfo(host, service, &hints, &found) != 0 || !found) return E_FAIL;
  std::memcpy(address, found->ai_addr, sizeof(sockaddr_in));
  freeaddrinfo(found);
  return S_OK;
}
