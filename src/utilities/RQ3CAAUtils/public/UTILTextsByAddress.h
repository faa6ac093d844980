// UTILTextsByAddress: values found again by the address of a text's
// characters, for callers that pass the same shared texts over and over (a
// walk passes a document's name at each of its instances), so that a long
// text is neither hashed nor compared again.
//
// Each slot holds a copy of its text: the characters then keep their address
// while held and are never changed in place (a shared text is copied before
// any change), so an equal address is the same text. One slot per address:
// a text made anew for each call takes another's slot, nothing piles up.
// Owned by value by its user and lives as long as it; `forget` drops every
// value at once without freeing the slots.
#ifndef UTILTextsByAddress_H
#define UTILTextsByAddress_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CATUnicodeString.h"

template <class Value, size_t Slots = 4096>
class UTILTextsByAddress {
 public:
  // The value held for this very text, or null.
  const Value* find(const CATUnicodeString& text) const {
    if (_slots.empty()) return nullptr;
    const char* const address = text.CastToCharPtr();
    const Slot& slot = _slots[indexOf(address)];
    return slot.address == address && slot.generation == _generation ? &slot.value : nullptr;
  }

  void hold(const CATUnicodeString& text, const Value& value) {
    if (_slots.empty()) _slots.resize(Slots);
    Slot& slot = _slots[indexOf(text.CastToCharPtr())];
    slot.text = text;
    slot.address = slot.text.CastToCharPtr();
    slot.value = value;
    slot.generation = _generation;
  }

  void forget() {
    if (++_generation == 0) {
      _generation = 1;
      _slots.clear();
    }
  }

  // Drops the slots and their texts too.
  void release() {
    forget();
    _slots.clear();
  }

 private:
  struct Slot {
    const char* address = nullptr;
    CATUnicodeString text;
    Value value{};
    unsigned generation = 0;
  };
  static size_t indexOf(const char* address) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    return ((at >> 4) ^ (at >> 16)) % Slots;
  }
  std::vector<Slot> _slots;  // made at the first value held
  unsigned _generation = 1;
};

#endif
