// Relaying one 256 KiB page message to the stand-in companion on loopback: a
// message full of "key=value" pieces (each "=" a place where a token could be
// named) against a message of the same length without any "=", with the debug
// mode off (no log line is written) and on (every send logged, masked). The
// two should cost the same: masking looks at each character a bounded number
// of times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CompanionStandIn.h"
#include "EdgeViewSocket.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAEnvConfig.h"
#include "RQ3Installation.h"

namespace {

const size_t kMessageSize = 256 * 1024;

// A page's relay line of about kMessageSize bytes.
std::string pageMessage(bool withEquals) {
  std::string line = "Msg@QV2:from=QVHosted::4242:{\"op\":\"open\",\"token\":\"abcdefghijkl\",\"data\":\"";
  const std::string piece = withEquals ? "row=17&col=4&name=bolt&" : "row 17 col 4 name bolt ";
  while (line.size() + piece.size() + 2 < kMessageSize) line += piece;
  return line + "\"}";
}

// An installation in a folder of its own (the debug log goes to its temporary
// directory) and a companion on its port.
class World {
 public:
  explicit World(bool debugMode) {
    char folder[] = "/tmp/rq3-relay-bench-XXXXXX";
    _root = mkdtemp(folder) ? folder : "";
    _install = std::make_unique<rq3test::Installation>(_root);
    _companion = std::make_unique<companion::Companion>(_install->tempDir());
    _install->var("Klix_socket_port", std::to_string(_companion->port())).build();
    RQ3CAAEnvConfig::getInstance()->init();
    RQ3CAADebugOptions::setDebugSettingsValue(debugMode ? "DEBUG_MODE=true" : "DEBUG_MODE=false");
  }
  ~World() {
    RQ3CAADebugOptions::setDebugSettingsValue("DEBUG_MODE=false");
    RQ3CAAEnvConfig::removeInstance();
    _companion.reset();
    _install.reset();
    std::error_code ignored;
    if (!_root.empty()) std::filesystem::remove_all(_root, ignored);
  }
  int port() const { return _companion->port(); }
  companion::Companion& companion() { return *_companion; }
  // The log grows by a few lines a message; it is emptied now and then.
  void forgetLog() {
    std::error_code ignored;
    std::filesystem::resize_file(_install->tempDir() + "/SocketV5.out", 0, ignored);
  }

 private:
  std::string _root;
  std::unique_ptr<rq3test::Installation> _install;
  std::unique_ptr<companion::Companion> _companion;
};

void relay(benchmark::State& state, bool withEquals) {
  const bool debugMode = state.range(0) != 0;
  World world(debugMode);
  const std::string message = pageMessage(withEquals);
  EdgeViewSocket socket(world.port());
  size_t sent = 0;
  for (auto _ : state) {
    if (!socket.sendMessage(message.c_str())) state.SkipWithError("the companion did not take the message");
    ++sent;
    // The companion keeps what it received: forgotten outside the measure.
    state.PauseTiming();
    world.companion().waitForRequests(1);
    world.companion().clearRecord();
    if (sent % 64 == 0) world.forgetLog();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(sent * message.size()));
}

void BM_RelayWithoutEquals(benchmark::State& state) { relay(state, false); }
void BM_RelayWithEquals(benchmark::State& state) { relay(state, true); }

}  // namespace

// The reference first: the same relay of a message in which nothing is to be masked.
BENCHMARK(BM_RelayWithoutEquals)->ArgName("debug")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayWithEquals)->ArgName("debug")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
