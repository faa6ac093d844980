// The property names of the whole model, each held once: a property set keeps
// a pointer to a name's entry, so that finding a property compares pointers
// rather than texts, and a model of a hundred thousand components holds each
// name once. Entries live as long as the program.
//
// Looking a name up takes no lock (it is on every property read); adding one
// takes a lock, and what a thread has added is seen by every lookup that
// follows it in that thread or after a hand-over.
#pragma once

#include <atomic>
#include <cstdint>

#include "CATUnicodeString.h"

struct VekPropertyName {
  CATUnicodeString text;
  // The hash of the maps keyed by text, which orders a set's properties.
  uint32_t hash = 0;
  // The text's 8-bit form: it lives as long as the entry, so a text whose 8-bit
  // form is at this very address shares the entry's text.
  const char* bytes = nullptr;
  // A few other texts of the name that lookups were given (the callers'
  // constants), held here so that their 8-bit forms too keep their address.
  static const int kAliases = 4;
  CATUnicodeString aliasTexts[kAliases];
  std::atomic<const char*> aliases[kAliases] = {};

  // Whether a text whose 8-bit form is there is this name's.
  bool knows(const char* at) const {
    if (at == bytes) return true;
    for (const auto& alias : aliases)
      if (alias.load(std::memory_order_acquire) == at) return true;
    return false;
  }
};

namespace VekPropertyNames {

// The entry of that exact text, or null when no property was ever given it.
const VekPropertyName* find(const CATUnicodeString& text);
// The entry of that exact text, made when there is none.
const VekPropertyName* intern(const CATUnicodeString& text);

}  // namespace VekPropertyNames
