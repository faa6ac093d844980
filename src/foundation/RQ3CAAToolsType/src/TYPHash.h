// djb2 over a text's 8-bit conversion, each byte taken as a signed value.
#pragma once

#include <cstdint>

#include "CATUnicodeString.h"

inline uint32_t TYPHashText(const CATUnicodeString& text) {
  uint32_t h = 5381;
  for (const char* c = text.CastToCharPtr(); *c; ++c)
    h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  return h;
}
