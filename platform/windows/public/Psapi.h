// Process memory: the working set of a process (the resident memory on Linux).
#pragma once

#include "SysInfoApi.h"
#include "WinTypes.h"

struct PROCESS_MEMORY_COUNTERS {
  DWORD cb;
  DWORD PageFaultCount;
  SIZE_T PeakWorkingSetSize;
  SIZE_T WorkingSetSize;
  SIZE_T QuotaPeakPagedPoolUsage;
  SIZE_T QuotaPagedPoolUsage;
  SIZE_T QuotaPeakNonPagedPoolUsage;
  SIZE_T QuotaNonPagedPoolUsage;
  SIZE_T PagefileUsage;
  SIZE_T PeakPagefileUsage;
};
typedef PROCESS_MEMORY_COUNTERS* PPROCESS_MEMORY_COUNTERS;

// Only the calling process can be read (the GetCurrentProcess pseudo-handle);
// size must be at least sizeof(PROCESS_MEMORY_COUNTERS). Sizes in bytes.
// One read of /proc/self/statm a call: the working set (resident memory) and
// the pagefile usage (private data and stack) are current; the peaks are the
// highest values the process's queries have seen; page faults are not counted.
BOOL GetProcessMemoryInfo(HANDLE process, PPROCESS_MEMORY_COUNTERS counters, DWORD size);
