// The table of issued handles: linear probing over slots of 32 bytes, the
// texts compared as two words and a length.
#include "RQ3CAAVekIssuedHandles.h"

#include <cstring>
#include <utility>

RQ3CAAVekIssuedHandles::Key RQ3CAAVekIssuedHandles::keyOf(std::string_view text) {
  char bytes[kShort] = {};
  std::memcpy(bytes, text.data(), text.size());
  Key key;
  std::memcpy(&key.low, bytes, 8);
  std::memcpy(&key.high, bytes + 8, 8);
  key.length = static_cast<uint8_t>(text.size());
  return key;
}

uint64_t RQ3CAAVekIssuedHandles::hashOf(const Key& key) {
  // The handles differ in their last digits: every bit mixed into the low ones.
  uint64_t h = key.low * 0x9E3779B97F4A7C15ULL ^ (key.high + key.length) * 0xC2B2AE3D27D4EB4FULL;
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  return h;
}

bool RQ3CAAVekIssuedHandles::holds(const Slot& slot, const Key& key) {
  uint64_t low;
  uint64_t high;
  std::memcpy(&low, slot.text, 8);
  std::memcpy(&high, slot.text + 8, 8);
  return low == key.low && high == key.high && slot.length == key.length;
}

size_t RQ3CAAVekIssuedHandles::probe(const Key& key) const {
  const size_t mask = _slots.size() - 1;
  size_t at = hashOf(key) & mask;
  while (_slots[at].component && !holds(_slots[at], key)) at = (at + 1) & mask;
  return at;
}

void RQ3CAAVekIssuedHandles::put(std::string_view text, VekComponent* component) {
  if (text.size() > kShort) {
    if (component)
      _long[std::string(text)] = component;
    else
      _long.erase(std::string(text));
    return;
  }
  const Key key = keyOf(text);
  if (!component) {
    if (_count == 0) return;
    const size_t at = probe(key);
    if (_slots[at].component) erase(at);
    return;
  }
  if (2 * (_count + 1) > _slots.size()) grow();
  Slot& slot = _slots[probe(key)];
  if (!slot.component) {
    std::memcpy(slot.text, &key.low, 8);
    std::memcpy(slot.text + 8, &key.high, 8);
    slot.length = key.length;
    ++_count;
  }
  slot.component = component;
}

VekComponent* RQ3CAAVekIssuedHandles::find(std::string_view text) const {
  if (text.size() > kShort) {
    const auto found = _long.find(std::string(text));
    return found == _long.end() ? nullptr : found->second;
  }
  return _count ? _slots[probe(keyOf(text))].component : nullptr;
}

void RQ3CAAVekIssuedHandles::prefetch(std::string_view text) const {
  if (text.size() > kShort || _slots.empty()) return;
  __builtin_prefetch(&_slots[hashOf(keyOf(text)) & (_slots.size() - 1)]);
}

void RQ3CAAVekIssuedHandles::clear() {
  _slots.clear();
  _slots.shrink_to_fit();
  _count = 0;
  _long.clear();
}

void RQ3CAAVekIssuedHandles::grow() {
  std::vector<Slot> old(_slots.empty() ? 64 : 2 * _slots.size(), Slot{});
  old.swap(_slots);
  for (const Slot& slot : old) {
    if (!slot.component) continue;
    Key key;
    std::memcpy(&key.low, slot.text, 8);
    std::memcpy(&key.high, slot.text + 8, 8);
    key.length = slot.length;
    _slots[probe(key)] = slot;
  }
}

void RQ3CAAVekIssuedHandles::erase(size_t at) {
  // Backward shift: every slot after the freed one in the run that would not
  // be found past the gap moves into it.
  const size_t mask = _slots.size() - 1;
  size_t gap = at;
  for (size_t next = (gap + 1) & mask; _slots[next].component; next = (next + 1) & mask) {
    Key key;
    std::memcpy(&key.low, _slots[next].text, 8);
    std::memcpy(&key.high, _slots[next].text + 8, 8);
    key.length = _slots[next].length;
    const size_t home = hashOf(key) & mask;
    // The slot stays when its home lies in (gap, next], cyclically.
    const bool stays = gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
    if (stays) continue;
    _slots[gap] = _slots[next];
    gap = next;
  }
  _slots[gap] = Slot{};
  --_count;
}
