#include "CATHashTable.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// The heads take whole eight-byte words, so that the slots after them are aligned.
size_t headBytes(uint32_t buckets) { return (static_cast<size_t>(buckets) * sizeof(int) + 7) & ~size_t(7); }

const uint32_t kFirstSlots = 2;

}  // namespace

CATHashTable::CATHashTable(int buckets, PFHash hash, PFCompare compare)
    : _bucketCount(static_cast<uint32_t>(buckets > 0 ? buckets : 1)),
      _hash(reinterpret_cast<AnyFunction>(hash)),
      _callHash(hash ? +[](AnyFunction f, void* e) { return reinterpret_cast<PFHash>(f)(e); } : nullptr),
      _compare(reinterpret_cast<AnyFunction>(compare)),
      _callCompare(compare ? +[](AnyFunction f, void* a, void* b) { return reinterpret_cast<PFCompare>(f)(a, b); }
                           : nullptr) {}

CATHashTable::CATHashTable(int buckets, AnyFunction hash, HashCaller callHash, AnyFunction compare,
                           CompareCaller callCompare)
    : _bucketCount(static_cast<uint32_t>(buckets > 0 ? buckets : 1)),
      _hash(hash),
      _callHash(hash ? callHash : nullptr),
      _compare(compare),
      _callCompare(compare ? callCompare : nullptr) {}

CATHashTable::CATHashTable(const CATHashTable& other)
    : _bucketCount(other._bucketCount),
      _slotCount(other._slotCount),
      _slotCapacity(other._slotCapacity),
      _free(other._free),
      _size(other._size),
      _hash(other._hash),
      _callHash(other._callHash),
      _compare(other._compare),
      _callCompare(other._callCompare) {
  if (!other._block) return;
  size_t bytes = headBytes(_bucketCount) + static_cast<size_t>(_slotCapacity) * sizeof(Slot);
  _block = ::operator new(bytes);
  std::memcpy(_block, other._block, bytes);
  _heads = static_cast<int*>(_block);
  _slots = reinterpret_cast<Slot*>(static_cast<char*>(_block) + headBytes(_bucketCount));
}

CATHashTable& CATHashTable::operator=(const CATHashTable& other) {
  if (this == &other) return *this;
  CATHashTable copy(other);
  std::swap(_block, copy._block);
  std::swap(_heads, copy._heads);
  std::swap(_slots, copy._slots);
  _bucketCount = copy._bucketCount;
  _slotCount = copy._slotCount;
  _slotCapacity = copy._slotCapacity;
  _free = copy._free;
  _size = copy._size;
  _hash = copy._hash;
  _callHash = copy._callHash;
  _compare = copy._compare;
  _callCompare = copy._callCompare;
  return *this;
}

CATHashTable::~CATHashTable() { ::operator delete(_block); }

unsigned int CATHashTable::hashOf(void* e) const {
  return _hash ? _callHash(_hash, e) : static_cast<unsigned int>(reinterpret_cast<uintptr_t>(e) >> 3);
}

void CATHashTable::reshape(uint32_t buckets, uint32_t slotCapacity) {
  size_t heads = headBytes(buckets);
  void* block = ::operator new(heads + static_cast<size_t>(slotCapacity) * sizeof(Slot));
  int* newHeads = static_cast<int*>(block);
  Slot* newSlots = reinterpret_cast<Slot*>(static_cast<char*>(block) + heads);
  if (_slotCount) std::memcpy(newSlots, _slots, static_cast<size_t>(_slotCount) * sizeof(Slot));
  if (_heads && buckets == _bucketCount) {
    std::memcpy(newHeads, _heads, static_cast<size_t>(buckets) * sizeof(int));
  } else {
    for (uint32_t b = 0; b < buckets; ++b) newHeads[b] = -1;
    if (_heads) {
      // The old chains in table order, each element appended to its new bucket:
      // an element of old bucket b goes to b or b + old count, and every bucket
      // keeps its elements in insertion order.
      std::vector<int> tails(buckets, -1);
      for (uint32_t b = 0; b < _bucketCount; ++b) {
        for (int s = _heads[b]; s >= 0; s = _slots[s].next) {
          size_t nb = newSlots[s].hash % buckets;
          newSlots[s].next = -1;
          if (tails[nb] >= 0)
            newSlots[tails[nb]].next = s;
          else
            newHeads[nb] = s;
          tails[nb] = s;
        }
      }
    }
  }
  ::operator delete(_block);
  _block = block;
  _heads = newHeads;
  _slots = newSlots;
  _bucketCount = buckets;
  _slotCapacity = slotCapacity;
}

void CATHashTable::grow() { reshape(_bucketCount * 2, _slotCapacity); }

int CATHashTable::slotOf(void* element, unsigned int hash) const {
  for (int s = headOf(bucketIndex(hash)); s >= 0; s = _slots[s].next)
    if (_slots[s].element == element) return s;
  return -1;
}

int CATHashTable::newSlot(unsigned int hash, void* element) {
  int s = _free;
  if (s >= 0) {
    _free = _slots[s].next;
  } else {
    // Half again as much room, not twice: a table of many elements wastes less.
    if (_slotCount == _slotCapacity) reshape(_bucketCount, _slotCapacity + _slotCapacity / 2 + 4);
    s = static_cast<int>(_slotCount++);
  }
  _slots[s] = Slot{hash, -1, element};
  return s;
}

int CATHashTable::Insert(void* element) {
  if (!element) return 0;
  unsigned int h = hashOf(element);
  if (!_heads) reshape(_bucketCount, kFirstSlots);
  size_t b = bucketIndex(h);
  int last = -1;
  for (int s = _heads[b]; s >= 0; s = _slots[s].next) {
    if (_slots[s].element == element) return 0;
    if (_slots[s].hash == h && equal(_slots[s].element, element)) return 0;
    last = s;
  }
  int s = newSlot(h, element);
  if (last >= 0)
    _slots[last].next = s;
  else
    _heads[b] = s;
  ++_size;
  if (static_cast<size_t>(_size) > kMaxLoad * _bucketCount) grow();
  return 1;
}

void* CATHashTable::Locate(void* element) const {
  if (!element || !_heads) return nullptr;
  unsigned int h = hashOf(element);
  for (int s = _heads[bucketIndex(h)]; s >= 0; s = _slots[s].next) {
    if (_slots[s].element == element) return element;
    if (_slots[s].hash == h && equal(_slots[s].element, element)) return _slots[s].element;
  }
  return nullptr;
}

// The element that Locate finds, unlinked from its bucket.
void* CATHashTable::Remove(void* element) {
  if (!element || !_heads) return nullptr;
  unsigned int h = hashOf(element);
  size_t b = bucketIndex(h);
  for (int prev = -1, s = _heads[b]; s >= 0; prev = s, s = _slots[s].next) {
    Slot& slot = _slots[s];
    if (slot.element != element && !(slot.hash == h && equal(slot.element, element))) continue;
    void* found = slot.element;
    if (prev >= 0)
      _slots[prev].next = slot.next;
    else
      _heads[b] = slot.next;
    slot.element = nullptr;
    slot.next = _free;
    _free = s;
    --_size;
    return found;
  }
  return nullptr;
}

void CATHashTable::RemoveAll() {
  ::operator delete(_block);
  _block = nullptr;
  _heads = nullptr;
  _slots = nullptr;
  _slotCount = 0;
  _slotCapacity = 0;
  _free = -1;
  _size = 0;
}

void* CATHashTable::KeyLocate(unsigned int hash, int* bucket) const {
  size_t bi = bucketIndex(hash);
  for (int s = headOf(bi); s >= 0; s = _slots[s].next) {
    if (_slots[s].hash == hash) {
      if (bucket) *bucket = static_cast<int>(bi) + 1;
      return _slots[s].element;
    }
  }
  if (bucket) *bucket = 0;
  return nullptr;
}

void* CATHashTable::Next(void* after) const {
  size_t bi = 0;
  if (after) {
    unsigned int h = hashOf(after);
    int s = slotOf(after, h);
    if (s < 0) return nullptr;
    if (_slots[s].next >= 0) return _slots[_slots[s].next].element;
    bi = bucketIndex(h) + 1;
  }
  if (!_heads) return nullptr;
  for (; bi < _bucketCount; ++bi)
    if (_heads[bi] >= 0) return _slots[_heads[bi]].element;
  return nullptr;
}

void* CATHashTable::Next(int* bucket, int* position) const {
  if (!bucket || !position) return nullptr;
  size_t bi = *bucket < 1 ? 0 : static_cast<size_t>(*bucket - 1);
  size_t pos = *position < 0 ? 0 : static_cast<size_t>(*position);
  if (_heads) {
    for (; bi < _bucketCount; ++bi, pos = 0) {
      int s = _heads[bi];
      for (size_t k = 0; s >= 0 && k < pos; ++k) s = _slots[s].next;
      if (s >= 0) {
        *bucket = static_cast<int>(bi) + 1;
        *position = static_cast<int>(pos) + 1;
        return _slots[s].element;
      }
    }
  }
  *bucket = static_cast<int>(_bucketCount) + 1;
  *position = 0;
  return nullptr;
}

int CATHashTable::BucketOf(void* element) const {
  if (!element) return 0;
  unsigned int h = hashOf(element);
  return slotOf(element, h) >= 0 ? static_cast<int>(bucketIndex(h)) + 1 : 0;
}

int CATHashTable::NumberOfEmptyBuckets() const {
  if (!_heads) return static_cast<int>(_bucketCount);
  int n = 0;
  for (uint32_t b = 0; b < _bucketCount; ++b)
    if (_heads[b] < 0) ++n;
  return n;
}
