// A growable vector in which every element has a slot of its own on the heap.
// A new vector has room for 100 elements and grows by 100 when an element is
// added past its capacity (the elements keep their slots). Elements
// 0 .. size() - 1 are the contents in order; the slots from size() on are
// spares, whose T is made when an element first takes the slot (a scan makes
// many vectors that hold a few elements, and a T may cost allocations).
//
// The vector owns its slots (the T objects), never what a T that is itself a
// pointer points to. Copies copy the elements by T's copy. operator[] does
// not check its index: callers keep 0 <= i < size().
#pragma once

template <class T>
class RQ3CAAToolsVector {
 public:
  static const int _CteSLOT_STEP = 100;

  RQ3CAAToolsVector() : _count(0), _capacity(0), _slots(nullptr) { allocate(_CteSLOT_STEP); }
  RQ3CAAToolsVector(const RQ3CAAToolsVector& other) : _count(0), _capacity(0), _slots(nullptr) {
    copyFrom(other);
  }
  ~RQ3CAAToolsVector() { release(); }

  RQ3CAAToolsVector& operator=(const RQ3CAAToolsVector& other) {
    if (this != &other) {
      release();
      copyFrom(other);
    }
    return *this;
  }

  // Appends a copy of the value; 0.
  int add(const T& value) {
    if (_count + 1 > _capacity) grow();
    if (_slots[_count])
      *_slots[_count] = value;
    else
      _slots[_count] = new T(value);
    ++_count;
    return 0;
  }

  // Removes element `index`, the others keeping their order; the vector is
  // rebuilt with the smallest multiple of 100 slots (at least 100) that holds
  // the rest. 1 and nothing changed for an index outside the contents.
  int remove(int index) {
    if (index <= -1 || index >= _count) return 1;
    RQ3CAAToolsVector rest;
    for (int i = 0; i < _count; ++i)
      if (i != index) rest.add(*_slots[i]);
    *this = rest;
    return 0;
  }

  // Deletes every slot and starts again empty with room for `capacity` elements.
  void reset(int capacity) {
    release();
    allocate(capacity > 0 ? capacity : 0);
  }

  int size() const { return _count; }
  int capacity() const { return _capacity; }
  T& operator[](int i) { return *_slots[i]; }
  const T& operator[](int i) const { return *_slots[i]; }

 private:
  int _count;
  int _capacity;
  T** _slots;
  int _room = 0;  // pointers the slot array holds: at least the capacity

  void allocate(int capacity) {
    _count = 0;
    _capacity = capacity;
    _room = capacity > 0 ? capacity : 1;
    _slots = new T*[_room];
    for (int i = 0; i < _room; ++i) _slots[i] = nullptr;
  }
  // Room for 100 elements more. The elements stay in their slots; the array of
  // pointers doubles when full, so that a long run of adds costs as many
  // steps as it adds elements.
  void grow() {
    const int capacity = _capacity + _CteSLOT_STEP;
    if (capacity > _room) {
      const int room = capacity > 2 * _room ? capacity : 2 * _room;
      T** slots = new T*[room];
      for (int i = 0; i < _capacity; ++i) slots[i] = _slots[i];
      for (int i = _capacity; i < room; ++i) slots[i] = nullptr;
      delete[] _slots;
      _slots = slots;
      _room = room;
    }
    _capacity = capacity;
  }
  void copyFrom(const RQ3CAAToolsVector& other) {
    allocate(other._capacity);
    for (int i = 0; i < other._count; ++i) _slots[i] = new T(*other._slots[i]);
    _count = other._count;
  }
  void release() {
    for (int i = 0; i < _capacity; ++i) delete _slots[i];
    delete[] _slots;
    _slots = nullptr;
    _capacity = 0;
    _count = 0;
    _room = 0;
  }
};
