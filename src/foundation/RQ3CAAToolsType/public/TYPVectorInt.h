// 0-based vector of integers over the host's 1-based list of integers.
//
// A position outside the vector is written to the error debug log ("Error -
// Index out of range") and thrown as std::out_of_range.
#pragma once

#include "CATRawCollint.h"
#include "CATUnicodeString.h"

class TYPVectorInt {
 public:
  static const CATUnicodeString _CteCLASS_NAME;

  TYPVectorInt();
  ~TYPVectorInt();
  TYPVectorInt(const TYPVectorInt&) = delete;

  // Appends the source's elements: the target is not emptied first.
  // Assigning a vector to itself changes nothing.
  TYPVectorInt& operator=(const TYPVectorInt& source);

  int& operator[](int i);
  int operator[](int i) const;

  void clear();
  void erase(int i);
  // Removes first to last, both included; nothing when last < first.
  void erase(int first, int last);
  void push_back(int value);
  void push_front(int value);
  // Drops the elements from n on, or adds zeros.
  void resize(int n);
  int size() const;

  // 1-based position of the first equal value, 0 when absent.
  int find(int value);

 private:
  CATRawCollint* _p_list;
};
