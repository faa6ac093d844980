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
// that is given an element, never over the stored ones. The buckets take no
// memory until the first element comes.
#pragma once

#include <functional>
#include <vector>

class CATHashTable {
 public:
  typedef unsigned int (*PFHash)(void*);
  typedef int (*PFCompare)(void*, void*);

  explicit CATHashTable(int buckets = 10, PFHash hash = nullptr, PFCompare compare = nullptr);
  CATHashTable(int buckets, std::function<unsigned int(void*)> hash,
               std::function<int(void*, void*)> compare);
  virtual ~CATHashTable() = default;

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

 private:
  // A stored element, chained to the next of its bucket (-1 ends a chain; free
  // slots are chained the same way).
  struct Slot {
    unsigned int hash;
    int next;
    void* element;
  };
  size_t _bucketCount;
  std::vector<int> _heads;  // first slot of each bucket; empty until the first insert
  std::vector<Slot> _slots;
  int _free = -1;
  int _size = 0;
  std::function<unsigned int(void*)> _hash;
  std::function<int(void*, void*)> _compare;
  static const size_t kMaxLoad = 2;
  unsigned int hashOf(void* e) const;
  void grow();
  size_t bucketIndex(unsigned int h) const { return h % _bucketCount; }
  int headOf(size_t bucket) const { return _heads.empty() ? -1 : _heads[bucket]; }
  // The slot of a stored element (by address) in its bucket; -1 when absent.
  int slotOf(void* element, unsigned int hash) const;
  int newSlot(unsigned int hash, void* element);
};

// Typed form: CATDeclareHashTable(T) declares CATHashTab<T> over pointers to T.
#define CATDeclareHashTable(T)                                                                     \
  class T;                                                                                         \
  class CATHashTab##T : public CATHashTable {                                                      \
   public:                                                                                         \
    typedef unsigned int (*PFHashT)(T*);                                                           \
    typedef int (*PFCompareT)(T*, T*);                                                             \
    explicit CATHashTab##T(int buckets = 10, PFHashT hash = nullptr, PFCompareT compare = nullptr) \
        : CATHashTable(buckets, hashOf(hash), compareOf(compare)) {}                               \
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
    static std::function<unsigned int(void*)> hashOf(PFHashT f) {                                  \
      if (!f) return nullptr;                                                                      \
      return [f](void* e) { return f(static_cast<T*>(e)); };                                       \
    }                                                                                              \
    static std::function<int(void*, void*)> compareOf(PFCompareT f) {                              \
      if (!f) return nullptr;                                                                      \
      return [f](void* a, void* b) { return f(static_cast<T*>(a), static_cast<T*>(b)); };          \
    }                                                                                              \
  }
