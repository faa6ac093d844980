// The hash of the model's text-keyed indexes.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "CATUnicodeString.h"

// Hashes a text by its 8-bit form (texts outside the code page only collide more).
struct VekTextHash {
  size_t operator()(const CATUnicodeString& text) const {
    return std::hash<std::string_view>()(std::string_view(text.CastToCharPtr(), text.GetLengthInByte()));
  }
};
