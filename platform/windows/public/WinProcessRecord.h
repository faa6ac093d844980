// The test's side of process starts: every CreateProcessW call, started or
// not, with what it was asked to run. Tests read it to see which program a
// piece of code started and with which arguments, without waiting for it.
// Shared by all threads; forgotten by reset() (rq3test::HostTest resets it).
#pragma once

#include <string>
#include <vector>

#include "WinTypes.h"

namespace win {
namespace processes {

struct Start {
  std::string applicationName;         // UTF-8; empty when none was given
  std::string commandLine;             // UTF-8, as given
  std::vector<std::string> arguments;  // the command line split by the Windows rules
  bool inheritHandles = false;
  DWORD creationFlags = 0;
  std::string currentDirectory;  // UTF-8; empty for the caller's
  bool started = false;
  DWORD error = 0;      // GetLastError of a start that failed
  DWORD processId = 0;  // of a start that succeeded
};

// The calls in order.
std::vector<Start> started();
void reset();

}  // namespace processes
}  // namespace win
