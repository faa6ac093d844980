// An answered companion request through the client against a raw socket loop
// doing the same exchange (connect, send the request, read the reply, close)
// with the same stand-in companion on loopback: BM_Request_SOCKManager is to
// be read as a ratio of BM_Request_raw.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "CompanionStandIn.h"
#include "SOCKManager.h"

namespace {

companion::Companion& theCompanion() {
  static companion::Companion* c = [] {
    auto* made = new companion::Companion();
    // The companion closes first, so that the client's ports do not wait.
    made->on("CheckCommand").reply("OK").closeConnection();
    return made;
  }();
  return *c;
}

void BM_Request_SOCKManager(benchmark::State& state) {
  companion::Companion& c = theCompanion();
  SOCKManager* client = SOCKManager::getInstance(c.port());
  for (auto _ : state) benchmark::DoNotOptimize(client->checkCommand());
  delete client;
  c.clearRecord();
}

void BM_Request_raw(benchmark::State& state) {
  companion::Companion& c = theCompanion();
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(c.port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const char request[] = "CheckCommand";
  char reply[1025];
  for (auto _ : state) {
    int s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(s);
      state.SkipWithError("connect failed");
      break;
    }
    // The casts pick the C library's calls, not the Winsock stand-in's.
    ::send(s, static_cast<const void*>(request), sizeof request - 1, MSG_NOSIGNAL);
    benchmark::DoNotOptimize(::recv(s, static_cast<void*>(reply), size_t{1024}, 0));
    ::close(s);
  }
  c.clearRecord();
}

}  // namespace

BENCHMARK(BM_Request_SOCKManager)->UseRealTime();
BENCHMARK(BM_Request_raw)->UseRealTime();

BENCHMARK_MAIN();
