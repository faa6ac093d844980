// The host's hash table of untyped pointers, with the caller's hash and compare
// functions. It never owns its elements.
//
// Decisions of this stand-in: an element goes to bucket hash % buckets; a bucket
// keeps its elements in insertion order; the table order is bucket after bucket.
// Insert refuses a null element and an element that has the same hash as a
// stored one and that the compare function calls equal (compare answers 0 for
// equal), so a table never holds two equal elements of one hash. The table
// doubles its buckets when it holds more than two elements per bucket, so that
// lookups stay short however many elements it holds.
//
// Each element's hash is kept with it: the hash function runs once per call
// that is given an element, never over the stored ones. The buckets and the
// elements share one block, which the table takes at its first element.
#pragma once

#include <cstddef>
#include <cstdint>

class CATHashTable {
 public:
  typedef unsigned int (*PFHash)(void*);
  typedef int (*PFCompare)(void*, void*);

  explicit CATHashTable(int buckets = 10, PFHash hash = nullptr, PFCompare compare = nullptr);
  CATHashTable(const CATHashTable& other);
  CATHashTable& operator=(const CATHashTable& other);
  virtual ~CATHashTable();

  // 1 when inserted, 0 when refused.
  int Insert(void* element);
  // The stored element of the same hash that compares equal, or null.
  void* Locate(void* element) const;
  // Removes that element and returns it, or null.
  void* Remove(void* element);
  void RemoveAll();
  int Size() const { return _size; }

  // The first element (table order) whose hash is the value, or null; its
  // bucket (1-based) when asked.
  void* KeyLocate(unsigned int hash, int* bucket = nullptr) const;
  // The element that follows the given one in table order; the first element
  // for null; null at the end or when the element is not stored.
  void* Next(void* after) const;
  // The element at (bucket, position) or the next one after it in table order;
  // buckets count from 1 and positions from 0. Moves the cursor past the
  // element returned; null at the end.
  void* Next(int* bucket, int* position) const;
  // The 1-based bucket of a stored element, 0 when absent.
  int BucketOf(void* element) const;

  int NumberOfBuckets() const { return static_cast<int>(_bucketCount); }
  int NumberOfEmptyBuckets() const;

 protected:
  // The typed form's functions, erased, with what calls them back as typed.
  typedef void (*AnyFunction)();
  typedef unsigned int (*HashCaller)(AnyFunction, void*);
  typedef int (*CompareCaller)(AnyFunction, void*, void*);
  CATHashTable(int buckets, AnyFunction hash, HashCaller callHash, AnyFunction compare,
               CompareCaller callCompare);

 private:
  // A stored element, chained to the next of its bucket (-1 ends a chain; free
  // slots are chained the same way).
  struct Slot {
    unsigned int hash;
    int next;
    void* element;
  };
  // One block: the head of each bucket, then, while the table is small, the
  // slots. A large table keeps its slots in pages of its own instead, so that
  // growing never copies them (nor holds them twice).
  void* _block = nullptr;
  int* _heads = nullptr;
  Slot* _slots = nullptr;
  Slot** _pages = nullptr;
  uint32_t _pageCount = 0;
  uint32_t _pageRoom = 0;
  uint32_t _bucketCount;
  uint32_t _slotCount = 0;  // slots in use or freed
  uint32_t _slotCapacity = 0;
  static const uint32_t kPageShift = 8;
  static const uint32_t kPageSlots = 1u << kPageShift;
  Slot& slot(int s) const { return _pages ? _pages[s >> kPageShift][s & (kPageSlots - 1)] : _slots[s]; }
  int _free = -1;
  int _size = 0;
  AnyFunction _hash = nullptr;
  HashCaller _callHash = nullptr;
  AnyFunction _compare = nullptr;
  CompareCaller _callCompare = nullptr;
  static const size_t kMaxLoad = 2;

  unsigned int hashOf(void* e) const;
  bool equal(void* stored, void* e) const { return _compare && _callCompare(_compare, stored, e) == 0; }
  size_t bucketIndex(unsigned int h) const { return h % _bucketCount; }
  int headOf(size_t bucket) const { return _heads ? _heads[bucket] : -1; }
  // The slot of a stored element (by address) in its bucket; -1 when absent.
  int slotOf(void* element, unsigned int hash) const;
  int newSlot(unsigned int hash, void* element);
  // A new block of that many buckets and (small table) slots: the slots
  // copied, the chains rebuilt in table order when the bucket count changes.
  void reshape(uint32_t buckets, uint32_t blockSlots);
  void grow();
  // Room for one more slot.
  void addRoom();
  void freePages();
};

// Typed form: CATDeclareHashTable(T) declares CATHashTab<T> over pointers to T.
#define CATDeclareHashTable(T)                                                                     \
  class T;                                                                                         \
  class CATHashTab##T : public CATHashTable {                                                      \
   public:                                                                                         \
    typedef unsigned int (*PFHashT)(T*);                                                           \
    typedef int (*PFCompareT)(T*, T*);                                                             \
    explicit CATHashTab##T(int buckets = 10, PFHashT hash = nullptr, PFCompareT compare = nullptr) \
        : CATHashTable(buckets, reinterpret_cast<AnyFunction>(hash), &callHash,                    \
                       reinterpret_cast<AnyFunction>(compare), &callCompare) {}                    \
    int Insert(T* e) { return CATHashTable::Insert(e); }                                           \
    T* Locate(T* e) const { return static_cast<T*>(CATHashTable::Locate(e)); }                     \
    T* Remove(T* e) { return static_cast<T*>(CATHashTable::Remove(e)); }                           \
    T* KeyLocate(unsigned int h, int* b = nullptr) const {                                         \
      return static_cast<T*>(CATHashTable::KeyLocate(h, b));                                       \
    }                                                                                              \
    T* Next(T* after) const { return static_cast<T*>(CATHashTable::Next(after)); }                 \
    T* Next(int* b, int* p) const { return static_cast<T*>(CATHashTable::Next(b, p)); }            \
    int BucketOf(T* e) const { return CATHashTable::BucketOf(e); }                                 \
                                                                                                   \
   private:                                                                                        \
    static unsigned int callHash(AnyFunction f, void* e) {                                         \
      return reinterpret_cast<PFHashT>(f)(static_cast<T*>(e));                                     \
    }                                                                                              \
    static int callCompare(AnyFunction f, void* a, void* b) {                                      \
      return reinterpret_cast<PFCompareT>(f)(static_cast<T*>(a), static_cast<T*>(b));              \
    }                                                                                              \
  }
