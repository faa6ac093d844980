/*
 * Keeps a set of element pointers in hash chains whose links are slot indexes rather than
 * addresses, so the storage can be copied or moved byte for byte. One block holds the bucket heads
 * followed by the slots; when the slots outgrow a page they move to separate pages and the block
 * keeps only the heads. Storage is allocated by the first Insert, which adds at the tail of a
 * chain, so walks see a bucket's elements in insertion order. Removed slots go to a free list that
 * newSlot draws on first. The elements themselves are never deleted here.
 */
#include "CATHashTable.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// The heads take whole eight-byte words, so that the slots after them are aligned.
size_t headBytes(uint32_t buckets) { return (static_cast<size_t>(buckets) * sizeof(int) + 7) & ~size_t(7); }

const uint32_t kFirstSlots = 2;
// The most buckets an emptied table keeps its block for.
const uint32_t kKeptBuckets = 4096;

}  // namespace

// Each function is stored under one common pointer type, with a small lambda that casts it back to
// its real type before the call, since calling through another type is undefined. A count below 1
// becomes 1, so the remainder in reshape never divides by zero.
CATHashTable::CATHashTable(int buckets, PFHash hash, PFCompare compare)
    : _bucketCount(static_cast<uint32_t>(buckets > 0 ? buckets : 1)),
      _hash(reinterpret_cast<AnyFunction>(hash)),
      _callHash(hash ? +[](AnyFunction f, void* e) { return reinterpret_cast<PFHash>(f)(e); } : nullptr),
      _compare(reinterpret_cast<AnyFunction>(compare)),
      _callCompare(compare
                       ? +[](AnyFunction f, void* a, void* b) { return reinterpret_cast<PFCompare>(f)(a, b); }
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
  // With pages, _slotCapacity counts the slots in the pages, so the block copied here holds heads
  // only.
  size_t blockSlots = other._pages ? 0 : _slotCapacity;
  size_t bytes = headBytes(_bucketCount) + blockSlots * sizeof(Slot);
  _block = ::operator new(bytes);
  // Chains and free list need no fixing up in the copy, because their links are indexes.
  std::memcpy(_block, other._block, bytes);
  _heads = static_cast<int*>(_block);
  if (!other._pages) {
    // The slots start after the rounded heads: 3 buckets take 12 bytes, rounded up to 16.
    _slots = reinterpret_cast<Slot*>(static_cast<char*>(_block) + headBytes(_bucketCount));
    return;
  }
  _pages = static_cast<Slot**>(::operator new(other._pageRoom * sizeof(Slot*)));
  _pageRoom = other._pageRoom;
  for (; _pageCount < other._pageCount; ++_pageCount) {
    _pages[_pageCount] = static_cast<Slot*>(::operator new(kPageSlots * sizeof(Slot)));
    std::memcpy(_pages[_pageCount], other._pages[_pageCount], kPageSlots * sizeof(Slot));
  }
}

// The copy is made first, so a failed allocation leaves this table as it was. Swapping hands the
// old storage to the temporary, whose destructor frees it; _pageCount must go along with _pages
// for that. The plain values need no swap.
CATHashTable& CATHashTable::operator=(const CATHashTable& other) {
  if (this == &other) return *this;
  CATHashTable copy(other);
  std::swap(_block, copy._block);
  std::swap(_heads, copy._heads);
  std::swap(_slots, copy._slots);
  std::swap(_pages, copy._pages);
  std::swap(_pageCount, copy._pageCount);
  std::swap(_pageRoom, copy._pageRoom);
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

CATHashTable::~CATHashTable() {
  freePages();
  ::operator delete(_block);
}

void CATHashTable::freePages() {
  for (uint32_t p = 0; p < _pageCount; ++p) ::operator delete(_pages[p]);
  ::operator delete(_pages);
  _pages = nullptr;
  _pageCount = 0;
  _pageRoom = 0;
}

// Without a hash function the address serves, less its low three bits, which are zero for
// eight-byte aligned objects: 0x1000 and 0x1008 give 512 and 513.
unsigned int CATHashTable::hashOf(void* e) const {
  return _hash ? _callHash(_hash, e) : static_cast<unsigned int>(reinterpret_cast<uintptr_t>(e) >> 3);
}

// Builds a new block for the given bucket count and moves the table over to it. blockSlots must be
// at least _slotCount, or 0 when the slots are in pages. The allocation comes before any change to
// the table.
void CATHashTable::reshape(uint32_t buckets, uint32_t blockSlots) {
  size_t heads = headBytes(buckets);
  void* block = ::operator new(heads + static_cast<size_t>(blockSlots) * sizeof(Slot));
  int* newHeads = static_cast<int*>(block);
  Slot* newSlots = blockSlots ? reinterpret_cast<Slot*>(static_cast<char*>(block) + heads) : nullptr;
  // Slots on the free list lie below _slotCount too, so their links come along.
  if (newSlots && _slotCount) std::memcpy(newSlots, _slots, static_cast<size_t>(_slotCount) * sizeof(Slot));
  // The slots as they will be read: in the new block, or in the pages, which stay.
  auto at = [&](int s) -> Slot& { return newSlots ? newSlots[s] : slot(s); };
  if (_heads && buckets == _bucketCount) {
    std::memcpy(newHeads, _heads, static_cast<size_t>(buckets) * sizeof(int));
  } else {
    for (uint32_t b = 0; b < buckets; ++b) newHeads[b] = -1;
    if (_heads) {
      // The old chains in table order, each element appended to its new bucket:
      // an element of old bucket b goes to b or b + old count, and every bucket
      // keeps its elements in insertion order.
      std::vector<int> tails(buckets, -1);
      // Going from 5 to 10 buckets, old chain 3 with hashes 3, 8, 13 splits into 3, 13 in bucket 3
      // and 8 in bucket 8. The remainder must agree with bucketIndex, or lookups would search the
      // wrong chain.
      for (uint32_t b = 0; b < _bucketCount; ++b) {
        for (int s = _heads[b]; s >= 0;) {
          // Read before the link is cut, as the rest of the old chain hangs on it.
          int following = at(s).next;
          size_t nb = at(s).hash % buckets;
          at(s).next = -1;
          if (tails[nb] >= 0)
            at(tails[nb]).next = s;
          else
            newHeads[nb] = s;
          tails[nb] = s;
          s = following;
        }
      }
    }
  }
  ::operator delete(_block);
  _block = block;
  _heads = newHeads;
  if (!_pages) {
    _slots = newSlots;
    _slotCapacity = blockSlots;
  }
  _bucketCount = buckets;
}

void CATHashTable::grow() { reshape(_bucketCount * 2, _pages ? 0 : _slotCapacity); }

// Called when every slot has been handed out and none is free. Starting from two slots the block
// grows to 7, 14 and 25, and so on until the next size would pass kPageSlots.
void CATHashTable::addRoom() {
  // A small table grows its block by half again; past a page, the slots go to pages.
  uint32_t wanted = _slotCapacity + _slotCapacity / 2 + 4;
  if (!_pages && wanted <= kPageSlots) {
    reshape(_bucketCount, wanted);
    return;
  }
  if (!_pages) {
    Slot* first = static_cast<Slot*>(::operator new(kPageSlots * sizeof(Slot)));
    if (_slotCount) std::memcpy(first, _slots, static_cast<size_t>(_slotCount) * sizeof(Slot));
    _pageRoom = 8;
    _pages = static_cast<Slot**>(::operator new(_pageRoom * sizeof(Slot*)));
    _pages[0] = first;
    _pageCount = 1;
    _slotCapacity = kPageSlots;
    // The slots are copied and _pages is set before this call, because reshape frees the old block
    // and reads the slots through the pages.
    reshape(_bucketCount, 0);  // the block keeps the heads only
    _slots = nullptr;
    return;
  }
  // Only the array of page pointers is reallocated; the pages stay where they are.
  if (_pageCount == _pageRoom) {
    Slot** pages = static_cast<Slot**>(::operator new(_pageRoom * 2 * sizeof(Slot*)));
    std::memcpy(pages, _pages, _pageCount * sizeof(Slot*));
    ::operator delete(_pages);
    _pages = pages;
    _pageRoom *= 2;
  }
  _pages[_pageCount++] = static_cast<Slot*>(::operator new(kPageSlots * sizeof(Slot)));
  _slotCapacity += kPageSlots;
}

// Matches by address alone, so an equal but different element is not found.
int CATHashTable::slotOf(void* element, unsigned int hash) const {
  for (int s = headOf(bucketIndex(hash)); s >= 0; s = slot(s).next)
    if (slot(s).element == element) return s;
  return -1;
}

// May move the slots through addRoom, so a reference to a slot must not be held across the call;
// Insert keeps the index of the tail instead.
int CATHashTable::newSlot(unsigned int hash, void* element) {
  int s = _free;
  if (s >= 0) {
    _free = slot(s).next;
  } else {
    if (_slotCount == _slotCapacity) addRoom();
    s = static_cast<int>(_slotCount++);
  }
  slot(s) = Slot{hash, -1, element};
  return s;
}

// Returns 1 when the element was added, 0 when it is null or already there, itself or an equal
// one. The walk that looks for duplicates also finds the tail to append to.
int CATHashTable::Insert(void* element) {
  if (!element) return 0;
  unsigned int h = hashOf(element);
  if (!_heads) reshape(_bucketCount, kFirstSlots);
  size_t b = bucketIndex(h);
  int last = -1;
  for (int s = _heads[b]; s >= 0; s = slot(s).next) {
    const Slot& entry = slot(s);
    if (entry.element == element) return 0;
    // Comparison is asked only when the full hashes match, so elements that compare equal must
    // also hash equal.
    if (entry.hash == h && equal(entry.element, element)) return 0;
    last = s;
  }
  int s = newSlot(h, element);
  if (last >= 0)
    slot(last).next = s;
  else
    _heads[b] = s;
  ++_size;
  if (static_cast<size_t>(_size) > kMaxLoad * _bucketCount) grow();
  return 1;
}

// For an equal element the stored pointer is returned, which may differ from the argument.
void* CATHashTable::Locate(void* element) const {
  if (!element || !_heads) return nullptr;
  unsigned int h = hashOf(element);
  for (int s = _heads[bucketIndex(h)]; s >= 0; s = slot(s).next) {
    const Slot& entry = slot(s);
    if (entry.element == element) return element;
    if (entry.hash == h && equal(entry.element, element)) return entry.element;
  }
  return nullptr;
}

// The element that Locate finds, unlinked from its bucket.
void* CATHashTable::Remove(void* element) {
  if (!element || !_heads) return nullptr;
  unsigned int h = hashOf(element);
  size_t b = bucketIndex(h);
  for (int prev = -1, s = _heads[b]; s >= 0; prev = s, s = slot(s).next) {
    Slot& entry = slot(s);
    if (entry.element != element && !(entry.hash == h && equal(entry.element, element))) continue;
    void* found = entry.element;
    if (prev >= 0)
      slot(prev).next = entry.next;
    else
      _heads[b] = entry.next;
    entry.element = nullptr;
    // From here on the link belongs to the free list, so the chain had to be closed around the
    // slot first.
    entry.next = _free;
    _free = s;
    --_size;
    return found;
  }
  return nullptr;
}

void CATHashTable::RemoveAll() {
  _slotCount = 0;
  _free = -1;
  _size = 0;
  // A small table that is filled and emptied again and again keeps its block:
  // its buckets emptied, its slots free for the next elements.
  if (_heads && !_pages && _bucketCount <= kKeptBuckets) {
    // Bytes of 0xFF make each head -1, the mark of an empty chain.
    std::memset(_heads, 0xFF, static_cast<size_t>(_bucketCount) * sizeof(int));
    return;
  }
  freePages();
  ::operator delete(_block);
  _block = nullptr;
  _heads = nullptr;
  _slots = nullptr;
  // The bucket count stays, so the next Insert allocates as many heads as the table had grown to.
  _slotCapacity = 0;
}

// Returns the first element with this hash without comparing further. The bucket is reported
// counting from 1, with 0 for not found.
void* CATHashTable::KeyLocate(unsigned int hash, int* bucket) const {
  size_t bi = bucketIndex(hash);
  for (int s = headOf(bi); s >= 0; s = slot(s).next) {
    if (slot(s).hash == hash) {
      if (bucket) *bucket = static_cast<int>(bi) + 1;
      return slot(s).element;
    }
  }
  if (bucket) *bucket = 0;
  return nullptr;
}

// Walks the table in bucket order, starting from null. The element passed in must still be in the
// table, since its place is looked up again; take the next one before removing the current one.
void* CATHashTable::Next(void* after) const {
  size_t bi = 0;
  if (after) {
    unsigned int h = hashOf(after);
    int s = slotOf(after, h);
    if (s < 0) return nullptr;
    if (slot(s).next >= 0) return slot(slot(s).next).element;
    bi = bucketIndex(h) + 1;
  }
  if (!_heads) return nullptr;
  for (; bi < _bucketCount; ++bi)
    if (_heads[bi] >= 0) return slot(_heads[bi]).element;
  return nullptr;
}

// The bucket counts from 1 and the position is the number of elements already given from it. With
// two elements in bucket 3, the calls leave (3,1), then (3,2), and the next one runs off the chain
// and goes on at bucket 4. Start with 0 and 0; at the end the pair stays past the last bucket, so
// further calls return null too.
void* CATHashTable::Next(int* bucket, int* position) const {
  if (!bucket || !position) return nullptr;
  size_t bi = *bucket < 1 ? 0 : static_cast<size_t>(*bucket - 1);
  size_t pos = *position < 0 ? 0 : static_cast<size_t>(*position);
  if (_heads) {
    for (; bi < _bucketCount; ++bi, pos = 0) {
      int s = _heads[bi];
      for (size_t k = 0; s >= 0 && k < pos; ++k) s = slot(s).next;
      if (s >= 0) {
        *bucket = static_cast<int>(bi) + 1;
        *position = static_cast<int>(pos) + 1;
        return slot(s).element;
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
