// System information: processors, memory, the computer's name and the
// high-resolution performance counter. Real values of the machine; a test may
// replace the processor type and the computer name (win::system below).
#pragma once

#include <optional>
#include <string>

#include "WinTypes.h"

typedef size_t SIZE_T;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uint64_t DWORDLONG;

#define PROCESSOR_INTEL_386 386
#define PROCESSOR_INTEL_486 486
#define PROCESSOR_INTEL_PENTIUM 586
#define PROCESSOR_INTEL_IA64 2200
#define PROCESSOR_MIPS_R4000 4000
#define PROCESSOR_AMD_X8664 8664
#define PROCESSOR_ALPHA_21064 21064

#define PROCESSOR_ARCHITECTURE_INTEL 0
#define PROCESSOR_ARCHITECTURE_ARM 5
#define PROCESSOR_ARCHITECTURE_AMD64 9
#define PROCESSOR_ARCHITECTURE_ARM64 12
#define PROCESSOR_ARCHITECTURE_UNKNOWN 0xFFFF

struct SYSTEM_INFO {
  WORD wProcessorArchitecture;
  WORD wReserved;
  DWORD dwPageSize;
  LPVOID lpMinimumApplicationAddress;
  LPVOID lpMaximumApplicationAddress;
  DWORD_PTR dwActiveProcessorMask;
  DWORD dwNumberOfProcessors;
  DWORD dwProcessorType;  // PROCESSOR_AMD_X8664 on x86-64, 0 where Windows has no code
  DWORD dwAllocationGranularity;
  WORD wProcessorLevel;
  WORD wProcessorRevision;
};
void GetSystemInfo(SYSTEM_INFO* info);

// Amounts in bytes. Virtual memory is the process's address space and what of
// it is not mapped.
struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

struct MEMORYSTATUSEX {
  DWORD dwLength;  // must be set to sizeof(MEMORYSTATUSEX)
  DWORD dwMemoryLoad;
  DWORDLONG ullTotalPhys;
  DWORDLONG ullAvailPhys;
  DWORDLONG ullTotalPageFile;
  DWORDLONG ullAvailPageFile;
  DWORDLONG ullTotalVirtual;
  DWORDLONG ullAvailVirtual;
  DWORDLONG ullAvailExtendedVirtual;
};
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);

#define MAX_COMPUTERNAME_LENGTH 15

// The NetBIOS-style name: the host name up to its first ".", upper-cased, at
// most 15 characters. *size holds the buffer's size in characters; on success it
// receives the length without terminator; when the buffer is too small the call
// fails and *size receives the size needed with the terminator.
BOOL GetComputerNameA(LPSTR name, DWORD* size);
BOOL GetComputerNameW(LPWSTR name, DWORD* size);

// A monotonic counter and its frequency (counts per second, constant).
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

namespace win {
namespace system {

// Replaces the processor type that GetSystemInfo answers; nullopt gives the real one back.
void setProcessorType(std::optional<DWORD> type);
// Replaces the computer name (UTF-8); an empty optional gives the real one back.
// setComputerNameUnavailable makes GetComputerName fail.
void setComputerName(std::optional<std::string> name);
void setComputerNameUnavailable(bool unavailable);

}  // namespace system
}  // namespace win
