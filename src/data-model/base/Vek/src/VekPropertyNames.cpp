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
  explicit Table(uint32_t size) : mask(size - 1), slots(new std::atomic<VekPropertyName*>[size]) {
    for (uint32_t i = 0; i < size; ++i) slots[i].store(nullptr, std::memory_order_relaxed);
  }
  uint32_t mask;
  std::atomic<VekPropertyName*>* slots;
  uint32_t count = 0;
};

// The names last found by the address of their text: the same name object
// (a constant of the callers, or a copy of one) is found again without hashing.
const uint32_t kRecentSlots = 1024;

// Never destroyed: a set destroyed at the program's end may still look names up.
struct Names {
  std::mutex lock;
  std::atomic<Table*> current{new Table(256)};
  std::vector<Table*> replaced;
  std::atomic<const VekPropertyName*> recent[kRecentSlots] = {};
};

// Changes with every name added: what a thread found unknown stays unknown
// only until then. Set before any dynamic initialisation (a constant).
std::atomic<uint64_t> g_added{0};

// Each thread's last answers by the address of the text's 8-bit form, the
// text held so that the address stays its own: a caller's same name object
// is answered from one slot, before the shared tables (and whatever number
// of other texts its name has). Texts found unknown are kept too: many
// readers ask for properties that no component has.
struct Seen {
  CATUnicodeString text;
  const char* bytes = nullptr;
  const VekPropertyName* name = nullptr;
  // For a text found unknown: g_added then.
  uint64_t added = 0;
};
// As many as the shared table's (a few hundred names and their copies: fewer
// slots would have some of them take turns in one).
const uint32_t kSeenSlots = kRecentSlots;
// Plain pointers: read on every lookup without the guard a thread-local
// object of a class takes.
thread_local Seen* t_seen = nullptr;
thread_local bool t_seen_gone = false;
// Frees the thread's slots at its end; lookups after that go without them.
struct SeenOwner {
  bool armed = false;
  ~SeenOwner() {
    t_seen_gone = true;
    delete[] t_seen;
    t_seen = nullptr;
  }
};
thread_local SeenOwner t_seen_owner;

uint32_t recentSlot(const char* bytes) {
  const auto address = reinterpret_cast<uintptr_t>(bytes);
  return static_cast<uint32_t>((address >> 4) ^ (address >> 14)) & (kRecentSlots - 1);
}

uint32_t seenSlot(const char* bytes) { return recentSlot(bytes) & (kSeenSlots - 1); }

// The answer kept for the text: true when there is one.
bool seen(const char* bytes, const VekPropertyName*& name) {
  const Seen* slots = t_seen;
  if (!slots) return false;
  const Seen& slot = slots[seenSlot(bytes)];
  if (slot.bytes != bytes) return false;
  if (!slot.name && slot.added != g_added.load(std::memory_order_acquire)) return false;
  name = slot.name;
  return true;
}

void keepSeen(const CATUnicodeString& text, const VekPropertyName* name, uint64_t added) {
  if (!t_seen) {
    if (t_seen_gone) return;
    t_seen_owner.armed = true;
    t_seen = new Seen[kSeenSlots];
  }
  Seen& slot = t_seen[seenSlot(text.CastToCharPtr())];
  slot.text = text;
  slot.bytes = slot.text.CastToCharPtr();
  slot.name = name;
  slot.added = added;
}

// The entry when the text is one that shares an entry's text.
const VekPropertyName* recentlyFound(Names& all, const char* bytes) {
  const VekPropertyName* name = all.recent[recentSlot(bytes)].load(std::memory_order_acquire);
  return name && name->knows(bytes) ? name : nullptr;
}

// The name found for that text, to be found again by the text's address when
// the name holds the text (as its own, or as an alias that a lookup may add:
// the adders' texts are often made for the call).
const VekPropertyName* remember(Names& all, VekPropertyName* name, const CATUnicodeString& text,
                                const char* bytes, bool alias) {
  if (!name) return nullptr;
  if (!name->knows(bytes)) {
    if (!alias) return name;
    std::lock_guard<std::mutex> guard(all.lock);
    for (int i = 0; i < VekPropertyName::kAliases && !name->knows(bytes); ++i) {
      if (name->aliases[i].load(std::memory_order_relaxed)) continue;
      name->aliasTexts[i] = text;
      name->aliases[i].store(name->aliasTexts[i].CastToCharPtr(), std::memory_order_release);
    }
    if (!name->knows(bytes)) return name;
  }
  all.recent[recentSlot(bytes)].store(name, std::memory_order_release);
  return name;
}

Names& names() {
  static Names* all = new Names;
  return *all;
}

VekPropertyName* lookIn(const Table& table, const CATUnicodeString& text, uint32_t hash) {
  for (uint32_t i = hash & table.mask;; i = (i + 1) & table.mask) {
    VekPropertyName* name = table.slots[i].load(std::memory_order_acquire);
    if (!name) return nullptr;
    if (name->hash == hash && name->text == text) return name;
  }
}

void place(Table& table, VekPropertyName* name) {
  uint32_t i = name->hash & table.mask;
  while (table.slots[i].load(std::memory_order_relaxed)) i = (i + 1) & table.mask;
  table.slots[i].store(name, std::memory_order_release);
  ++table.count;
}

}  // namespace

namespace {

const VekPropertyName* findShared(const CATUnicodeString& text, const char* bytes) {
  Names& all = names();
  if (const VekPropertyName* name = recentlyFound(all, bytes)) return name;
  return remember(all, lookIn(*all.current.load(std::memory_order_acquire), text, TYPHashText(text)), text,
                  bytes, true);
}

const VekPropertyName* internShared(const CATUnicodeString& text, const char* bytes) {
  Names& all = names();
  if (const VekPropertyName* name = recentlyFound(all, bytes)) return name;
  const uint32_t hash = TYPHashText(text);
  if (VekPropertyName* known = lookIn(*all.current.load(std::memory_order_acquire), text, hash))
    return remember(all, known, text, bytes, false);
  std::unique_lock<std::mutex> guard(all.lock);
  Table* table = all.current.load(std::memory_order_relaxed);
  if (VekPropertyName* known = lookIn(*table, text, hash)) {
    guard.unlock();
    return remember(all, known, text, bytes, false);
  }
  if (2 * (table->count + 1) > table->mask + 1) {
    auto* larger = new Table(2 * (table->mask + 1));
    for (uint32_t i = 0; i <= table->mask; ++i)
      if (VekPropertyName* name = table->slots[i].load(std::memory_order_relaxed)) place(*larger, name);
    all.current.store(larger, std::memory_order_release);
    all.replaced.push_back(table);
    table = larger;
  }
  auto* name = new VekPropertyName;
  name->text = text;
  name->hash = hash;
  name->bytes = name->text.CastToCharPtr();
  place(*table, name);
  g_added.fetch_add(1, std::memory_order_release);
  all.recent[recentSlot(name->bytes)].store(name, std::memory_order_release);
  return name;
}

// Out of line: the lookups' own path then saves no registers.
__attribute__((noinline)) const VekPropertyName* findUnseen(const CATUnicodeString& text, const char* bytes) {
  const uint64_t added = g_added.load(std::memory_order_acquire);
  const VekPropertyName* name = findShared(text, bytes);
  keepSeen(text, name, added);
  return name;
}

__attribute__((noinline)) const VekPropertyName* internUnseen(const CATUnicodeString& text,
                                                              const char* bytes) {
  const VekPropertyName* name = internShared(text, bytes);
  keepSeen(text, name, 0);
  return name;
}

}  // namespace

const VekPropertyName* VekPropertyNames::find(const CATUnicodeString& text) {
  const char* bytes = text.CastToCharPtr();
  const VekPropertyName* name;
  return seen(bytes, name) ? name : findUnseen(text, bytes);
}

const VekPropertyName* VekPropertyNames::intern(const CATUnicodeString& text) {
  const char* bytes = text.CastToCharPtr();
  const VekPropertyName* name;
  return seen(bytes, name) && name ? name : internUnseen(text, bytes);
}
