/*
 * Answers Windows queries about memory, processors, the computer name and the performance counter
 * from Linux sources such as /proc, sysconf, sysinfo and the monotonic clock. Process memory comes
 * from one shared descriptor, opened at start-up and again after a fork, while atomics keep the
 * highest values that queries have seen. The setters in win::system store replacements for the
 * processor type and computer name under a single lock, and the queries consult them on each call.
 * Both forms of the computer name query build the same name and differ only in its final encoding.
 */
#include <fcntl.h>
#include <pthread.h>
#include <sys/sysinfo.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "ProcessThreadsApi.h"
#include "Psapi.h"
#include "SysInfoApi.h"
#include "WinCodePage.h"

namespace {

// Each field is read and written under the lock. An empty optional means that the real value is
// used, and computerNameUnavailable wins over a name that is set.
struct Overrides {
  std::mutex lock;
  std::optional<DWORD> processorType;
  std::optional<std::string> computerName;
  bool computerNameUnavailable = false;
};

Overrides& overrides() {
  static Overrides* o = new Overrides;
  return *o;
}

// Reads "Name:   value kB" lines of /proc/self/status; values in bytes.
SIZE_T statusValue(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // Including the colon in the comparison keeps a name from matching a longer one that begins
    // with it. "VmSize:  1024 kB" gives 1048576; a name that isn't found gives 0.
    if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
    std::istringstream s(line.substr(name.size() + 1));
    unsigned long long v = 0;
    std::string unit;
    s >> v >> unit;
    return static_cast<SIZE_T>(unit == "kB" ? v * 1024 : v);
  }
  return 0;
}

// Builds the name in UTF-8: the override if there is one, otherwise the host name up to its first
// dot, then upper-cased and cut to the Windows length. A host called "desk.example" gives "DESK".
// When ok comes back false the result is empty and must not be used.
std::string computerName(bool& ok) {
  Overrides& o = overrides();
  std::lock_guard<std::mutex> g(o.lock);
  ok = !o.computerNameUnavailable;
  if (!ok) return std::string();
  std::string name;
  if (o.computerName) {
    name = *o.computerName;
  } else {
    char buf[256] = {0};
    // One byte is held back and stays zero, because gethostname may leave a truncated name
    // unterminated.
    if (::gethostname(buf, sizeof buf - 1) != 0) {
      ok = false;
      return std::string();
    }
    name = buf;
    name = name.substr(0, name.find('.'));
  }
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The length limit is applied to UTF-16 units, so the cut is made on the wide form and not on
  // UTF-8 bytes.
  std::u16string wide = win::utf8ToUtf16(name);
  if (wide.size() > MAX_COMPUTERNAME_LENGTH) wide.resize(MAX_COMPUTERNAME_LENGTH);
  return win::utf16ToUtf8(wide);
}

// On success size becomes the length without the terminator; when the buffer is missing or too
// small it becomes the room needed with it. For "PC", a size of 2 fails and becomes 3, while a
// size of 3 succeeds and becomes 2.
template <class C>
BOOL answerName(const std::basic_string<C>& name, C* out, DWORD* size) {
  if (!size) return FALSE;
  if (!out || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    return FALSE;
  }
  std::copy(name.begin(), name.end(), out);
  out[name.size()] = 0;
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

const LONGLONG kCounterFrequency = 10000000;  // 100-ns counts, as Windows reports on most machines

}  // namespace

// ---- Process memory ---------------------------------------------------------

namespace {

// /proc/self/statm, kept open so that a query is one read. A child of fork()
// must not read its parent's: it opens the file again (at its first query).
std::atomic<int> g_statm{-1};

void forgetStatmInChild() {
  // Swapping in -1 makes the child's next query open its own file, as /proc/self was resolved when
  // the parent opened it.
  int fd = g_statm.exchange(-1);
  if (fd >= 0) ::close(fd);
}

// Takes no lock. Threads that find no descriptor may each open one, but a single exchange
// succeeds; a loser closes its own and returns the winner's, which the failed exchange put in
// expected.
int statmFile() {
  int fd = g_statm.load(std::memory_order_acquire);
  if (fd >= 0) return fd;
  static std::once_flag atFork;
  // Registered before the file is opened, so a fork can't inherit the descriptor without the
  // handler, and just once, because handlers add up.
  std::call_once(atFork, [] { ::pthread_atfork(nullptr, nullptr, forgetStatmInChild); });
  fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  int expected = -1;
  if (!g_statm.compare_exchange_strong(expected, fd)) {
    ::close(fd);
    return expected;
  }
  return fd;
}

// Opened as the process starts, so that no later moment (a test's, say) sees a
// descriptor come that stays.
[[maybe_unused]] const int g_statmAtStart = statmFile();

// Highest values seen by GetProcessMemoryInfo; a rise and fall between two queries goes unnoticed.
std::atomic<SIZE_T> g_peakWorkingSet{0};
std::atomic<SIZE_T> g_peakPrivate{0};

// Returns the peak after taking value into account: with 80 stored, 100 stores and returns 100,
// while 60 returns 80. A failed exchange reloads seen, so a higher peak from another thread is
// kept.
SIZE_T raisePeak(std::atomic<SIZE_T>& peak, SIZE_T value) {
  SIZE_T seen = peak.load(std::memory_order_relaxed);
  while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
  }
  return value > seen ? value : seen;
}

}  // namespace

BOOL GetProcessMemoryInfo(HANDLE process, PPROCESS_MEMORY_COUNTERS counters, DWORD size) {
  // Only the current process's pseudo-handle is accepted, and size must cover the whole structure
  // before anything is written.
  if (process != GetCurrentProcess() || !counters || size < sizeof(PROCESS_MEMORY_COUNTERS)) return FALSE;
  std::memset(counters, 0, sizeof(PROCESS_MEMORY_COUNTERS));
  counters->cb = sizeof(PROCESS_MEMORY_COUNTERS);
  int fd = statmFile();
  if (fd < 0) return FALSE;
  // "size resident shared text lib data dt", in pages.
  char text[256];
  // Reading at offset 0 gets fresh figures each time and moves no file position, so threads can
  // share the descriptor.
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return FALSE;
  text[n] = '\0';
  unsigned long long fields[7] = {0, 0, 0, 0, 0, 0, 0};
  char* at = text;
  for (int i = 0; i < 7; ++i) {
    char* end = at;
    fields[i] = std::strtoull(at, &end, 10);
    // Stops at the first thing that isn't a number; the remaining fields stay zero.
    if (end == at) break;
    at = end;
  }
  static const SIZE_T page =
      static_cast<SIZE_T>(::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096);
  // Resident pages become the working set and data pages the pagefile usage. With 4096-byte pages,
  // 2500 resident pages give 10240000 bytes.
  counters->WorkingSetSize = static_cast<SIZE_T>(fields[1]) * page;
  counters->PagefileUsage = static_cast<SIZE_T>(fields[5]) * page;
  counters->PeakWorkingSetSize = raisePeak(g_peakWorkingSet, counters->WorkingSetSize);
  counters->PeakPagefileUsage = raisePeak(g_peakPrivate, counters->PagefileUsage);
  return counters->WorkingSetSize ? TRUE : FALSE;
}

// ---- System information -----------------------------------------------------

void GetSystemInfo(SYSTEM_INFO* info) {
  if (!info) return;
  std::memset(info, 0, sizeof *info);
  long page = ::sysconf(_SC_PAGESIZE);
  long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
  info->dwAllocationGranularity = 65536;
  info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x10000));
  info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(0x7FFFFFFEFFFFULL));
  info->dwNumberOfProcessors = cpus > 0 ? static_cast<DWORD>(cpus) : 1;
  // One bit for each processor: 4 processors give 0xF. A count of 64 or more sets all bits, as
  // shifting a 64-bit value by its full width is undefined.
  info->dwActiveProcessorMask =
      info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR(0) : (DWORD_PTR(1) << info->dwNumberOfProcessors) - 1;
#if defined(__x86_64__)
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  info->dwProcessorType = PROCESSOR_AMD_X8664;
#elif defined(__i386__)
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
  info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#elif defined(__aarch64__)
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
  info->dwProcessorType = 0;
#else
  info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
  info->dwProcessorType = 0;
#endif
  // Applied last, so that it replaces the type chosen for the build; the architecture field keeps
  // its own value.
  Overrides& o = overrides();
  std::lock_guard<std::mutex> g(o.lock);
  if (o.processorType) info->dwProcessorType = *o.processorType;
}

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
  // The caller must set dwLength before the call, or it is refused.
  if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) return FALSE;
  struct sysinfo si;
  if (::sysinfo(&si) != 0) return FALSE;
  // sysinfo counts in blocks of mem_unit bytes; zero is taken as single bytes.
  DWORDLONG unit = si.mem_unit ? si.mem_unit : 1;
  status->ullTotalPhys = si.totalram * unit;
  status->ullAvailPhys = (si.freeram + si.bufferram) * unit;
  status->ullTotalPageFile = (si.totalram + si.totalswap) * unit;
  status->ullAvailPageFile = (si.freeram + si.bufferram + si.freeswap) * unit;
  // The available share is rounded down, so the load rounds up: 255 available of 1000 gives 100 -
  // 25 = 75. No total gives 0, avoiding a division by zero.
  status->dwMemoryLoad =
      status->ullTotalPhys ? static_cast<DWORD>(100 - status->ullAvailPhys * 100 / status->ullTotalPhys) : 0;
  // The user part of a 64-bit Windows address space (128 TB), less what the process has mapped.
  status->ullTotalVirtual = 0x7FFFFFFE0000ULL;
  DWORDLONG mapped = statusValue("VmSize");
  status->ullAvailVirtual = mapped < status->ullTotalVirtual ? status->ullTotalVirtual - mapped : 0;
  status->ullAvailExtendedVirtual = 0;
  return TRUE;
}

// Has no result to report failure with: if the extended query fails, the caller finds zeros with
// just dwLength set.
void GlobalMemoryStatus(MEMORYSTATUS* status) {
  if (!status) return;
  MEMORYSTATUSEX ex;
  std::memset(&ex, 0, sizeof ex);
  ex.dwLength = sizeof ex;
  std::memset(status, 0, sizeof *status);
  status->dwLength = sizeof(MEMORYSTATUS);
  if (!GlobalMemoryStatusEx(&ex)) return;
  status->dwMemoryLoad = ex.dwMemoryLoad;
  status->dwTotalPhys = static_cast<SIZE_T>(ex.ullTotalPhys);
  status->dwAvailPhys = static_cast<SIZE_T>(ex.ullAvailPhys);
  status->dwTotalPageFile = static_cast<SIZE_T>(ex.ullTotalPageFile);
  status->dwAvailPageFile = static_cast<SIZE_T>(ex.ullAvailPageFile);
  status->dwTotalVirtual = static_cast<SIZE_T>(ex.ullTotalVirtual);
  status->dwAvailVirtual = static_cast<SIZE_T>(ex.ullAvailVirtual);
}

BOOL GetComputerNameA(LPSTR name, DWORD* size) {
  bool ok;
  std::string n = computerName(ok);
  if (!ok) return FALSE;
  // Sizes here count code page 1252 bytes; in the wide form they count UTF-16 units.
  return answerName(win::utf8ToCp1252(n), name, size);
}

BOOL GetComputerNameW(LPWSTR name, DWORD* size) {
  bool ok;
  std::string n = computerName(ok);
  if (!ok) return FALSE;
  return answerName(win::utf8ToUtf16(n), name, size);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) return FALSE;
  struct timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Whole seconds become counts of 100 ns, and the rest is rounded down: 2 s and 550 ns give
  // 20000005.
  count->QuadPart = static_cast<LONGLONG>(ts.tv_sec) * kCounterFrequency + ts.tv_nsec / 100;
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) return FALSE;
  frequency->QuadPart = kCounterFrequency;
  return TRUE;
}

namespace win {
namespace system {

// An empty optional brings back the type chosen for the build.
void setProcessorType(std::optional<DWORD> type) {
  std::lock_guard<std::mutex> g(overrides().lock);
  overrides().processorType = type;
}

void setComputerName(std::optional<std::string> name) {
  std::lock_guard<std::mutex> g(overrides().lock);
  overrides().computerName = std::move(name);
}

void setComputerNameUnavailable(bool unavailable) {
  std::lock_guard<std::mutex> g(overrides().lock);
  overrides().computerNameUnavailable = unavailable;
}

}  // namespace system
}  // namespace win
