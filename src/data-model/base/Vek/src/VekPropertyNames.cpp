#include "VekPropertyNames.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "TYPHash.h"

namespace {

// Open addressing over a power of two of slots, never more than half full. A
// slot once filled never changes; a fuller table is made anew and published,
// and the one it replaces stays for the lookups still reading it.
struct Table {
  explicit Table(uint32_t size) : mask(size - 1), slots(new std::atomic<const VekPropertyName*>[size]) {
    for (uint32_t i = 0; i < size; ++i) slots[i].store(nullptr, std::memory_order_relaxed);
  }
  uint32_t mask;
  std::atomic<const VekPropertyName*>* slots;
  uint32_t count = 0;
};

// Never destroyed: a set destroyed at the program's end may still look names up.
struct Names {
  std::mutex lock;
  std::atomic<Table*> current{new Table(256)};
  std::vector<Table*> replaced;
};

Names& names() {
  static Names* all = new Names;
  return *all;
}

const VekPropertyName* lookIn(const Table& table, const CATUnicodeString& text, uint32_t hash) {
  for (uint32_t i = hash & table.mask;; i = (i + 1) & table.mask) {
    const VekPropertyName* name = table.slots[i].load(std::memory_order_acquire);
    if (!name) return nullptr;
    if (name->hash == hash && name->text == text) return name;
  }
}

void place(Table& table, const VekPropertyName* name) {
  uint32_t i = name->hash & table.mask;
  while (table.slots[i].load(std::memory_order_relaxed)) i = (i + 1) & table.mask;
  table.slots[i].store(name, std::memory_order_release);
  ++table.count;
}

}  // namespace

const VekPropertyName* VekPropertyNames::find(const CATUnicodeString& text) {
  return lookIn(*names().current.load(std::memory_order_acquire), text, TYPHashText(text));
}

const VekPropertyName* VekPropertyNames::intern(const CATUnicodeString& text) {
  const uint32_t hash = TYPHashText(text);
  Names& all = names();
  if (const VekPropertyName* known = lookIn(*all.current.load(std::memory_order_acquire), text, hash))
    return known;
  std::lock_guard<std::mutex> guard(all.lock);
  Table* table = all.current.load(std::memory_order_relaxed);
  if (const VekPropertyName* known = lookIn(*table, text, hash)) return known;
  if (2 * (table->count + 1) > table->mask + 1) {
    auto* larger = new Table(2 * (table->mask + 1));
    for (uint32_t i = 0; i <= table->mask; ++i)
      if (const VekPropertyName* name = table->slots[i].load(std::memory_order_relaxed)) place(*larger, name);
    all.current.store(larger, std::memory_order_release);
    all.replaced.push_back(table);
    table = larger;
  }
  auto* name = new VekPropertyName{text, hash};
  place(*table, name);
  return name;
}
