// The property names of the whole model, each held once: a property set keeps
// a pointer to a name's entry, so that finding a property compares pointers
// rather than texts, and a model of a hundred thousand components holds each
// name once. Entries live as long as the program.
//
// Looking a name up takes no lock (it is on every property read); adding one
// takes a lock, and what a thread has added is seen by every lookup that
// follows it in that thread or after a hand-over.
#pragma once

#include <cstdint>

#include "CATUnicodeString.h"

struct VekPropertyName {
  CATUnicodeString text;
  // The hash of the maps keyed by text, which orders a set's properties.
  uint32_t hash;
};

namespace VekPropertyNames {

// The entry of that exact text, or null when no property was ever given it.
const VekPropertyName* find(const CATUnicodeString& text);
// The entry of that exact text, made when there is none.
const VekPropertyName* intern(const CATUnicodeString& text);

}  // namespace VekPropertyNames
