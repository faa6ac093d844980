// djb2 over a text's 8-bit conversion, each byte taken as a signed value, up
// to its first zero byte: the hash of the maps keyed by text (and of the model's
// property names, whose order follows it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "CATUnicodeString.h"

inline uint32_t TYPHashText(const CATUnicodeString& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.CastToCharPtr());
  const size_t n = static_cast<size_t>(text.GetLengthInByte());  // one byte a character
  auto b = [p](size_t i) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(p[i])));
  };
  uint32_t h = 5381;
  size_t i = 0;
  // Eight, then four bytes a step, h * 33^8 (33^4) plus their own part: the
  // same sum, a shorter chain (the powers of 33 taken modulo 2^32).
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    if ((word - 0x0101010101010101u) & ~word & 0x8080808080808080u) break;  // a zero byte among them
    h = h * 1954312449u +
        (b(i) * 3963737313u + b(i + 1) * 1291467969u + b(i + 2) * 39135393u + b(i + 3) * 1185921u +
         b(i + 4) * 35937u + b(i + 5) * 1089u + b(i + 6) * 33u + b(i + 7));
  }
  for (; i + 4 <= n; i += 4) {
    uint32_t word;
    std::memcpy(&word, p + i, sizeof word);
    if ((word - 0x01010101u) & ~word & 0x80808080u) break;  // a zero byte among them
    h = h * 1185921u + (b(i) * 35937u + b(i + 1) * 1089u + b(i + 2) * 33u + b(i + 3));
  }
  for (; i < n && p[i]; ++i) h = h * 33u + b(i);
  return h;
}

// The hash of standard containers keyed by text, by its 8-bit form (texts
// outside the code page only collide more).
struct TYPTextHash {
  size_t operator()(const CATUnicodeString& text) const {
    return std::hash<std::string_view>()(std::string_view(text.CastToCharPtr(), text.GetLengthInByte()));
  }
};
