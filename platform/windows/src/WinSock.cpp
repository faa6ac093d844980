/*
 * Carries Winsock calls over to POSIX sockets, treating a SOCKET as a file descriptor number.
 * Connecting, transfer, polling and option calls first need an outstanding WSAStartup, then a
 * SOCKET that fits a descriptor, then usable arguments, and only after that reach the system call.
 * A failure there is translated from errno, stored per thread for WSAGetLastError and returned as
 * SOCKET_ERROR. The functions in win::winsock read and steer process-wide atomic counters, which
 * can shorten or fail sends, and can set an observer that gets the bytes each successful send
 * accepted.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "winsock2.h"

namespace {

std::atomic<int> g_startups{0};
std::atomic<int> g_cleanups{0};
std::atomic<int> g_failedCleanups{0};
// Successful startups less successful cleanups; above zero means the library counts as started.
std::atomic<int> g_outstanding{0};
std::atomic<int> g_sendCalls{0};
// Largest number of bytes one send may take; zero means no limit.
std::atomic<int> g_sendLimit{0};
// How many further sends are still to fail; send counts it down.
std::atomic<int> g_failSends{0};

// Each thread has its own last error, and a call that succeeds leaves the former value in place.
thread_local int t_lastError = 0;

// Several errno values may share one Winsock code: EPIPE and ECONNRESET both become WSAECONNRESET.
// A value not listed, zero included, becomes WSAEINVAL, so call this only for a real error.
int wsaFromErrno(int error) {
  switch (error) {
    case EINTR:
      return WSAEINTR;
    case EBADF:
    case ENOTSOCK:
      return WSAENOTSOCK;
    case EACCES:
    case EPERM:
      return WSAEACCES;
    case EFAULT:
      return WSAEFAULT;
    case EINVAL:
      return WSAEINVAL;
    case EMFILE:
    case ENFILE:
      return WSAEMFILE;
    case EAGAIN:
      return WSAEWOULDBLOCK;
    case EINPROGRESS:
      return WSAEINPROGRESS;
    case EALREADY:
      return WSAEALREADY;
    case EMSGSIZE:
      return WSAEMSGSIZE;
    case EPROTOTYPE:
      return WSAEPROTOTYPE;
    case EPROTONOSUPPORT:
      return WSAEPROTONOSUPPORT;
    case EOPNOTSUPP:
      return WSAEOPNOTSUPP;
    case EAFNOSUPPORT:
      return WSAEAFNOSUPPORT;
    case EADDRINUSE:
      return WSAEADDRINUSE;
    case EADDRNOTAVAIL:
      return WSAEADDRNOTAVAIL;
    case ENETDOWN:
      return WSAENETDOWN;
    case ENETUNREACH:
      return WSAENETUNREACH;
    case ECONNABORTED:
      return WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE:
      return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM:
      return WSAENOBUFS;
    case EISCONN:
      return WSAEISCONN;
    case ENOTCONN:
      return WSAENOTCONN;
    case ESHUTDOWN:
      return WSAESHUTDOWN;
    case ETIMEDOUT:
      return WSAETIMEDOUT;
    case ECONNREFUSED:
      return WSAECONNREFUSED;
    case EHOSTUNREACH:
      return WSAEHOSTUNREACH;
    default:
      return WSAEINVAL;
  }
}

int fail(int wsaError) {
  t_lastError = wsaError;
  return SOCKET_ERROR;
}

// Must run straight after the failed system call, before anything else can change errno.
int failFromErrno() { return fail(wsaFromErrno(errno)); }

bool started() { return g_outstanding.load() > 0; }

// A SOCKET that cannot be a descriptor gives -1, which every call refuses.
int descriptor(SOCKET s) {
  // The range check comes before the cast, which would otherwise turn a large SOCKET into some
  // unrelated int.
  if (s == INVALID_SOCKET || s > static_cast<SOCKET>(0x7fffffff)) return -1;
  return static_cast<int>(s);
}

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand. The
// size must be at least 1.
void copyText(char* to, size_t size, const char* text) {
  std::strncpy(to, text, size - 1);
  to[size - 1] = '\0';
}

}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
  const BYTE major = LOBYTE(versionRequested), minor = HIBYTE(versionRequested);
  if (major < 1 || (major == 1 && minor < 1)) return WSAVERNOTSUPPORTED;
  if (!data) return WSAEFAULT;
  std::memset(data, 0, sizeof *data);
  // The library offers 2.2; a caller asking for less gets what it asked for.
  const bool above = major > 2 || (major == 2 && minor > 2);
  data->wVersion = above ? MAKEWORD(2, 2) : versionRequested;
  data->wHighVersion = MAKEWORD(2, 2);
  copyText(data->szDescription, sizeof data->szDescription, "WinSock 2.0");
  copyText(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  ++g_startups;
  ++g_outstanding;
  return 0;
}

int WSACleanup() {
  int now = g_outstanding.load();
  // Lowers the count only while it is positive, so racing cleanups can't take it below zero. A
  // failed exchange reloads now; a successful one leaves the old, positive value there, which is
  // how the test below tells the two ends apart.
  while (now > 0 && !g_outstanding.compare_exchange_weak(now, now - 1)) {
  }
  if (now <= 0) {
    ++g_failedCleanups;
    return fail(WSANOTINITIALISED);
  }
  ++g_cleanups;
  return 0;
}

int WSAGetLastError() { return t_lastError; }

void WSASetLastError(int error) { t_lastError = error; }

int connect(SOCKET s, const struct sockaddr* name, int nameLength) {
  if (!started()) return fail(WSANOTINITIALISED);
  const int fd = descriptor(s);
  if (fd < 0) return fail(WSAENOTSOCK);
  if (!name || nameLength <= 0) return fail(WSAEFAULT);
  if (::connect(fd, name, static_cast<socklen_t>(nameLength)) == 0) return 0;
  // A non-blocking socket's connection goes on: Winsock says it would block.
  if (errno == EINPROGRESS) return fail(WSAEWOULDBLOCK);
  if (errno != EINTR) return failFromErrno();
  // Interrupted: the connection goes on in the background; wait for its outcome.
  while (true) {
    // The socket becomes writable whether the connection succeeded or failed, so SO_ERROR has to
    // tell which. Calling connect again instead could report that an attempt is already under way.
    pollfd watch{fd, POLLOUT, 0};
    int r = ::poll(&watch, 1, -1);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return failFromErrno();
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return failFromErrno();
    if (error == 0) return 0;
    return fail(wsaFromErrno(error));
  }
}

namespace win {
namespace winsock {
namespace {

std::mutex& observerLock() {
  static std::mutex m;
  return m;
}
std::function<void(int, const std::string&)>& observer() {
  // Allocated once and never freed, so the function object outlives static destruction.
  static auto* o = new std::function<void(int, const std::string&)>;
  return *o;
}

}  // namespace

// An empty function turns observing off. A send that has already copied the former observer may
// still call it after this returns.
void setSendObserver(std::function<void(int port, const std::string& bytes)> observe) {
  std::lock_guard<std::mutex> guard(observerLock());
  observer() = std::move(observe);
}

namespace detail {

// The observer is copied under the lock and called after its release, so it may itself set another
// observer without a deadlock. The port is 0 when the peer can't be read or isn't IPv4. Nothing is
// reported for zero bytes.
void sent(int fd, const char* bytes, int count) {
  std::function<void(int, const std::string&)> observe;
  {
    std::lock_guard<std::mutex> guard(observerLock());
    observe = observer();
  }
  if (!observe || count <= 0) return;
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  int port = 0;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET)
    port = ntohs(peer.sin_port);
  observe(port, std::string(bytes, static_cast<size_t>(count)));
}

}  // namespace detail
}  // namespace winsock
}  // namespace win

int send(SOCKET s, const char* buffer, int length, int flags) {
  // Counts every call, including those refused below.
  ++g_sendCalls;
  if (!started()) return fail(WSANOTINITIALISED);
  const int fd = descriptor(s);
  if (fd < 0) return fail(WSAENOTSOCK);
  if (length < 0 || (length > 0 && !buffer)) return fail(WSAEFAULT);
  // Takes one of the planned failures, if one is left. This comes after the argument checks, so a
  // refused call uses none up. With 2 planned, the next two valid calls give WSAECONNRESET and the
  // third goes through.
  int failing = g_failSends.load();
  while (failing > 0 && !g_failSends.compare_exchange_weak(failing, failing - 1)) {
  }
  if (failing > 0) return fail(WSAECONNRESET);
  const int limit = g_sendLimit.load();
  // With a limit of 3, a send of 10 bytes offers only 3 and returns at most 3; the caller must
  // send the rest itself.
  if (limit > 0 && length > limit) length = limit;
  while (true) {
    // MSG_NOSIGNAL makes a closed connection come back as EPIPE; without it SIGPIPE would by
    // default end the process.
    ssize_t n =
        ::send(fd, static_cast<const void*>(buffer), static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    if (n >= 0) {
      win::winsock::detail::sent(fd, buffer, static_cast<int>(n));
      return static_cast<int>(n);
    }
    if (errno != EINTR) return failFromErrno();
  }
}

// A signal that interrupts the wait only restarts it. For a non-zero length on a stream socket, a
// result of 0 means that the peer has finished sending.
int recv(SOCKET s, char* buffer, int length, int flags) {
  if (!started()) return fail(WSANOTINITIALISED);
  const int fd = descriptor(s);
  if (fd < 0) return fail(WSAENOTSOCK);
  if (length < 0 || (length > 0 && !buffer)) return fail(WSAEFAULT);
  while (true) {
    ssize_t n = ::recv(fd, static_cast<void*>(buffer), static_cast<size_t>(length), flags);
    if (n >= 0) return static_cast<int>(n);
    if (errno != EINTR) return failFromErrno();
  }
}

int shutdown(SOCKET s, int how) {
  if (!started()) return fail(WSANOTINITIALISED);
  const int fd = descriptor(s);
  if (fd < 0) return fail(WSAENOTSOCK);
  int posixHow;
  switch (how) {
    case SD_RECEIVE:
      posixHow = SHUT_RD;
      break;
    case SD_SEND:
      posixHow = SHUT_WR;
      break;
    case SD_BOTH:
      posixHow = SHUT_RDWR;
      break;
    default:
      return fail(WSAEINVAL);
  }
  if (::shutdown(fd, posixHow) == 0) return 0;
  return failFromErrno();
}

int ioctlsocket(SOCKET s, long command, ULONG* argument) {
  if (!started()) return fail(WSANOTINITIALISED);
  const int fd = descriptor(s);
  if (fd < 0) return fail(WSAENOTSOCK);
  // Switching non-blocking mode is the one command accepted.
  if (command != static_cast<long>(FIONBIO)) return fail(WSAEINVAL);
  if (!argument) return fail(WSAEFAULT);
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return failFromErrno();
  // Changes just the O_NONBLOCK bit and writes the other status flags back as they were. Any
  // non-zero argument turns non-blocking on.
  const int wanted = *argument ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (::fcntl(fd, F_SETFL, wanted) != 0) return failFromErrno();
  return 0;
}

int WSAPoll(WSAPOLLFD* sockets, ULONG count, int timeout) {
  if (!started()) return fail(WSANOTINITIALISED);
  if (count == 0 || !sockets) return fail(WSAEINVAL);
  std::vector<pollfd> watch(count);
  for (ULONG i = 0; i < count; ++i) {
    // poll() ignores an entry whose descriptor is negative and leaves its revents at 0, so the
    // loop after the wait marks such entries POLLNVAL.
    watch[i].fd = descriptor(sockets[i].fd);
    watch[i].events = sockets[i].events;
    watch[i].revents = 0;
  }
  int ready;
  do {
    ready = ::poll(watch.data(), count, timeout < 0 ? -1 : timeout);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0) return failFromErrno();
  for (ULONG i = 0; i < count; ++i)
    sockets[i].revents = watch[i].fd < 0 ? static_cast<short>(POLLNVAL) : watch[i].revents;
  return ready;
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
  if (!started()) return fail(WSANOTINITIALISED);
  const int fd = descriptor(s);
  if (fd < 0) return fail(WSAENOTSOCK);
  if (!value || !length || *length < 0) return fail(WSAEFAULT);
  socklen_t size = static_cast<socklen_t>(*length);
  if (::getsockopt(fd, level, name, value, &size) != 0) return failFromErrno();
  *length = static_cast<int>(size);
  // A pending socket error is an errno value and must be translated like any other. Zero is left
  // alone, since wsaFromErrno would turn it into WSAEINVAL. memcpy is used because value may not
  // be aligned for an int.
  if (level == SOL_SOCKET && name == SO_ERROR && size >= sizeof(int)) {
    int error = 0;
    std::memcpy(&error, value, sizeof error);
    if (error != 0) error = wsaFromErrno(error);
    std::memcpy(value, &error, sizeof error);
  }
  return 0;
}

// Needs no outstanding startup, so sockets can still be closed after the last WSACleanup.
int closesocket(SOCKET s) {
  const int fd = descriptor(s);
  if (fd < 0) return fail(WSAENOTSOCK);
  // Only sockets: a stray handle must not close another descriptor of the process.
  int type = 0;
  socklen_t length = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0) return fail(WSAENOTSOCK);
  // On Linux the descriptor is already released when close reports EINTR. A retry could close one
  // that another thread has just opened.
  if (::close(fd) == 0 || errno == EINTR) return 0;
  return failFromErrno();
}

namespace win {
namespace winsock {

int startups() { return g_startups.load(); }
int cleanups() { return g_cleanups.load(); }
int failedCleanups() { return g_failedCleanups.load(); }
int outstandingStartups() { return g_outstanding.load(); }

int sendCalls() { return g_sendCalls.load(); }

// A negative value counts as zero, which lifts the limit.
void setSendLimit(int bytes) { g_sendLimit = bytes < 0 ? 0 : bytes; }

void failNextSends(int n) { g_failSends = n < 0 ? 0 : n; }

// Also drops the outstanding startups, so calls that need one fail until the next WSAStartup. The
// send observer and the threads' last errors stay as they are.
void resetCounts() {
  g_sendCalls = 0;
  g_sendLimit = 0;
  g_failSends = 0;
  g_startups = 0;
  g_cleanups = 0;
  g_failedCleanups = 0;
  g_outstanding = 0;
}

}  // namespace winsock
}  // namespace win
