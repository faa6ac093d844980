/*
 * Offers a vector of ints with indexes from 0 over a heap-allocated host list that counts from 1.
 * The constructor creates the list and the destructor frees it, so the other methods use the
 * pointer without a null test.
 */
#include "TYPVectorInt.h"

#include "TYPErrorLog.h"
#include "TYPVectorCore.h"

const CATUnicodeString TYPVectorInt::_CteCLASS_NAME("TYPVectorInt::");

TYPVectorInt::TYPVectorInt() : _p_list(new CATRawCollint) {}

TYPVectorInt::~TYPVectorInt() {
  clear();
  delete _p_list;
  _p_list = nullptr;
}

TYPVectorInt& TYPVectorInt::operator=(const TYPVectorInt& source) {
  if (&source != this) TYPVectorCore::append(*_p_list, *source._p_list);
  return *this;
}

int& TYPVectorInt::operator[](int i) { return TYPVectorCore::at(*_p_list, i, _CteCLASS_NAME, "operator[]"); }

int TYPVectorInt::operator[](int i) const {
  return TYPVectorCore::at(*_p_list, i, _CteCLASS_NAME, "operator[]");
}

void TYPVectorInt::clear() { _p_list->RemoveAll(); }

void TYPVectorInt::erase(int i) { TYPVectorCore::erase(*_p_list, i, _CteCLASS_NAME); }

// Includes both ends, so erase(2, 2) removes one value.
void TYPVectorInt::erase(int first, int last) { TYPVectorCore::erase(*_p_list, first, last, _CteCLASS_NAME); }

void TYPVectorInt::push_back(int value) { _p_list->Append(value); }

void TYPVectorInt::push_front(int value) { _p_list->InsertAt(1, value); }

void TYPVectorInt::resize(int n) { _p_list->Size(n); }

int TYPVectorInt::size() const { return _p_list->Size(); }

// Gives the list position, counted from 1: a value at index 3 answers 4.
int TYPVectorInt::find(int value) { return _p_list->Locate(value); }
