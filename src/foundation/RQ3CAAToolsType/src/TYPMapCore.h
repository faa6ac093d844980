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

// The hash that a caller already has for the pair it inserts: the table asks
// the map's hash function for the new pair's hash once an insert (never for
// the stored ones), and the function answers this one (see insertHashed).
template <class Pair>
struct GivenHash {
  const Pair* pair;
  uint32_t hash;
};

template <class Pair>
GivenHash<Pair>& givenHash() {
  static thread_local GivenHash<Pair> given = {nullptr, 0};
  return given;
}

// For the map's hash function: true, with the hash, when the pair's was given.
template <class Pair>
bool givenHashOf(const Pair* pair, uint32_t& hash) {
  const GivenHash<Pair>& given = givenHash<Pair>();
  if (given.pair != pair) return false;
  hash = given.hash;
  return true;
}

// insertPair of a pair whose key's hash the caller has computed.
template <class Pair, class Table>
int insertHashed(Table* table, const CATUnicodeString& classConstant, Pair* pair, uint32_t hash) {
  GivenHash<Pair>& given = givenHash<Pair>();
  given.pair = pair;
  given.hash = hash;
  const int rc = insertPair(table, classConstant, pair);
  given.pair = nullptr;
  return rc;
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

// How a map lets a pair go, unless it says otherwise.
struct DeletePair {
  template <class Pair>
  void operator()(Pair* pair) const {
    delete pair;
  }
};

// Takes the pair out of the table and lets it go; the map's cursor is not
// left on a deleted pair.
template <class Pair, class Table, class Drop = DeletePair>
void erasePair(Table& table, Pair*& cursor, Pair* pair, Drop drop = Drop()) {
  table.Remove(pair);
  if (cursor == pair) cursor = nullptr;
  drop(pair);
}

// erase of the pair found for a key: an absent one is reported.
template <class Pair, class Table, class Drop = DeletePair>
void eraseFound(Table* table, const CATUnicodeString& classConstant, Pair*& cursor, Pair* pair,
                Drop drop = Drop()) {
  if (!pair) {
    TYPWriteError(classConstant, "erase", "Error - Item_not_found");
    return;
  }
  erasePair(*table, cursor, pair, drop);
}

// 1 when no pair follows the pair in table order (and for a null pair, reported), 0 otherwise.
template <class Pair, class Table>
int isLastPair(Table* table, const CATUnicodeString& classConstant, Pair* pair) {
  if (!pair) {
    TYPWriteError(classConstant, "isLastItemPair", "Error - Bad argument for next");
    return 1;
  }
  return nextPair(table, classConstant, pair) ? 0 : 1;
}

// isLastItem of the pair found for a key: an absent one is reported and answers 1.
template <class Pair, class Table>
int isLastFound(Table* table, const CATUnicodeString& classConstant, Pair* pair) {
  if (!pair) {
    TYPWriteError(classConstant, "isLastItem", "Error - Item_not_found");
    return 1;
  }
  return isLastPair(table, classConstant, pair);
}

// The map's cursor walk: on the first pair, then on the following ones; the
// object at the cursor, null at the end (and after it).
template <class Pair, class Table>
void* beginObject(Table* table, const CATUnicodeString& classConstant, Pair*& cursor) {
  cursor = beginPair<Pair>(table, classConstant);
  return cursor ? cursor->get_object() : nullptr;
}

template <class Pair, class Table>
void* nextObject(Table* table, const CATUnicodeString& classConstant, Pair*& cursor) {
  if (!cursor) return nullptr;
  cursor = nextPair(table, classConstant, cursor);
  return cursor ? cursor->get_object() : nullptr;
}

// Copies of the source's pairs in its table order, each given to insert (a
// copy it refuses is deleted): the objects themselves are shared.
template <class Pair, class Table, class Insert>
void copyPairs(Table& source, Insert insert) {
  int bucket = 1, position = 0;
  while (Pair* pair = source.Next(&bucket, &position)) {
    auto* copy = new Pair(pair->get_key(), pair->objectClassName(), pair->get_object());
    if (!insert(copy)) delete copy;
  }
}

// Lets every pair go in table order, then empties the table.
template <class Table, class Drop = DeletePair>
void deleteAll(Table& table, Drop drop = Drop()) {
  int bucket = 1, position = 0;
  while (auto* pair = table.Next(&bucket, &position)) drop(pair);
  table.RemoveAll();
}

// clear: every pair let go, the cursor cleared; a null table is reported.
template <class Pair, class Table, class Drop = DeletePair>
void clear(Table* table, const CATUnicodeString& classConstant, Pair*& cursor, Drop drop = Drop()) {
  if (!table) {
    TYPWriteError(classConstant, "clear", "Error - Map is null");
    return;
  }
  deleteAll(*table, drop);
  cursor = nullptr;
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

// A map's debug information: its identity, name, hash and size, then its
// pairs (pairFormat, with the name, the pair's number and its address).
template <class Table>
void printMap(const char* name, const CATUnicodeString& identifier, const void* map,
              const CATUnicodeString& key, uint32_t hashKey, int size, Table* table, const char* pairFormat) {
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  log->writeMsg("%s : identifier -> %s / address -> %p", name, identifier.CastToCharPtr(), map);
  log->writeMsg("%s : _key -> %s", name, key.CastToCharPtr());
  log->writeMsg("%s : _hash_key -> %u", name, static_cast<unsigned int>(hashKey));
  log->writeMsg("%s : _p_hash_map Size() -> %d", name, size);
  if (table) printPairs(log, name, pairFormat, table);
}

}  // namespace TYPMapCore
