// The code that every vector shares, over any of the host's 1-based lists.
// The class constant names the vector in its error lines.
#pragma once

#include "CATUnicodeString.h"
#include "TYPErrorLog.h"

namespace TYPVectorCore {

template <class List>
auto& at(List& list, int i, const CATUnicodeString& classConstant, const char* operation) {
  TYPCheckIndex(list, i, classConstant, operation);
  return list[i + 1];
}

template <class List>
void erase(List& list, int i, const CATUnicodeString& classConstant) {
  TYPCheckIndex(list, i, classConstant, "erase");
  list.RemovePosition(i + 1);
}

template <class List>
void erase(List& list, int first, int last, const CATUnicodeString& classConstant) {
  TYPCheckIndex(list, first, classConstant, "erase");
  TYPCheckIndex(list, last, classConstant, "erase");
  for (int n = last - first + 1; n > 0; --n) list.RemovePosition(first + 1);
}

// Appends the source's elements one by one; the source must not be the target.
template <class List>
void append(List& target, const List& source) {
  for (int i = 1; i <= source.Size(); ++i) target.Append(source[i]);
}

}  // namespace TYPVectorCore
