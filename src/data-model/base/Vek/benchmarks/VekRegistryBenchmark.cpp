// The session's registry against a plain std::unordered_map<std::string, ...>
// of the same items: registering every item, then finding every item by its
// UID (a text built apart, as a reader of the companion's files has it). Time
// per item, and the registry's peak memory and allocations per item.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CountingAllocator.h"
#include "VekItem.h"
#include "VekSession.h"

namespace {

// The number is padded to seven digits, so 42 gives "I-0000042-A". Every index used here is below
// 1000000, which makes all UIDs distinct and equally long.
std::string uidOf(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "I-%07d-A", i);
  return text;
}

// N items with their UIDs, and the same UIDs built apart for the lookups.
struct Items {
  // Each UID is stored apart for each use: in the item, as a CATUnicodeString to look up, as a key
  // for the std map and as a std::string to look up. A search therefore starts from a different
  // string object than the one registered.
  explicit Items(int n) {
    for (int i = 0; i < n; ++i) {
      std::string uid = uidOf(i);
      items.push_back(std::make_unique<VekItem>(CATUnicodeString(uid.c_str())));
      lookups.emplace_back(uid.c_str());
      keys.push_back(uid);
      stdLookups.push_back(uid);
    }
  }
  // The items are owned here, while the registries get raw pointers. The same items are registered
  // again in later iterations and rows, so they have to outlive every session and map.
  std::vector<std::unique_ptr<VekItem>> items;
  std::vector<CATUnicodeString> lookups;
  std::vector<std::string> keys;
  std::vector<std::string> stdLookups;
};

// A set is built on first request for its size and kept until the program ends, so the rows of one
// size share it and its cost stays outside their timed loops. The reference stays valid when the
// map grows, because the set itself is on the heap.
Items& itemsOf(int n) {
  static std::unordered_map<int, std::unique_ptr<Items>> all;
  std::unique_ptr<Items>& items = all[n];
  if (!items) items = std::make_unique<Items>(n);
  return *items;
}

// The two find rows pass 0 for both memory figures, as they measure time only.
void perItem(benchmark::State& state, int n, int64_t allocations, int64_t peakBytes) {
  state.counters["s_per_item"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_item"] = static_cast<double>(allocations) / n;
  state.counters["bytes_per_item"] = static_cast<double>(peakBytes) / n;
}

void BM_RegistryAdd_Vek(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Items& items = itemsOf(n);
  // Drops any session left by an earlier row, so that the first iteration also starts with an
  // empty registry.
  VekSession::removeInstance();
  int64_t allocations = 0, peak = 0;
  for (auto _ : state) {
    rq3bench::AllocationProbe probe;
    // The session is created anew inside the timed part, so its own setup counts towards the time
    // and the memory.
    VekSession* session = VekSession::getInstance();
    for (auto& item : items.items) session->addItem(item.get());
    benchmark::DoNotOptimize(session->getItemCount());
    allocations = probe.allocations();
    peak = probe.peakBytes();
    state.PauseTiming();
    VekSession::removeInstance();
    state.ResumeTiming();
  }
  perItem(state, n, allocations, peak);
}

void BM_RegistryAdd_std(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Items& items = itemsOf(n);
  int64_t allocations = 0, peak = 0;
  for (auto _ : state) {
    rq3bench::AllocationProbe probe;
    auto* map = new std::unordered_map<std::string, VekItem*>();
    // No reserve is made beforehand, so the map's growth and rehashing are part of the measured
    // cost, as are the key copies.
    for (int i = 0; i < n; ++i)
      map->emplace(items.keys[static_cast<size_t>(i)], items.items[static_cast<size_t>(i)].get());
    benchmark::DoNotOptimize(map->size());
    allocations = probe.allocations();
    peak = probe.peakBytes();
    state.PauseTiming();
    delete map;
    state.ResumeTiming();
  }
  perItem(state, n, allocations, peak);
}

void BM_RegistryFind_Vek(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Items& items = itemsOf(n);
  // Starts from a fresh session and fills it before the loop, leaving only the lookups timed.
  VekSession::removeInstance();
  VekSession* session = VekSession::getInstance();
  for (auto& item : items.items) session->addItem(item.get());
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const CATUnicodeString& uid : items.lookups)
      if (session->getItem(uid)) ++found;
    benchmark::DoNotOptimize(found);
  }
  // found restarts at 0 in each pass, so it holds the last pass's hits, and with distinct UIDs a
  // complete pass gives exactly n.
  if (found != n) state.SkipWithError("an item was not found by its UID");
  VekSession::removeInstance();
  perItem(state, n, 0, 0);
}

void BM_RegistryFind_std(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Items& items = itemsOf(n);
  std::unordered_map<std::string, VekItem*> map;
  for (int i = 0; i < n; ++i)
    map.emplace(items.keys[static_cast<size_t>(i)], items.items[static_cast<size_t>(i)].get());
  int found = 0;
  for (auto _ : state) {
    found = 0;
    // Searches with the separate copies, not with the strings the map was filled from, to match
    // the registry's row.
    for (const std::string& uid : items.stdLookups)
      if (map.find(uid) != map.end()) ++found;
    benchmark::DoNotOptimize(found);
  }
  if (found != n) state.SkipWithError("an item was not found by its UID");
  perItem(state, n, 0, 0);
}

}  // namespace

// All four rows use the same three sizes, so their figures can be compared size by size.
BENCHMARK(BM_RegistryAdd_Vek)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryAdd_std)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryFind_Vek)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegistryFind_std)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
