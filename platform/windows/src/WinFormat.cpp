#include "WinFormat.h"

#include <cinttypes>
#include <cstdio>

namespace win {

std::string pointerText(const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016" PRIXPTR, reinterpret_cast<uintptr_t>(p));
  return buf;
}

}  // namespace win
