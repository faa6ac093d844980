// The test's side of process starts: every CreateProcessW call, started or
// not, with what it was asked to run, and every document handed to the shell
// (ShellExecuteW, shellapi.h). Tests read it to see which program a piece of
// code started and with which arguments, without waiting for it. And the
// process's own end (ExitProcess): who is told, and whether it ends. Shared
// by all threads; forgotten by reset() (rq3test::HostTest resets it and
// holds exits).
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

struct Opened {
  std::string operation;               // UTF-8; empty when none was given
  std::vector<std::string> arguments;  // the document, then the parameters split by the Windows rules
  std::string directory;               // UTF-8; empty when none was given
  int show = 0;
  bool opened = false;  // the document was there and handed over
};

// The ShellExecuteW calls in order.
std::vector<Opened> opened();

// Forgets the starts, the shell's opens and the exits recorded (not the hold
// or the observer).
void reset();

// Told the exit code just before ExitProcess ends the process (the stand-in
// host says what happened); null for none.
void setExitObserver(void (*observer)(UINT exitCode));
// While held, ExitProcess only records its code and returns: the process goes on.
void holdExits(bool hold);
// The codes of the exits held, in order.
std::vector<UINT> exits();

}  // namespace processes
}  // namespace win
