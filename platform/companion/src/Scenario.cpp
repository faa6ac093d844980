/*
 * Lets one process ask another over a local stream socket how far its scenario is. Both sides
 * derive the socket's path from the port: listenForScenarioQuestions makes the listening end,
 * while askScenario connects, gathers the reply until a deadline and compares it with the two
 * constant lines. A failed connection or a late answer comes back as Unknown.
 */
#include "Scenario.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "CompanionStandIn.h"
#include "WinDesktop.h"

namespace companion {
namespace detail {

const char* const kScenarioOver = "over\n";
const char* const kScenarioGoing = "going\n";

namespace {

bool addressOf(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path must fit with its terminating zero: where sun_path holds 108 bytes, 107 characters
  // pass and 108 do not.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string scenarioSocketPath(int port) {
  return win::desktop::transportFolder() + "/companion-" + std::to_string(port);
}

int listenForScenarioQuestions(const std::string& path) {
  sockaddr_un address;
  if (!addressOf(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The port is this companion's now: a socket of that name is left from one that is gone.
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace detail

ScenarioState askScenario(int port, int timeoutMs) {
  sockaddr_un address;
  if (port <= 0 || !detail::addressOf(detail::scenarioSocketPath(port), address))
    return ScenarioState::Unknown;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return ScenarioState::Unknown;
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (answer.find('\n') == std::string::npos) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
              .count();
      pollfd p{fd, POLLIN, 0};
      // Once the time is up poll is skipped, because a negative timeout would make it wait without
      // end. A timeoutMs of 0 therefore gives Unknown.
      const int ready = left > 0 ? ::poll(&p, 1, static_cast<int>(left)) : 0;
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      char buffer[16];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break;
      answer.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  // The whole reply must match, line feed included, so "over" cut off before its line end counts
  // as Unknown.
  if (answer == detail::kScenarioOver) return ScenarioState::Over;
  if (answer == detail::kScenarioGoing) return ScenarioState::Going;
  return ScenarioState::Unknown;
}

}  // namespace companion
