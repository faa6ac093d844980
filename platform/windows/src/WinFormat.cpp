/*
 * Writes a pointer as fixed-width uppercase hexadecimal, without a prefix.
 */
#include "WinFormat.h"

#include <cstddef>
#include <cstdint>

namespace win {

std::string pointerText(const void* p) {
  // What "%016" PRIXPTR prints, without the formatter.
  static const char digits[] = "0123456789ABCDEF";
  uintptr_t value = reinterpret_cast<uintptr_t>(p);
  char text[2 * sizeof value];
  // Fills from the last digit backwards, so null gives all zeros.
  for (size_t i = sizeof text; i-- > 0; value >>= 4) text[i] = digits[value & 15];
  return std::string(text, sizeof text);
}

}  // namespace win
