// The benchmark program's allocator counts what it hands out: the live bytes
// (as the C library reports a block's usable size), their peak since the last
// reset, and the number of allocations. Relaxed counts: a figure read while
// other threads allocate is approximate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rq3bench {

struct AllocationCounts {
  int64_t liveBytes;
  int64_t peakBytes;
  int64_t allocations;
};

AllocationCounts allocationCounts();
// The peak starts again from the live bytes.
void resetPeak();

// Counts of one phase: the allocations made and the peak it added to what was live.
class AllocationProbe {
 public:
  AllocationProbe() : _start(allocationCounts()) { resetPeak(); }
  int64_t allocations() const { return allocationCounts().allocations - _start.allocations; }
  int64_t peakBytes() const { return allocationCounts().peakBytes - _start.liveBytes; }

 private:
  AllocationCounts _start;
};

}  // namespace rq3bench
