// The host's lists: 1-based positions, values held by copy. A position outside
// the list throws std::out_of_range (the host would stop on an assertion).
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

template <class T>
class CATListOf {
 public:
  CATListOf() = default;
  explicit CATListOf(int reserve) { _v.reserve(reserve > 0 ? static_cast<size_t>(reserve) : 0); }
  virtual ~CATListOf() = default;
  CATListOf(const CATListOf&) = default;
  CATListOf& operator=(const CATListOf&) = default;

  void Append(const T& value) { _v.push_back(value); }
  void Append(const CATListOf& other) {
    std::vector<T> copy = other._v;  // the other list may be this one
    _v.insert(_v.end(), copy.begin(), copy.end());
  }
  // Inserts before the given position; Size() + 1 appends.
  void InsertAt(int pos, const T& value) {
    if (pos < 1 || pos > Size() + 1) throw std::out_of_range("CATList::InsertAt");
    _v.insert(_v.begin() + (pos - 1), value);
  }
  int Size() const { return static_cast<int>(_v.size()); }
  // Sets the size: drops from the end or appends default values.
  void Size(int n) { _v.resize(n > 0 ? static_cast<size_t>(n) : 0); }
  T& operator[](int pos) { return _v.at(check(pos)); }
  const T& operator[](int pos) const { return _v.at(check(pos)); }
  // Position of the first equal element at or after `from`; 0 when absent.
  int Locate(const T& value, int from = 1) const {
    for (int i = from < 1 ? 1 : from; i <= Size(); ++i)
      if (_v[static_cast<size_t>(i - 1)] == value) return i;
    return 0;
  }
  int NbOccur(const T& value) const { return static_cast<int>(std::count(_v.begin(), _v.end(), value)); }
  void RemovePosition(int pos) { _v.erase(_v.begin() + static_cast<long>(check(pos))); }
  // Removes every equal element; returns how many.
  int RemoveValue(const T& value) {
    size_t before = _v.size();
    _v.erase(std::remove(_v.begin(), _v.end(), value), _v.end());
    return static_cast<int>(before - _v.size());
  }
  void RemoveAll() { _v.clear(); }
  // Keeps the first of equal elements; returns how many were removed.
  int RemoveDuplicates() {
    std::vector<T> kept;
    for (const T& x : _v)
      if (std::find(kept.begin(), kept.end(), x) == kept.end()) kept.push_back(x);
    int removed = static_cast<int>(_v.size() - kept.size());
    _v.swap(kept);
    return removed;
  }
  void Replace(int pos, const T& value) { _v.at(check(pos)) = value; }
  void Swap(int a, int b) { std::swap(_v.at(check(a)), _v.at(check(b))); }
  // Sorts with a compare function answering <0, 0, >0.
  void QuickSort(int (*compare)(T*, T*)) {
    std::stable_sort(_v.begin(), _v.end(), [compare](T a, T b) { return compare(&a, &b) < 0; });
  }
  void FillArray(T* out, int max) const {
    for (int i = 0; i < max && i < Size(); ++i) out[i] = _v[static_cast<size_t>(i)];
  }
  friend bool operator==(const CATListOf& a, const CATListOf& b) { return a._v == b._v; }
  friend bool operator!=(const CATListOf& a, const CATListOf& b) { return a._v != b._v; }

  const std::vector<T>& values() const { return _v; }

 protected:
  std::vector<T> _v;
  size_t check(int pos) const {
    if (pos < 1 || pos > Size()) throw std::out_of_range("CATList: position out of range");
    return static_cast<size_t>(pos - 1);
  }
};

// Declares a named list class of values, forward-declarable like the host's.
#define CATLISTV_DECLARE_NAMED(Name, T) \
  class Name : public CATListOf<T> {    \
   public:                              \
    using CATListOf<T>::CATListOf;      \
    Name() = default;                   \
  }

// Declares CATListPtr<T>: a list of pointers that never owns what they point to.
#define CATLISTP_DECLARE(T)                            \
  class T;                                             \
  class CATListPtr##T : public CATListOf<T*> {         \
   public:                                             \
    using CATListOf<T*>::CATListOf;                    \
    CATListPtr##T() = default;                         \
    int RemoveNulls() { return RemoveValue(nullptr); } \
  }

// Declares CATListVal<T>_var: a list of counted handles.
#define CATLISTV_DECLARE_VAR(T) CATLISTV_DECLARE_NAMED(CATListVal##T##_var, T##_var)
