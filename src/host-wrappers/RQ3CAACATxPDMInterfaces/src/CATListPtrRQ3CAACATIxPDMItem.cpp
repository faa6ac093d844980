/*
 * Gives the untyped pointer collection a typed face for PDM items. Nearly every method converts
 * between item pointers and void pointers and leaves the work to the collection, so positions
 * count from 1 as they do there. Copying or removing affects pointers only, never the items they
 * point to. The methods with logic of their own deal with aliased lists, repeated removal, sorting
 * and copying out to plain arrays.
 */
#include "CATListPtrRQ3CAACATIxPDMItem.h"

#include <vector>

namespace {
void* raw(RQ3CAACATIxPDMItem* item) { return static_cast<void*>(item); }
}  // namespace

CATListPtrRQ3CAACATIxPDMItem::CATListPtrRQ3CAACATIxPDMItem(int initialCapacity) : _coll(initialCapacity) {}

CATListPtrRQ3CAACATIxPDMItem::CATListPtrRQ3CAACATIxPDMItem(RQ3CAACATIxPDMItem* const items[], int count)
    : _coll(count) {
  // With a null array nothing is appended, whatever the count says.
  for (int i = 0; items && i < count; ++i) _coll.Append(raw(items[i]));
}

CATListPtrRQ3CAACATIxPDMItem::CATListPtrRQ3CAACATIxPDMItem(const CATListPtrRQ3CAACATIxPDMItem& other)
    : _coll(other._coll) {}

CATListPtrRQ3CAACATIxPDMItem::~CATListPtrRQ3CAACATIxPDMItem() = default;

CATListPtrRQ3CAACATIxPDMItem& CATListPtrRQ3CAACATIxPDMItem::operator=(
    const CATListPtrRQ3CAACATIxPDMItem& other) {
  _coll = other._coll;
  return *this;
}

void CATListPtrRQ3CAACATIxPDMItem::Append(RQ3CAACATIxPDMItem* item) { _coll.Append(raw(item)); }

void CATListPtrRQ3CAACATIxPDMItem::Append(const CATListPtrRQ3CAACATIxPDMItem& other) {
  _coll.Append(other._coll);
}

void CATListPtrRQ3CAACATIxPDMItem::InsertAt(int position, RQ3CAACATIxPDMItem* item) {
  _coll.InsertAt(position, raw(item));
}

int CATListPtrRQ3CAACATIxPDMItem::Locate(RQ3CAACATIxPDMItem* item, int from) const {
  return _coll.Locate(raw(item), from);
}

int CATListPtrRQ3CAACATIxPDMItem::NbOccur(RQ3CAACATIxPDMItem* item) const { return _coll.NbOccur(raw(item)); }

int CATListPtrRQ3CAACATIxPDMItem::Remove(const CATListPtrRQ3CAACATIxPDMItem& other) {
  // A copy: the other list may be this one.
  const std::vector<void*> values = other._coll.values();
  int removed = 0;
  // Each entry of the copy takes away at most one occurrence: removing [A, A] from [A, B, A, A]
  // leaves [B, A] and returns 2.
  for (void* p : values)
    if (_coll.Remove(p)) ++removed;
  return removed;
}

void CATListPtrRQ3CAACATIxPDMItem::RemoveAll() { _coll.RemoveAll(); }

int CATListPtrRQ3CAACATIxPDMItem::RemoveDuplicates() { return _coll.RemoveDuplicates(); }

int CATListPtrRQ3CAACATIxPDMItem::RemoveNulls() { return _coll.RemoveNulls(); }

void CATListPtrRQ3CAACATIxPDMItem::RemovePosition(int position) { _coll.RemovePosition(position); }

void CATListPtrRQ3CAACATIxPDMItem::RemovePosition(int position, int count) {
  // The position stays the same because later items move up after each removal: position 2, count
  // 2 turns [A, B, C, D] into [A, D].
  for (int i = 0; i < count; ++i) _coll.RemovePosition(position);
}

int CATListPtrRQ3CAACATIxPDMItem::RemoveValue(RQ3CAACATIxPDMItem* item) { return _coll.Remove(raw(item)); }

int CATListPtrRQ3CAACATIxPDMItem::Size() const { return _coll.Size(); }

void CATListPtrRQ3CAACATIxPDMItem::Size(int size) { _coll.Size(size); }

void CATListPtrRQ3CAACATIxPDMItem::Swap(int a, int b) { _coll.Swap(a, b); }

void CATListPtrRQ3CAACATIxPDMItem::QuickSort(int (*compare)(RQ3CAACATIxPDMItem**, RQ3CAACATIxPDMItem**)) {
  if (!compare) return;
  // The collection sorts untyped pointers; the items' compare function is called on the same cells.
  static thread_local int (*current)(RQ3CAACATIxPDMItem**, RQ3CAACATIxPDMItem**) = nullptr;
  // Kept so that a compare function which itself sorts another list does not lose the outer sort's
  // function.
  auto previous = current;
  current = compare;
  // A lambda passed as a plain function pointer cannot capture, so it reads the compare function
  // from the static variable, which is separate for each thread.
  _coll.QuickSort([](void** a, void** b) {
    return current(reinterpret_cast<RQ3CAACATIxPDMItem**>(a), reinterpret_cast<RQ3CAACATIxPDMItem**>(b));
  });
  current = previous;
}

void CATListPtrRQ3CAACATIxPDMItem::FillArray(RQ3CAACATIxPDMItem** out, int max) const {
  // Copies the smaller of max and the list's size and leaves the rest of the array untouched: max
  // 5 with two items writes out[0] and out[1]. A null array is ignored.
  for (int i = 0; out && i < max && i < _coll.Size(); ++i)
    out[i] = static_cast<RQ3CAACATIxPDMItem*>(_coll[i + 1]);
}

RQ3CAACATIxPDMItem*& CATListPtrRQ3CAACATIxPDMItem::operator[](int position) {
  // Refers to the collection's own cell, so assigning through the result changes the list.
  return reinterpret_cast<RQ3CAACATIxPDMItem*&>(_coll[position]);
}

RQ3CAACATIxPDMItem* CATListPtrRQ3CAACATIxPDMItem::operator[](int position) const {
  return static_cast<RQ3CAACATIxPDMItem*>(_coll[position]);
}

int CATListPtrRQ3CAACATIxPDMItem::operator==(const CATListPtrRQ3CAACATIxPDMItem& other) const {
  return _coll == other._coll ? 1 : 0;
}

int CATListPtrRQ3CAACATIxPDMItem::operator!=(const CATListPtrRQ3CAACATIxPDMItem& other) const {
  return _coll == other._coll ? 0 : 1;
}

int CATListPtrRQ3CAACATIxPDMItem::Compare(const CATListPtrRQ3CAACATIxPDMItem& a,
                                          const CATListPtrRQ3CAACATIxPDMItem& b) {
  return CATRawCollPV::Compare(a._coll, b._coll);
}

void CATListPtrRQ3CAACATIxPDMItem::Intersection(const CATListPtrRQ3CAACATIxPDMItem& a,
                                                const CATListPtrRQ3CAACATIxPDMItem& b,
                                                CATListPtrRQ3CAACATIxPDMItem& out) {
  // Built apart from out, so out may be the same list as a or b without being changed while they
  // are read.
  CATRawCollPV result;
  CATRawCollPV::Intersection(a._coll, b._coll, result);
  out._coll = result;
}
