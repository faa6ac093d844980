// The handles a description file issued ("POINTER_ADDRESS"): the component
// written under each exact text, for the reader of the companion's answer.
// The writer enters one per element, so the table is as large as the model:
// a flat table of slots, each holding a text of up to 16 bytes (every handle
// the writer issues) in place, found with one probe run; a longer text, which
// only a caller by text can give, stands in a map of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class VekComponent;

class RQ3CAAVekIssuedHandles {
 public:
  // The component under the text from now on; a null one takes the text out.
  void put(std::string_view text, VekComponent* component);
  // Null for a text not entered.
  VekComponent* find(std::string_view text) const;
  // Asks the processor for the text's slot, for a writer that knows which
  // text it enters next. Changes nothing.
  void prefetch(std::string_view text) const;
  size_t size() const { return _count + _long.size(); }
  void clear();

 private:
  static const size_t kShort = 16;
  struct Slot {
    char text[kShort];        // zero after the text
    VekComponent* component;  // null: a free slot
    uint8_t length;
  };
  struct Key {
    uint64_t low;
    uint64_t high;
    uint8_t length;
  };
  static Key keyOf(std::string_view text);
  static uint64_t hashOf(const Key& key);
  static bool holds(const Slot& slot, const Key& key);
  // The slot holding the key, or the free one that ends its probe run.
  size_t probe(const Key& key) const;
  void grow();
  void erase(size_t at);

  std::vector<Slot> _slots;  // a power of two, at most half of them used
  size_t _count = 0;
  std::unordered_map<std::string, VekComponent*> _long;
};
