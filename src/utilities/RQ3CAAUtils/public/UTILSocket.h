// Resolving the companion's host and port for the socket clients.
#pragma once

#include "WinTypes.h"

struct sockaddr_in;

class UTILSocket {
 public:
  // The first IPv4 TCP address of host:port into `address`; 0, or E_FAIL when
  // the name cannot be resolved.
  static HRESULT getAddrInfo(const char* host, int port, sockaddr_in* address);
};
