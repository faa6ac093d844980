#include "CATHashTable.h"

#include <cstdint>

CATHashTable::CATHashTable(int buckets, PFHash hash, PFCompare compare)
    : _buckets(static_cast<size_t>(buckets > 0 ? buckets : 1)) {
  if (hash) _hash = hash;
  if (compare) _compare = compare;
}

CATHashTable::CATHashTable(int buckets, std::function<unsigned int(void*)> hash,
                           std::function<int(void*, void*)> compare)
    : _buckets(static_cast<size_t>(buckets > 0 ? buckets : 1)),
      _hash(std::move(hash)),
      _compare(std::move(compare)) {}

unsigned int CATHashTable::hashOf(void* e) const {
  return _hash ? _hash(e) : static_cast<unsigned int>(reinterpret_cast<uintptr_t>(e) >> 3);
}

int CATHashTable::Insert(void* element) {
  if (!element) return 0;
  unsigned int h = hashOf(element);
  auto& bucket = _buckets[bucketIndex(h)];
  for (void* e : bucket) {
    if (e == element) return 0;
    if (hashOf(e) == h && (_compare ? _compare(e, element) == 0 : false)) return 0;
  }
  bucket.push_back(element);
  ++_size;
  if (static_cast<size_t>(_size) > kMaxLoad * _buckets.size()) grow();
  return 1;
}

// Doubles the buckets. An element of old bucket b goes to b or b + old count,
// and elements are moved in table order, so each bucket keeps its elements in
// insertion order.
void CATHashTable::grow() {
  std::vector<std::vector<void*>> buckets(_buckets.size() * 2);
  for (const auto& bucket : _buckets)
    for (void* e : bucket) buckets[hashOf(e) % buckets.size()].push_back(e);
  _buckets.swap(buckets);
}

void* CATHashTable::Locate(void* element) const {
  if (!element) return nullptr;
  unsigned int h = hashOf(element);
  for (void* e : _buckets[bucketIndex(h)]) {
    if (e == element) return e;
    if (hashOf(e) == h && _compare && _compare(e, element) == 0) return e;
  }
  return nullptr;
}

void* CATHashTable::Remove(void* element) {
  void* found = Locate(element);
  if (!found) return nullptr;
  auto& bucket = _buckets[bucketIndex(hashOf(found))];
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if (*it == found) {
      bucket.erase(it);
      --_size;
      return found;
    }
  }
  return nullptr;
}

void CATHashTable::RemoveAll() {
  for (auto& b : _buckets) b.clear();
  _size = 0;
}

void* CATHashTable::KeyLocate(unsigned int hash, int* bucket) const {
  size_t bi = bucketIndex(hash);
  for (void* e : _buckets[bi]) {
    if (hashOf(e) == hash) {
      if (bucket) *bucket = static_cast<int>(bi) + 1;
      return e;
    }
  }
  if (bucket) *bucket = 0;
  return nullptr;
}

void* CATHashTable::Next(void* after) const {
  size_t bi = 0, pos = 0;
  if (after) {
    bool found = false;
    size_t b0 = bucketIndex(hashOf(after));
    for (size_t i = 0; i < _buckets[b0].size(); ++i) {
      if (_buckets[b0][i] == after) {
        bi = b0;
        pos = i + 1;
        found = true;
        break;
      }
    }
    if (!found) return nullptr;
  }
  for (; bi < _buckets.size(); ++bi, pos = 0)
    if (pos < _buckets[bi].size()) return _buckets[bi][pos];
  return nullptr;
}

void* CATHashTable::Next(int* bucket, int* position) const {
  if (!bucket || !position) return nullptr;
  size_t bi = *bucket < 1 ? 0 : static_cast<size_t>(*bucket - 1);
  size_t pos = *position < 0 ? 0 : static_cast<size_t>(*position);
  for (; bi < _buckets.size(); ++bi, pos = 0) {
    if (pos < _buckets[bi].size()) {
      *bucket = static_cast<int>(bi) + 1;
      *position = static_cast<int>(pos) + 1;
      return _buckets[bi][pos];
    }
  }
  *bucket = static_cast<int>(_buckets.size()) + 1;
  *position = 0;
  return nullptr;
}

int CATHashTable::BucketOf(void* element) const {
  if (!element) return 0;
  size_t bi = bucketIndex(hashOf(element));
  for (void* e : _buckets[bi])
    if (e == element) return static_cast<int>(bi) + 1;
  return 0;
}

int CATHashTable::NumberOfEmptyBuckets() const {
  int n = 0;
  for (const auto& b : _buckets)
    if (b.empty()) ++n;
  return n;
}
