// The calling process and thread.
#pragma once

#include "WinTypes.h"

// The pseudo-handle of the calling process ((HANDLE)-1); it needs no CloseHandle.
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
// The operating system's identifier of the calling thread.
DWORD GetCurrentThreadId();
