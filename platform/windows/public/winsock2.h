// Windows Sockets over the BSD sockets of Linux: real TCP.
//
// The address types and calls that Winsock shares with BSD sockets (sockaddr_in,
// AF_INET, SOCK_STREAM, IPPROTO_TCP, htons, socket, ...) are the POSIX ones. A
// SOCKET is an unsigned handle as on Windows: POSIX socket() returns -1 on
// failure, which becomes INVALID_SOCKET (all bits set) when stored in a SOCKET.
//
// connect, send, recv, shutdown, ioctlsocket, WSAPoll and getsockopt taking a
// SOCKET are the layer's own: they behave as Winsock does (a send on a
// connection the peer has closed fails instead of raising SIGPIPE; interrupted
// calls are resumed; a non-blocking connect answers WSAEWOULDBLOCK), set the
// error that WSAGetLastError answers, and fail with WSANOTINITIALISED while the
// library is not started (every WSAStartup not yet matched by a WSACleanup).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <functional>
#include <string>
#include <type_traits>

#include "WinTypes.h"

typedef struct sockaddr SOCKADDR;
typedef struct sockaddr_in SOCKADDR_IN;

typedef uintptr_t SOCKET;
#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<SOCKET>(0)))
#define SOCKET_ERROR (-1)

#ifndef MAKEWORD
#define MAKEWORD(low, high) \
  (static_cast<WORD>((static_cast<BYTE>(low)) | (static_cast<WORD>(static_cast<BYTE>(high)) << 8)))
#endif
#ifndef LOBYTE
#define LOBYTE(w) (static_cast<BYTE>(static_cast<WORD>(w) & 0xff))
#endif
#ifndef HIBYTE
#define HIBYTE(w) (static_cast<BYTE>((static_cast<WORD>(w) >> 8) & 0xff))
#endif

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

// What WSAStartup fills in.
struct WSADATA {
  WORD wVersion;      // the version the caller will use
  WORD wHighVersion;  // the highest version the library offers (2.2)
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
typedef WSADATA* LPWSADATA;

// shutdown directions.
#define SD_RECEIVE 0
#define SD_SEND 1
#define SD_BOTH 2

// Winsock error codes (WSAGetLastError).
#define WSAEINTR 10004
#define WSAEBADF 10009
#define WSAEACCES 10013
#define WSAEFAULT 10014
#define WSAEINVAL 10022
#define WSAEMFILE 10024
#define WSAEWOULDBLOCK 10035
#define WSAEINPROGRESS 10036
#define WSAEALREADY 10037
#define WSAENOTSOCK 10038
#define WSAEMSGSIZE 10040
#define WSAEPROTOTYPE 10041
#define WSAEPROTONOSUPPORT 10043
#define WSAEOPNOTSUPP 10045
#define WSAEAFNOSUPPORT 10047
#define WSAEADDRINUSE 10048
#define WSAEADDRNOTAVAIL 10049
#define WSAENETDOWN 10050
#define WSAENETUNREACH 10051
#define WSAECONNABORTED 10053
#define WSAECONNRESET 10054
#define WSAENOBUFS 10055
#define WSAEISCONN 10056
#define WSAENOTCONN 10057
#define WSAESHUTDOWN 10058
#define WSAETIMEDOUT 10060
#define WSAECONNREFUSED 10061
#define WSAEHOSTUNREACH 10065
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093

// Starts the library for this process: 0 and the data filled in, or an error code
// (WSAVERNOTSUPPORTED for a version below 1.1, WSAEFAULT for a null data pointer),
// in which case the start does not count.
int WSAStartup(WORD versionRequested, LPWSADATA data);
// Releases one start: 0, or SOCKET_ERROR (WSANOTINITIALISED) when every start
// is released already.
int WSACleanup();
// The error of the calling thread's last failed socket call.
int WSAGetLastError();
void WSASetLastError(int error);

// Blocking, without a time-out of its own. 0 or SOCKET_ERROR.
int connect(SOCKET s, const struct sockaddr* name, int nameLength);
// The number of bytes sent (possibly fewer than asked), or SOCKET_ERROR.
int send(SOCKET s, const char* buffer, int length, int flags);
// Blocking: the number of bytes received, 0 when the peer closed the
// connection, or SOCKET_ERROR.
int recv(SOCKET s, char* buffer, int length, int flags);
// A length of another integer type (sizeof, size_t) is taken as Windows takes
// it, as an int; without these the POSIX calls would compete with the ones above.
namespace win {
template <class N>
inline int socketLength(N length) {
  if constexpr (std::is_signed<N>::value) {
    if (length < 0) return -1;
  }
  return static_cast<unsigned long long>(length) > 0x7fffffffULL ? 0x7fffffff : static_cast<int>(length);
}
}  // namespace win
template <class N, typename std::enable_if<std::is_integral<N>::value, int>::type = 0>
inline int send(SOCKET s, const char* buffer, N length, int flags) {
  return send(s, buffer, win::socketLength(length), flags);
}
template <class N, typename std::enable_if<std::is_integral<N>::value, int>::type = 0>
inline int recv(SOCKET s, char* buffer, N length, int flags) {
  return recv(s, buffer, win::socketLength(length), flags);
}
// SD_RECEIVE, SD_SEND or SD_BOTH. 0 or SOCKET_ERROR.
int shutdown(SOCKET s, int how);

// FIONBIO: a non-zero *argument makes the socket non-blocking, zero blocking
// again. A non-blocking connect answers SOCKET_ERROR with WSAEWOULDBLOCK while
// the connection is being made (WSAPoll then tells its outcome); send and recv
// answer WSAEWOULDBLOCK where they would wait. 0 or SOCKET_ERROR (WSAEINVAL
// for another command).
int ioctlsocket(SOCKET s, long command, ULONG* argument);

// One socket to watch: the events asked for and those that happened
// (POLLRDNORM, POLLWRNORM, and POLLERR, POLLHUP, POLLNVAL, which are always
// told). A connection being made is writable once it is made, and has POLLERR
// once it failed.
struct WSAPOLLFD {
  SOCKET fd;
  short events;
  short revents;
};
// Waits at most timeout milliseconds (0: not at all, negative: without limit)
// for one of the events: the number of sockets with events, 0 after the
// time-out, or SOCKET_ERROR.
int WSAPoll(WSAPOLLFD* sockets, ULONG count, int timeout);

// SOL_SOCKET options read as Winsock gives them: SO_ERROR is the socket's
// pending error as a Winsock code (0 when none; reading clears it), the others
// are the system's values. 0 or SOCKET_ERROR.
int getsockopt(SOCKET s, int level, int name, char* value, int* length);
// 0 or SOCKET_ERROR (WSAENOTSOCK for a handle that is no open socket).
int closesocket(SOCKET s);

namespace win {
namespace winsock {

// What the socket library saw, for the tests: every successful WSAStartup,
// every successful WSACleanup, the WSACleanup calls that found nothing to
// release, and the starts not yet released.
int startups();
int cleanups();
int failedCleanups();
int outstandingStartups();
// The send calls made (successful or not).
int sendCalls();
// Sets the counts to zero (the library is then not started) and ends the
// limits below.
void resetCounts();

// Faults for the tests: each send takes at most this many bytes (0: no limit),
// as a busy connection may; the next n send calls fail with WSAECONNRESET.
void setSendLimit(int bytes);
void failNextSends(int n);

// Hears of every successful send: the peer's TCP port (0 when it has none) and
// the bytes sent, on the sending thread. A stand-in program tells with it what
// the system said to its peers; an empty function ends it.
void setSendObserver(std::function<void(int port, const std::string& bytes)> observe);
namespace detail {
void sent(int fd, const char* bytes, int count);
}  // namespace detail

}  // namespace winsock
}  // namespace win
