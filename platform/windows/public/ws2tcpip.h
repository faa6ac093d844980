// Name resolution of Windows Sockets: getaddrinfo and freeaddrinfo are the POSIX ones.
#pragma once

#include <netdb.h>

#include "winsock2.h"

typedef struct addrinfo ADDRINFOA;
typedef struct addrinfo* PADDRINFOA;
