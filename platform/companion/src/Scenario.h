// The question whether a companion's scenario is over: a socket of the
// companion's own, named after its port, in the window layer's folder of
// sockets between processes (WinDesktop.h: transportFolder). The asker
// connects and reads one line, "over" or "going"; it sends nothing.
#pragma once

#include <string>

namespace companion {
namespace detail {

extern const char* const kScenarioOver;   // "over\n"
extern const char* const kScenarioGoing;  // "going\n"

std::string scenarioSocketPath(int port);
// A listening socket at the path (one left by a companion that is gone is
// replaced), non-blocking and closed on exec; -1 when it cannot be made.
int listenForScenarioQuestions(const std::string& path);

}  // namespace detail
}  // namespace companion
