// Windows Sockets over the BSD sockets of Linux: real TCP.
//
// The address types and calls that Winsock shares with BSD sockets (sockaddr_in,
// AF_INET, SOCK_STREAM, IPPROTO_TCP, htons, ...) are the POSIX ones. The calls of
// Winsock's own (WSAStartup, closesocket, ...) are declared below as they are added.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "WinTypes.h"

typedef struct sockaddr SOCKADDR;
typedef struct sockaddr_in SOCKADDR_IN;
