#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "WinFormat.h"

namespace {

// The handle text is what the runtime's "%p" prints: every digit, zero-padded.
TEST(WinFormatTest, APointerIsSixteenUpperCaseHexadecimalDigits) {
  for (uintptr_t value : {uintptr_t{0}, uintptr_t{0x1}, uintptr_t{0xABCDEF0123}, UINTPTR_MAX,
                          uintptr_t{0x8000000000000000}, uintptr_t{0x00007F3A5C2B1D40}}) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%016" PRIXPTR, value);
    EXPECT_EQ(win::pointerText(reinterpret_cast<const void*>(value)), expected);
  }
  EXPECT_EQ(win::pointerText(nullptr), "0000000000000000");
}

}  // namespace
