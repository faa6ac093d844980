// Starting a program as a process.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class UTILThreads {
 public:
  // Starts the command line (program and arguments, split by the Windows rules,
  // never through a shell) without a window and with the default error mode;
  // handles are inherited unless detached, and a detached process gets a process
  // group of its own. With `wait` and not `detached`, waits for its end (no time
  // limit). `*code` (when given) receives the exit code, or 259 (still active).
  // 0; E_INVALIDARG for an empty command line; E_FAIL when it cannot be started.
  static HRESULT createProcess(const CATUnicodeString& commandLine, bool detached, bool wait, int* code);
  // Runs the program named by its full path (never looked for on a search
  // path) with the arguments (the program's own name first), split from a
  // command line made by commandLineOf, without shell or window, with the
  // default error mode and inherited handles, and waits at most `milliseconds`.
  // `*code` (when given) receives its exit code. 0 when it ended in time;
  // E_ABORT when it was still running then (it is ended, the code is 259);
  // E_INVALIDARG for an empty program or argument list; E_FAIL when it cannot
  // be started.
  static HRESULT runProgram(const CATUnicodeString& program, const CATListValCATUnicodeString& arguments,
                            DWORD milliseconds, int* code);
  // The command line whose Windows split gives back exactly these arguments
  // (program first): each one quoted and escaped as it needs, so that blanks,
  // quotes, backslashes and shell characters stay inside their argument. A
  // program name cannot hold a double quote (no Windows file name does).
  static CATUnicodeString commandLineOf(const CATListValCATUnicodeString& arguments);
};
