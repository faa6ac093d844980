// Console diagnostics of the utilities: "<context> : <text>" on standard output,
// only while the debug switch CATIA_INDEPENDENT_OUTPUT is on.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "RQ3CAADebugOptions.h"

namespace utiltrace {

__attribute__((format(printf, 2, 3))) inline void trace(const char* context, const char* format, ...) {
  if (!RQ3CAADebugOptions::getDebugCatiaIndependentOutputValue()) return;
  std::printf("%s : ", context);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}

}  // namespace utiltrace
