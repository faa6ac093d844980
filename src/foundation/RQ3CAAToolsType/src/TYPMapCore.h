// The code both maps share, over their typed pair tables.
#pragma once

#include <cstdint>
#include <cstdio>

#include "MemoryTypeDebugLogFile.h"

namespace TYPMapCore {

// The pair that passes the test, looked for from the first pair of the hash
// through the rest of that pair's bucket; null when none.
template <class Table, class Pair, class Test>
Pair* findInBucket(Table& table, uint32_t hash, Test passes) {
  int bucket = 0;
  Pair* pair = table.KeyLocate(hash, &bucket);
  while (pair) {
    if (passes(pair)) return pair;
    pair = table.Next(pair);
    if (pair && table.BucketOf(pair) != bucket) return nullptr;
  }
  return nullptr;
}

// Deletes every pair in table order, then empties the table.
template <class Table>
void deleteAll(Table& table) {
  int bucket = 1, position = 0;
  while (auto* pair = table.Next(&bucket, &position)) delete pair;
  table.RemoveAll();
}

template <class Table>
void displayInfos(const char* title, const char* nullText, const Table* table) {
  std::printf("%s", title);
  if (!table) {
    std::printf("%s", nullText);
    return;
  }
  int buckets = table->NumberOfBuckets();
  int left = table->NumberOfEmptyBuckets();
  std::printf("bucket max->%d\n", buckets);
  std::printf("bucket left->%d\n", left);
  std::printf("Collision->%d\n", left - buckets + table->Size());
}

template <class Table>
void printPairs(MemoryTypeDebugLogFile* log, const char* name, const char* pairFormat, Table* table) {
  int bucket = 1, position = 0, index = 0;
  while (auto* pair = table->Next(&bucket, &position))
    log->writeMsg(pairFormat, name, ++index, static_cast<void*>(pair));
}

}  // namespace TYPMapCore
