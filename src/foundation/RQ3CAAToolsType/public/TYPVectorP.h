// 0-based vectors of object pointers, one class per element type, named
// TYPVectorP followed by the element type's name. They never own the objects
// their elements point to.
//
// A position outside the vector is written to the error debug log ("Error -
// Index out of range") and thrown as std::out_of_range.
#pragma once

#include "CATRawCollPV.h"
#include "CATUnicodeString.h"

// Declares TYPVectorP<T>; Extra is added to the class's public members.
// clang-format off
#define TYPDeclareVectorPWith(T, Extra)                                       \
  class T;                                                                    \
  class TYPVectorP##T {                                                       \
   public:                                                                    \
    static const CATUnicodeString _CteCLASS_NAME;                             \
                                                                              \
    TYPVectorP##T();                                                          \
    ~TYPVectorP##T();                                                         \
    TYPVectorP##T(const TYPVectorP##T&) = delete;                             \
    /* Appends the source's elements; assigning to itself changes nothing. */ \
    TYPVectorP##T& operator=(const TYPVectorP##T& source);                    \
                                                                              \
    T*& operator[](int i);                                                    \
    T* operator[](int i) const;                                               \
                                                                              \
    void clear();                                                             \
    void erase(int i);                                                        \
    /* Removes first to last, both included; nothing when last < first. */    \
    void erase(int first, int last);                                          \
    void push_back(T* element);                                               \
    void push_front(T* element);                                              \
    /* Drops the elements from n on, or adds null pointers. */                \
    void resize(int n);                                                       \
    int size() const;                                                         \
    Extra                                                                     \
                                                                              \
   private:                                                                   \
    CATRawCollPV* _p_list;                                                    \
  }
// clang-format on

#define TYPDeclareVectorP(T) TYPDeclareVectorPWith(T, )
