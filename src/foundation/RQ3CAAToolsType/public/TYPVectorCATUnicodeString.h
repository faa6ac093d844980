// 0-based vector of texts over the host's 1-based list of texts.
//
// A position outside the vector is written to the error debug log ("Error -
// Index out of range") and thrown as std::out_of_range.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "WinTypes.h"

class TYPVectorCATUnicodeString {
 public:
  static const CATUnicodeString _CteCLASS_NAME;

  TYPVectorCATUnicodeString();
  // Room for that many texts before the first grows the vector.
  explicit TYPVectorCATUnicodeString(int reserve);
  ~TYPVectorCATUnicodeString();
  TYPVectorCATUnicodeString(const TYPVectorCATUnicodeString&) = delete;

  // Appends the source's elements: the target is not emptied first.
  // Assigning a vector to itself changes nothing.
  TYPVectorCATUnicodeString& operator=(const TYPVectorCATUnicodeString& source);

  CATUnicodeString& operator[](int i);
  CATUnicodeString operator[](int i) const;

  void clear();
  void erase(int i);
  // Removes first to last, both included; nothing when last < first.
  void erase(int first, int last);
  void push_back(CATUnicodeString text);
  void push_front(CATUnicodeString text);
  // Drops the elements from n on, or adds empty texts.
  void resize(int n);
  int size() const;

  // 1-based position of the first identical text, 0 when absent.
  int find(CATUnicodeString text);
  // 0 when the first text identical to oldText was replaced, -1 when absent.
  HRESULT replaceFirstOccurrence(CATUnicodeString oldText, CATUnicodeString newText);

 private:
  // Kept inside: a vector and its list are made and destroyed together.
  CATListValCATUnicodeString _list;
};
