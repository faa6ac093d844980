#include "CATHashTable.h"

#include <cstdint>

CATHashTable::CATHashTable(int buckets, PFHash hash, PFCompare compare)
    : _bucketCount(static_cast<size_t>(buckets > 0 ? buckets : 1)) {
  if (hash) _hash = hash;
  if (compare) _compare = compare;
}

CATHashTable::CATHashTable(int buckets, std::function<unsigned int(void*)> hash,
                           std::function<int(void*, void*)> compare)
    : _bucketCount(static_cast<size_t>(buckets > 0 ? buckets : 1)),
      _hash(std::move(hash)),
      _compare(std::move(compare)) {}

unsigned int CATHashTable::hashOf(void* e) const {
  return _hash ? _hash(e) : static_cast<unsigned int>(reinterpret_cast<uintptr_t>(e) >> 3);
}

int CATHashTable::slotOf(void* element, unsigned int hash) const {
  for (int s = headOf(bucketIndex(hash)); s >= 0; s = _slots[static_cast<size_t>(s)].next)
    if (_slots[static_cast<size_t>(s)].element == element) return s;
  return -1;
}

int CATHashTable::newSlot(unsigned int hash, void* element) {
  int s = _free;
  if (s >= 0) {
    _free = _slots[static_cast<size_t>(s)].next;
    _slots[static_cast<size_t>(s)] = Slot{hash, -1, element};
    return s;
  }
  // Half again as much room, not twice: a table of many elements wastes less.
  if (_slots.size() == _slots.capacity()) _slots.reserve(_slots.size() + _slots.size() / 2 + 4);
  _slots.push_back(Slot{hash, -1, element});
  return static_cast<int>(_slots.size() - 1);
}

int CATHashTable::Insert(void* element) {
  if (!element) return 0;
  unsigned int h = hashOf(element);
  if (_heads.empty()) _heads.assign(_bucketCount, -1);
  size_t b = bucketIndex(h);
  int last = -1;
  for (int s = _heads[b]; s >= 0; s = _slots[static_cast<size_t>(s)].next) {
    const Slot& slot = _slots[static_cast<size_t>(s)];
    if (slot.element == element) return 0;
    if (slot.hash == h && _compare && _compare(slot.element, element) == 0) return 0;
    last = s;
  }
  int s = newSlot(h, element);
  if (last >= 0)
    _slots[static_cast<size_t>(last)].next = s;
  else
    _heads[b] = s;
  ++_size;
  if (static_cast<size_t>(_size) > kMaxLoad * _bucketCount) grow();
  return 1;
}

// Doubles the buckets. An element of old bucket b goes to b or b + old count,
// and elements are moved in table order, so each bucket keeps its elements in
// insertion order.
void CATHashTable::grow() {
  size_t count = _bucketCount * 2;
  std::vector<int> heads(count, -1), tails(count, -1);
  for (size_t b = 0; b < _bucketCount; ++b) {
    for (int s = _heads[b]; s >= 0;) {
      Slot& slot = _slots[static_cast<size_t>(s)];
      int following = slot.next;
      size_t nb = slot.hash % count;
      slot.next = -1;
      if (tails[nb] >= 0)
        _slots[static_cast<size_t>(tails[nb])].next = s;
      else
        heads[nb] = s;
      tails[nb] = s;
      s = following;
    }
  }
  _heads.swap(heads);
  _bucketCount = count;
}

void* CATHashTable::Locate(void* element) const {
  if (!element) return nullptr;
  unsigned int h = hashOf(element);
  for (int s = headOf(bucketIndex(h)); s >= 0; s = _slots[static_cast<size_t>(s)].next) {
    const Slot& slot = _slots[static_cast<size_t>(s)];
    if (slot.element == element) return slot.element;
    if (slot.hash == h && _compare && _compare(slot.element, element) == 0) return slot.element;
  }
  return nullptr;
}

// The element that Locate finds, unlinked from its bucket.
void* CATHashTable::Remove(void* element) {
  if (!element || _heads.empty()) return nullptr;
  unsigned int h = hashOf(element);
  size_t b = bucketIndex(h);
  for (int prev = -1, s = _heads[b]; s >= 0; prev = s, s = _slots[static_cast<size_t>(s)].next) {
    Slot& slot = _slots[static_cast<size_t>(s)];
    if (slot.element != element && !(slot.hash == h && _compare && _compare(slot.element, element) == 0))
      continue;
    void* found = slot.element;
    if (prev >= 0)
      _slots[static_cast<size_t>(prev)].next = slot.next;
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
  _heads.clear();
  _heads.shrink_to_fit();
  _slots.clear();
  _slots.shrink_to_fit();
  _free = -1;
  _size = 0;
}

void* CATHashTable::KeyLocate(unsigned int hash, int* bucket) const {
  size_t bi = bucketIndex(hash);
  for (int s = headOf(bi); s >= 0; s = _slots[static_cast<size_t>(s)].next) {
    if (_slots[static_cast<size_t>(s)].hash == hash) {
      if (bucket) *bucket = static_cast<int>(bi) + 1;
      return _slots[static_cast<size_t>(s)].element;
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
    int following = _slots[static_cast<size_t>(s)].next;
    if (following >= 0) return _slots[static_cast<size_t>(following)].element;
    bi = bucketIndex(h) + 1;
  }
  if (_heads.empty()) return nullptr;
  for (; bi < _bucketCount; ++bi)
    if (_heads[bi] >= 0) return _slots[static_cast<size_t>(_heads[bi])].element;
  return nullptr;
}

void* CATHashTable::Next(int* bucket, int* position) const {
  if (!bucket || !position) return nullptr;
  size_t bi = *bucket < 1 ? 0 : static_cast<size_t>(*bucket - 1);
  size_t pos = *position < 0 ? 0 : static_cast<size_t>(*position);
  if (!_heads.empty()) {
    for (; bi < _bucketCount; ++bi, pos = 0) {
      int s = _heads[bi];
      for (size_t k = 0; s >= 0 && k < pos; ++k) s = _slots[static_cast<size_t>(s)].next;
      if (s >= 0) {
        *bucket = static_cast<int>(bi) + 1;
        *position = static_cast<int>(pos) + 1;
        return _slots[static_cast<size_t>(s)].element;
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
  if (_heads.empty()) return static_cast<int>(_bucketCount);
  int n = 0;
  for (int head : _heads)
    if (head < 0) ++n;
  return n;
}
