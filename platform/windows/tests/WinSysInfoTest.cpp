/*
 * Asks the Windows process, memory, system and timing calls for their figures and checks mostly
 * the relations between them, since the values themselves differ from machine to machine. The
 * computer name and the processor type can be replaced through win::system, and a replacement
 * outlasts the test that made it. The tests that use one therefore undo it in their last steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessThreadsApi.h"
#include "Psapi.h"
#include "SysInfoApi.h"

namespace {

TEST(WinSysInfoTest, WorkingSetGrowsWithTouchedMemory) {
  PROCESS_MEMORY_COUNTERS before{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
  // Filling the block with ones writes to its 32 MiB, which brings the pages into the working set.
  // The check asks for 16 MiB of growth, so that other pages may leave the set meanwhile.
  std::vector<char> block(32 << 20, 1);
  PROCESS_MEMORY_COUNTERS after{};
  ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
  EXPECT_GE(after.WorkingSetSize, before.WorkingSetSize + (16u << 20));
  EXPECT_GE(after.PeakWorkingSetSize, after.WorkingSetSize);
  EXPECT_EQ(block[block.size() - 1], 1);
  // Another process, or too small a structure, cannot be read.
  EXPECT_FALSE(GetProcessMemoryInfo(reinterpret_cast<HANDLE>(42), &after, sizeof after));
  EXPECT_FALSE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after - 1));
}

TEST(WinSysInfoTest, MemoryStatusNeedsItsLength) {
  MEMORYSTATUSEX status{};
  // dwLength is still 0 here: the caller has to state the structure's size before the call fills
  // anything in.
  EXPECT_FALSE(GlobalMemoryStatusEx(&status));
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_GT(status.ullTotalPhys, 0u);
  EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
  EXPECT_LE(status.ullAvailVirtual, status.ullTotalVirtual);
}

TEST(WinSysInfoTest, ProcessorCountAndTypeCanBeReplaced) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
  win::system::setProcessorType(PROCESSOR_INTEL_486);
  GetSystemInfo(&info);
  EXPECT_EQ(info.dwProcessorType, static_cast<DWORD>(PROCESSOR_INTEL_486));
  win::system::setProcessorType(std::nullopt);
}

TEST(WinSysInfoTest, ComputerNameIsUpperCaseAndAtMostFifteenCharacters) {
  win::system::setComputerName("build-machine-number-seven.example.org");
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof name;
  ASSERT_TRUE(GetComputerNameA(name, &size));
  EXPECT_STREQ(name, "BUILD-MACHINE-N");
  EXPECT_EQ(size, 15u);
  char tiny[4];
  size = sizeof tiny;
  EXPECT_FALSE(GetComputerNameA(tiny, &size));
  // After a success size is the length without the terminator, 15; after this failure it is the
  // room needed with it, 15 + 1 = 16.
  EXPECT_EQ(size, 16u);
  win::system::setComputerNameUnavailable(true);
  size = sizeof name;
  EXPECT_FALSE(GetComputerNameA(name, &size));
  win::system::setComputerNameUnavailable(false);
  win::system::setComputerName(std::nullopt);
  size = sizeof name;
  EXPECT_TRUE(GetComputerNameA(name, &size));
}

TEST(WinSysInfoTest, PerformanceCounterIsMonotonic) {
  LARGE_INTEGER f, a, b;
  ASSERT_TRUE(QueryPerformanceFrequency(&f));
  EXPECT_GT(f.QuadPart, 0);
  QueryPerformanceCounter(&a);
  QueryPerformanceCounter(&b);
  EXPECT_LE(a.QuadPart, b.QuadPart);
}

}  // namespace
