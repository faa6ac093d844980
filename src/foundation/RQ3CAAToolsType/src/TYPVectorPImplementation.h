// Defines the operations of TYPVectorP<T>. Every element type shares the code
// of TYPVectorCore; only the class name of the error context differs.
#pragma once

#include "TYPVectorCore.h"

// The host list holds untyped pointers; a slot is handed out as the element
// type's pointer, which has the same representation.
#define TYPImplementVectorP(T)                                                                  \
  const CATUnicodeString TYPVectorP##T::_CteCLASS_NAME("TYPVectorP" #T "::");                   \
                                                                                                \
  TYPVectorP##T::TYPVectorP##T() : _p_list(new CATRawCollPV) {}                                 \
                                                                                                \
  TYPVectorP##T::~TYPVectorP##T() {                                                             \
    clear();                                                                                    \
    delete _p_list;                                                                             \
    _p_list = nullptr;                                                                          \
  }                                                                                             \
                                                                                                \
  TYPVectorP##T& TYPVectorP##T::operator=(const TYPVectorP##T& source) {                        \
    if (&source != this) TYPVectorCore::append(*_p_list, *source._p_list);                      \
    return *this;                                                                               \
  }                                                                                             \
                                                                                                \
  T*& TYPVectorP##T::operator[](int i) {                                                        \
    return reinterpret_cast<T*&>(TYPVectorCore::at(*_p_list, i, _CteCLASS_NAME, "operator[]")); \
  }                                                                                             \
                                                                                                \
  T* TYPVectorP##T::operator[](int i) const {                                                   \
    return static_cast<T*>(TYPVectorCore::at(*_p_list, i, _CteCLASS_NAME, "operator[] const")); \
  }                                                                                             \
                                                                                                \
  void TYPVectorP##T::clear() { _p_list->RemoveAll(); }                                         \
                                                                                                \
  void TYPVectorP##T::erase(int i) { TYPVectorCore::erase(*_p_list, i, _CteCLASS_NAME); }       \
                                                                                                \
  void TYPVectorP##T::erase(int first, int last) {                                              \
    TYPVectorCore::erase(*_p_list, first, last, _CteCLASS_NAME);                                \
  }                                                                                             \
                                                                                                \
  void TYPVectorP##T::push_back(T* element) { _p_list->Append(element); }                       \
                                                                                                \
  void TYPVectorP##T::push_front(T* element) { _p_list->InsertAt(1, element); }                 \
                                                                                                \
  void TYPVectorP##T::resize(int n) { _p_list->Size(n); }                                       \
                                                                                                \
  int TYPVectorP##T::size() const { return _p_list->Size(); }                                   \
  static_assert(sizeof(TYPVectorP##T) == sizeof(CATRawCollPV*), "a vector holds its list only")
