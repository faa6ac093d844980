// Error lines of the foundation's containers, on the error debug log.
#pragma once

#include "CATUnicodeString.h"

// Writes "<class constant><operation> : <message>" on the error debug log; the
// line is dropped while the log is not open.
void TYPWriteError(const CATUnicodeString& classConstant, const char* operation, const char* message);

// An index outside a vector is a programming error of the caller. It is logged
// and thrown as std::out_of_range so that the command boundary can stop the
// command without taking the user's CATIA session (and unsaved work) down.
[[noreturn]] void TYPIndexOutOfRange(const CATUnicodeString& classConstant, const char* operation);

template <class List>
inline void TYPCheckIndex(const List& list, int i, const CATUnicodeString& classConstant,
                          const char* operation) {
  if (i < 0 || i >= list.Size()) TYPIndexOutOfRange(classConstant, operation);
}
