// The host's raw list of untyped pointers; it never owns what they point to.
#pragma once

#include "CATListOfValues.h"

class CATRawCollPV : public CATListOf<void*> {
 public:
  using CATListOf<void*>::CATListOf;
  CATRawCollPV() = default;
  int RemoveNulls() { return RemoveValue(nullptr); }
  // Removes the first equal element; returns its former position or 0.
  int Remove(void* value) {
    int pos = Locate(value);
    if (pos) RemovePosition(pos);
    return pos;
  }
  // 0 when both lists hold the same pointers in the same order, else 1.
  static int Compare(const CATRawCollPV& a, const CATRawCollPV& b) { return a == b ? 0 : 1; }
  // The elements of a that b also holds, in a's order, into out.
  static void Intersection(const CATRawCollPV& a, const CATRawCollPV& b, CATRawCollPV& out) {
    out.RemoveAll();
    for (void* p : a.values())
      if (b.Locate(p) && !out.Locate(p)) out.Append(p);
  }
};
