// The code both maps share, over their typed pair tables.
#pragma once

#include <cstdint>
#include <cstdio>

#include "CATUnicodeString.h"
#include "MemoryTypeDebugLogFile.h"
#include "TYPErrorLog.h"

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

// The operations on the pair table that both maps give as their own: a null
// table (or a null pair where one is needed) is reported under the map's class
// constant with the operation's name, and answers null or 0.
template <class Pair, class Table, class Test>
Pair* findPair(Table* table, const CATUnicodeString& classConstant, uint32_t hash, Test passes) {
  if (!table) {
    TYPWriteError(classConstant, "findPair", "Error - Map is null");
    return nullptr;
  }
  return findInBucket<Table, Pair>(*table, hash, passes);
}

template <class Pair, class Table>
Pair* findPair(Table* table, const CATUnicodeString& classConstant, uint32_t hashKey) {
  if (!table) {
    TYPWriteError(classConstant, "findPair", "Error - Map is null");
    return nullptr;
  }
  return table->KeyLocate(hashKey);
}

template <class Pair, class Table>
int insertPair(Table* table, const CATUnicodeString& classConstant, Pair* pair) {
  if (!table) {
    TYPWriteError(classConstant, "insertPair", "Error - Map is null");
    return 0;
  }
  if (!pair) {
    TYPWriteError(classConstant, "insertPair", "Error - Item is null");
    return 0;
  }
  return table->Insert(pair);
}

template <class Pair, class Table>
Pair* beginPair(Table* table, const CATUnicodeString& classConstant) {
  if (!table) {
    TYPWriteError(classConstant, "beginPair", "Error - Map is null");
    return nullptr;
  }
  return table->Next(static_cast<Pair*>(nullptr));
}

template <class Pair, class Table>
Pair* nextPair(Table* table, const CATUnicodeString& classConstant, Pair* pair) {
  if (!table) {
    TYPWriteError(classConstant, "nextPair", "Error - Map is null");
    return nullptr;
  }
  if (!pair) return nullptr;
  return table->Next(pair);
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
