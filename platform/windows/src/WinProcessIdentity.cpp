/*
 * Answers three Windows identity calls on Linux, with a constant pseudo-handle and the kernel's
 * process and thread numbers.
 */
#include <sys/syscall.h>
#include <unistd.h>

#include "ProcessThreadsApi.h"

HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
