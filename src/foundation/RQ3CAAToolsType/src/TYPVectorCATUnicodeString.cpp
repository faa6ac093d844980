/*
 * Offers a vector of texts with indexes from 0 over a host list that counts from 1. Indexed access
 * and erasing go through TYPVectorCore, which checks the index and adds one; the other methods
 * call the list directly and use its own positions.
 */
#include "TYPVectorCATUnicodeString.h"

#include "TYPErrorLog.h"
#include "TYPVectorCore.h"

const CATUnicodeString TYPVectorCATUnicodeString::_CteCLASS_NAME("TYPVectorCATUnicodeString::");

TYPVectorCATUnicodeString::TYPVectorCATUnicodeString() {}

TYPVectorCATUnicodeString::TYPVectorCATUnicodeString(int reserve) : _list(reserve) {}

TYPVectorCATUnicodeString::~TYPVectorCATUnicodeString() { clear(); }

TYPVectorCATUnicodeString& TYPVectorCATUnicodeString::operator=(const TYPVectorCATUnicodeString& source) {
  if (&source != this) TYPVectorCore::append(_list, source._list);
  return *this;
}

CATUnicodeString& TYPVectorCATUnicodeString::operator[](int i) {
  return TYPVectorCore::at(_list, i, _CteCLASS_NAME, "operator[]");
}

CATUnicodeString TYPVectorCATUnicodeString::operator[](int i) const {
  return TYPVectorCore::at(_list, i, _CteCLASS_NAME, "operator[]");
}

void TYPVectorCATUnicodeString::clear() { _list.RemoveAll(); }

void TYPVectorCATUnicodeString::erase(int i) { TYPVectorCore::erase(_list, i, _CteCLASS_NAME); }

// Both ends are included: erase(1, 3) removes three texts, each time at list position 2, because
// the rest move up.
void TYPVectorCATUnicodeString::erase(int first, int last) {
  TYPVectorCore::erase(_list, first, last, _CteCLASS_NAME);
}

void TYPVectorCATUnicodeString::push_back(CATUnicodeString text) { _list.Append(text); }

// Position 1 is the front of the host list.
void TYPVectorCATUnicodeString::push_front(CATUnicodeString text) { _list.InsertAt(1, text); }

void TYPVectorCATUnicodeString::resize(int n) { _list.Size(n); }

int TYPVectorCATUnicodeString::size() const { return _list.Size(); }

// Answers the list's own position, so a text at index 0 gives 1. Subtract one before using it with
// operator[].
int TYPVectorCATUnicodeString::find(CATUnicodeString text) { return _list.Locate(text); }

HRESULT TYPVectorCATUnicodeString::replaceFirstOccurrence(CATUnicodeString oldText,
                                                          CATUnicodeString newText) {
  int position = _list.Locate(oldText);
  // Positions start at 1, so anything lower means the text was not found, and the vector stays
  // unchanged.
  if (position < 1) return -1;
  _list.Replace(position, newText);
  return 0;
}
