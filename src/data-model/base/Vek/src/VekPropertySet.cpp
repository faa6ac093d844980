#include "VekPropertySet.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "CATBaseUnknown.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorInt.h"
#include "TYPVectorPVekProperty.h"
#include "UTILString.h"
#include "VekConstants.h"
#include "VekModelMaps.h"
#include "VekProperty.h"
#include "VekPropertyNames.h"

namespace {

const int kNameWidth = 40;

CATUnicodeString num(int value) {
  CATUnicodeString text;
  text.BuildFromNum(value, "%d");
  return text;
}

CATUnicodeString valueText(VekProperty* property) {
  void* value = property->get_Value();
  CATUnicodeString text;
  switch (property->get_Type()) {
    case VekProperty::TYPE_STRING:
      if (value) text = *static_cast<CATUnicodeString*>(value);
      break;
    case VekProperty::TYPE_INTEGER:
      if (value) text = num(*static_cast<int*>(value));
      break;
    case VekProperty::TYPE_BOOLEAN:
      if (value) text = *static_cast<unsigned char*>(value) ? "TRUE" : "FALSE";
      break;
    case VekProperty::TYPE_MATRIX:
      if (value) {
        const double* matrix = static_cast<double*>(value);
        for (int i = 0; i < 16; ++i) {
          CATUnicodeString number;
          number.BuildFromNum(matrix[i], "%g");
          text += "[" + num(i) + "] " + number + " ";
        }
      }
      break;
    case VekProperty::TYPE_DYNAMIC:
      if (value) {
        TYPVectorCATUnicodeString& pairs = *static_cast<TYPVectorCATUnicodeString*>(value);
        for (int i = 0; i < pairs.size(); i += 2) {
          text += "[" + pairs[i] + "] ";
          if (i + 1 < pairs.size()) text += pairs[i + 1];
          text += " ";
        }
      }
      break;
    case VekProperty::TYPE_STRING_ARRAY:
      if (value) {
        TYPVectorCATUnicodeString& elements = *static_cast<TYPVectorCATUnicodeString*>(value);
        for (int i = 0; i < elements.size(); ++i) text += "[" + num(i) + "] " + elements[i] + " ";
      }
      break;
    case VekProperty::TYPE_INTEGER_ARRAY:
      if (value) {
        TYPVectorInt& elements = *static_cast<TYPVectorInt*>(value);
        for (int i = 0; i < elements.size(); ++i) text += "[" + num(i) + "] " + num(elements[i]) + " ";
      }
      break;
    case VekProperty::TYPE_BOOLEAN_ARRAY:
      if (value) {
        TYPVectorInt& elements = *static_cast<TYPVectorInt*>(value);
        for (int i = 0; i < elements.size(); ++i)
          text += "[" + num(i) + "] " + (elements[i] ? "TRUE" : "FALSE") + " ";
      }
      break;
    case VekProperty::TYPE_STRING_LIST:
      if (value) {
        CATListValCATUnicodeString& elements = *static_cast<CATListValCATUnicodeString*>(value);
        for (int i = 1; i <= elements.Size(); ++i) text += "[" + num(i) + "] " + elements[i] + " ";
      }
      break;
    default:
      text = "!!unknown property type!!";
      break;
  }
  return text;
}

// Exactly 40 characters: cut or padded with blanks.
CATUnicodeString fixedWidth(const CATUnicodeString& name) {
  if (name.GetLengthInChar() >= kNameWidth) return name.SubString(0, kNameWidth);
  CATUnicodeString padded(name);
  padded += CATUnicodeString(' ', static_cast<size_t>(kNameWidth - name.GetLengthInChar()));
  return padded;
}

// Room for one property; a free one holds the next free one.
union Room {
  Room* next;
  alignas(VekProperty) unsigned char bytes[sizeof(VekProperty)];
};

// Most sets hold a few properties, an occurrence's 14 to 17: room for eight
// (or for what the owner's kind has needed), then for three times as many,
// moves each set's entries once at most.
const uint32_t kFirstBlockRooms = 8;
const uint32_t kLargestBlockRooms = 512;
// The rooms that a matrix kept in the set takes.
const uint32_t kMatrixRooms = (16 * sizeof(double) + sizeof(Room) - 1) / sizeof(Room);

}  // namespace

// The header, the rooms, then the room of the entries.
struct VekPropertySet::Block {
  Block* next;
  uint32_t rooms;
  uint32_t used;
  Room* room() { return reinterpret_cast<Room*>(this + 1); }
  Entry* entries() { return reinterpret_cast<Entry*>(room() + rooms); }
};

__attribute__((noinline)) void VekPropertySet::addBlock() {
  static_assert(sizeof(Block) % alignof(Room) == 0, "the rooms follow the block's header");
  static_assert(sizeof(Room) % alignof(Entry) == 0, "the entries follow the rooms");
  const uint32_t held = _entries._capacity;
  uint32_t rooms;
  if (!held) {
    rooms = kFirstBlockRooms;
    if (_rooms_hint)
      rooms =
          std::max(rooms, std::min(_rooms_hint->rooms.load(std::memory_order_relaxed), kLargestBlockRooms));
  } else {
    rooms = std::min(2 * held, kLargestBlockRooms);
    // Half as much again as this set had: a few sets of a kind find its size,
    // and one larger than the rest raises it only so far.
    if (_rooms_hint && held + held / 2 > _rooms_hint->rooms.load(std::memory_order_relaxed))
      _rooms_hint->rooms.store(held + held / 2, std::memory_order_relaxed);
  }
  const uint32_t capacity = held + rooms;
  void* bytes = ::operator new(sizeof(Block) + rooms * sizeof(Room) + capacity * sizeof(Entry));
  _blocks = new (bytes) Block{_blocks, rooms, 0};
  Entry* entries = _blocks->entries();
  if (_entries._count)
    std::memcpy(static_cast<void*>(entries), _entries._data, _entries._count * sizeof(Entry));
  _entries._data = entries;
  _entries._capacity = capacity;
}

void VekPropertySet::destroyProperty(VekProperty* property) {
  // A matrix in the set's rooms gives them back with the property's own.
  Room* matrix = property->_value_in_set ? reinterpret_cast<Room*>(property->_p_value) : nullptr;
  property->~VekProperty();
  Room* room = reinterpret_cast<Room*>(property);
  room->next = static_cast<Room*>(_free_room);
  _free_room = room;
  for (uint32_t i = 0; matrix && i < kMatrixRooms; ++i) {
    matrix[i].next = static_cast<Room*>(_free_room);
    _free_room = &matrix[i];
  }
}

void VekPropertySet::releaseBlocks() {
  _free_room = nullptr;
  _entries = Entries();
  while (Block* block = _blocks) {
    _blocks = block->next;
    ::operator delete(block);
  }
}

static_assert((VekModelMaps::kPropertyBuckets & (VekModelMaps::kPropertyBuckets - 1)) == 0,
              "the bucket count stays a power of two as it doubles");

VekPropertySet::VekPropertySet() : _buckets(VekModelMaps::kPropertyBuckets) {
  set_ClassName(_CteVekPROPERTYSET_CLASSNAME);
}

VekPropertySet::~VekPropertySet() { release(); }

void VekPropertySet::destroyProperties() {
  const Entry* held = _entries._data;
  const uint32_t count = _entries._count;
  _entries._count = 0;
  reindex();
  bool products = false;
  for (uint32_t i = 0; i < count && !products; ++i)
    products = held[i].property->_type == VekProperty::TYPE_CATIPRODUCT;
  if (!products) {
    for (uint32_t i = 0; i < count; ++i) destroyProperty(held[i].property);
    return;
  }
  // Copied first: a product's release may come back to the set and file
  // entries where these stand.
  const std::vector<Entry> taken(held, held + count);
  for (const Entry& entry : taken) destroyProperty(entry.property);
}

void VekPropertySet::release() {
  destroyProperties();
  releaseBlocks();
  _buckets = VekModelMaps::kPropertyBuckets;
  std::memset(_bucket_start, 0, sizeof _bucket_start);
}

void VekPropertySet::reindex() {
  if (!indexed()) return;
  if (_entries.empty()) {
    std::memset(_bucket_start, 0, _buckets + 1);
    return;
  }
  size_t at = 0;
  for (uint32_t bucket = 0; bucket <= _buckets; ++bucket) {
    while (at < _entries.size() && _entries[at].bucket < bucket) ++at;
    _bucket_start[bucket] = static_cast<uint8_t>(at);
  }
}

void VekPropertySet::clear() { destroyProperties(); }

// The look-ups of the readers, taken inline in each of them (the members'
// calls of their own would cost about as much as the look-up).
struct VekPropertySetLookup {
  // The position of the property of that name, -1 when none.
  static int indexOf(const VekPropertySet& set, const VekPropertyName* name) {
    if (set.indexed()) {
      const uint32_t bucket = set.bucketOf(name->hash);
      for (uint32_t i = set._bucket_start[bucket], end = set._bucket_start[bucket + 1]; i < end; ++i)
        if (set._entries[i].name == name) return static_cast<int>(i);
      return -1;
    }
    // Four names a step: a set holds a few dozen, and the loop's own count and
    // test cost as much as the comparison.
    const VekPropertySet::Entry* entries = set._entries.data();
    const size_t count = set._entries.size();
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
      if (entries[i].name == name) return static_cast<int>(i);
      if (entries[i + 1].name == name) return static_cast<int>(i + 1);
      if (entries[i + 2].name == name) return static_cast<int>(i + 2);
      if (entries[i + 3].name == name) return static_cast<int>(i + 3);
    }
    for (; i < count; ++i)
      if (entries[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // The property of that name when it has that type: every typed read by text.
  static VekProperty* typed(const VekPropertySet& set, const CATUnicodeString& name, int type) {
    if (set._entries.empty()) return nullptr;
    const VekPropertyName* known = VekPropertyNames::find(name);
    const int at = known ? indexOf(set, known) : -1;
    if (at < 0) return nullptr;
    VekProperty* property = set._entries[static_cast<size_t>(at)].property;
    return property->_type == type ? property : nullptr;
  }

  // Its value when the property of that name has that type, else null.
  static void* valueOf(const VekPropertySet& set, const VekPropertyName* name, int type) {
    const int at = name ? indexOf(set, name) : -1;
    if (at < 0) return nullptr;
    const VekProperty* property = set._entries[static_cast<size_t>(at)].property;
    return property->_type == type ? property->_p_value : nullptr;
  }
};

int VekPropertySet::indexOf(const CATUnicodeString& name) const {
  if (_entries.empty()) return -1;
  const VekPropertyName* known = VekPropertyNames::find(name);
  return known ? VekPropertySetLookup::indexOf(*this, known) : -1;
}

// The steps of a put, taken inline in it (a call of each would cost about as
// much as the step).
struct VekPropertySetPut {
  // A property in the next free room (the name is a text of the model's name
  // table, VekPropertyNames).
  __attribute__((always_inline)) static VekProperty* make(VekPropertySet& set, int type,
                                                          const CATUnicodeString& name, void* value) {
    Room* room = static_cast<Room*>(set._free_room);
    if (room) {
      set._free_room = room->next;
    } else {
      if (!set._blocks || set._blocks->used == set._blocks->rooms) set.addBlock();
      room = set._blocks->room() + set._blocks->used++;
    }
    return new (room->bytes) VekProperty(type, name, value, VekProperty::TableName{});
  }

  // One entry more (or less) in that bucket: the buckets after it move.
  __attribute__((always_inline)) static void shiftAfter(VekPropertySet& set, uint32_t bucket, int by) {
    if (!set.indexed()) return;
    // Sixteen positions a step, those after the bucket moved: lanes past the
    // table's last bucket change too, and nothing reads them before a reindex.
    typedef signed char Lanes __attribute__((vector_size(VekPropertySet::kIndexLanes)));
    typedef unsigned char Bytes __attribute__((vector_size(VekPropertySet::kIndexLanes)));
    const Lanes lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    static_assert(VekPropertySet::kIndexLanes == 16 && VekPropertySet::kIndexedBuckets < 127,
                  "one lane a position, as signed bytes");
    static_assert(VekModelMaps::kPropertyBuckets % VekPropertySet::kIndexLanes == 0,
                  "the bucket count a multiple of the lanes as it doubles");
    const signed char after = static_cast<signed char>(bucket);
    const unsigned char step = static_cast<unsigned char>(by);
    // The buckets' starts a whole step at a time (the bucket count is a
    // multiple of the lanes), then the end of the last: the entries' count.
    const uint32_t buckets = set._buckets;
    for (uint32_t base = 0; base < buckets; base += VekPropertySet::kIndexLanes) {
      Bytes starts;
      std::memcpy(&starts, set._bucket_start + base, sizeof starts);
      const Lanes moved = (lane + static_cast<signed char>(base)) > after;
      starts += reinterpret_cast<const Bytes&>(moved) & step;
      std::memcpy(set._bucket_start + base, &starts, sizeof starts);
    }
    set._bucket_start[buckets] = static_cast<uint8_t>(set._entries._count);
  }

  // The position after the last entry of the bucket (where its next one goes).
  __attribute__((always_inline)) static size_t bucketEnd(const VekPropertySet& set, uint32_t bucket) {
    if (set.indexed()) return set._bucket_start[bucket + 1];
    size_t at = set._entries.size();
    while (at > 0 && set._entries[at - 1].bucket > bucket) --at;
    return at;
  }

  // Files the property under its interned name at `at`, the end of its bucket.
  __attribute__((always_inline)) static void insert(VekPropertySet& set, const VekPropertyName* name,
                                                    VekProperty* property, size_t at) {
    const uint32_t bucket = set.bucketOf(name->hash);
    // The room is there: the property was made in a room of the blocks.
    VekPropertySet::Entry* entries = set._entries._data;
    if (at < set._entries._count)
      std::memmove(static_cast<void*>(entries + at + 1), entries + at,
                   (set._entries._count - at) * sizeof(VekPropertySet::Entry));
    entries[at] = VekPropertySet::Entry{name, property, bucket};
    ++set._entries._count;
    shiftAfter(set, bucket, 1);
    if (set._entries.size() > 2 * static_cast<size_t>(set._buckets)) set.doubleBuckets();
  }
};

VekProperty* VekPropertySet::put(int type, const CATUnicodeString& name, void* value, bool keep) {
  const VekPropertyName* interned = VekPropertyNames::intern(name);
  const uint32_t bucket = bucketOf(interned->hash);
  size_t end = VekPropertySetPut::bucketEnd(*this, bucket);
  // Only the name's bucket can hold it (the entries are kept by bucket), or a
  // name that differs only in letter case and hashes alike, which the table
  // refuses; the two never stand together.
  for (size_t i = end; i > 0 && _entries[i - 1].bucket == bucket; --i) {
    const VekPropertyName* held = _entries[i - 1].name;
    if (held != interned) {
      if (held->hash == interned->hash && held->text.Compare(interned->text) == 1) {
        // Refused: the value goes as a property's would.
        destroyProperty(VekPropertySetPut::make(*this, type, interned->text, value));
        return nullptr;
      }
      continue;
    }
    VekProperty* old = _entries[i - 1].property;
    if (keep && old->_type == type) return old;
    // The old one goes, and the new one takes the end of its bucket.
    Entry* entries = _entries._data;
    std::memmove(static_cast<void*>(entries + i - 1), entries + i, (_entries._count - i) * sizeof(Entry));
    --_entries._count;
    VekPropertySetPut::shiftAfter(*this, bucket, -1);
    destroyProperty(old);
    --end;
    break;
  }
  VekProperty* property = VekPropertySetPut::make(*this, type, interned->text, value);
  VekPropertySetPut::insert(*this, interned, property, end);
  return property;
}

void VekPropertySet::addProperty(int type, const CATUnicodeString& name, void* value) {
  // A property of that name and type takes the new value where it stands (a
  // product keeps its own count: the adder counted the new one).
  if (VekProperty* property = put(type, name, value, type != VekProperty::TYPE_CATIPRODUCT))
    property->set_Value(value);
}

void VekPropertySet::doubleBuckets() {
  // Each bucket keeps its names in insertion order. Bucket b splits into b and
  // b + half: the entries in order are those of the lower buckets, as they
  // stood, then those of the upper ones.
  const uint32_t half = _buckets;
  _buckets *= 2;
  std::vector<Entry> upper;
  upper.reserve(_entries.size());
  size_t lower = 0;
  for (size_t i = 0; i < _entries.size(); ++i) {
    Entry entry = _entries[i];
    entry.bucket = bucketOf(entry.name->hash);
    if (entry.bucket < half)
      _entries[lower++] = entry;
    else
      upper.push_back(entry);
  }
  std::copy(upper.begin(), upper.end(), _entries.begin() + static_cast<std::ptrdiff_t>(lower));
  reindex();
}

VekProperty* VekPropertySet::getProperty(const CATUnicodeString& name) {
  const int at = indexOf(name);
  return at >= 0 ? _entries[static_cast<size_t>(at)].property : nullptr;
}

VekProperty* VekPropertySet::getProperty(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _entries.size()) return nullptr;
  return _entries[static_cast<size_t>(index)].property;
}

int VekPropertySet::getPropertiesCount() { return static_cast<int>(_entries.size()); }

unsigned char VekPropertySet::isPropertyExist(const CATUnicodeString& name) {
  return getProperty(name) ? 1 : 0;
}

double* VekPropertySet::matrixRoom() {
  // Whole rooms of the newest block, while it has them: they go with the blocks.
  static_assert(alignof(Room) >= alignof(double), "a room holds doubles");
  Block* block = _blocks;
  if (!block || block->rooms - block->used < kMatrixRooms) return nullptr;
  Room* room = block->room() + block->used;
  block->used += kMatrixRooms;
  return reinterpret_cast<double*>(room->bytes);
}

void VekPropertySet::addMatrixProperty(const CATUnicodeString& name, const double matrix[16]) {
  // A matrix of that name keeps its place and takes the new values (the
  // source may be those very values: each is copied onto itself).
  VekProperty* property = put(VekProperty::TYPE_MATRIX, name, nullptr, true);
  if (!property) return;
  auto* values = static_cast<double*>(property->_p_value);
  if (!values) {
    values = matrixRoom();
    if (values)
      property->_value_in_set = true;
    else
      values = new double[16];
    property->_p_value = values;
  }
  for (int i = 0; i < 16; ++i) values[i] = matrix ? matrix[i] : 0.0;
}

void VekPropertySet::addCATIProductProperty(const CATUnicodeString& name, CATBaseUnknown* product) {
  if (product) product->AddRef();
  addProperty(VekProperty::TYPE_CATIPRODUCT, name, product);
}

void VekPropertySet::addStringListProperty(const CATUnicodeString& name, CATListValCATUnicodeString list) {
  addProperty(VekProperty::TYPE_STRING_LIST, name, new CATListValCATUnicodeString(list));
}

void VekPropertySet::addStringArrayProperty(const CATUnicodeString& name, const CATUnicodeString& element) {
  if (VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_STRING_ARRAY)) {
    static_cast<TYPVectorCATUnicodeString*>(property->get_Value())->push_back(element);
    return;
  }
  auto* elements = new TYPVectorCATUnicodeString();
  elements->push_back(element);
  addProperty(VekProperty::TYPE_STRING_ARRAY, name, elements);
}

void VekPropertySet::addIntegerArrayProperty(const CATUnicodeString& name, int element) {
  if (VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_INTEGER_ARRAY)) {
    static_cast<TYPVectorInt*>(property->get_Value())->push_back(element);
    return;
  }
  auto* elements = new TYPVectorInt();
  elements->push_back(element);
  addProperty(VekProperty::TYPE_INTEGER_ARRAY, name, elements);
}

void VekPropertySet::addBooleanArrayProperty(const CATUnicodeString& name, unsigned char element) {
  if (VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_BOOLEAN_ARRAY)) {
    static_cast<TYPVectorInt*>(property->get_Value())->push_back(element);
    return;
  }
  auto* elements = new TYPVectorInt();
  elements->push_back(element);
  addProperty(VekProperty::TYPE_BOOLEAN_ARRAY, name, elements);
}

void VekPropertySet::addDynamicProperty(const CATUnicodeString& name, const CATUnicodeString& keyText,
                                        const CATUnicodeString& valueText, unsigned char overwrite) {
  // Copies (they share the texts): the pair may come from this very list, which grows below.
  const CATUnicodeString key(keyText), value(valueText);
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_DYNAMIC);
  if (!property) {
    // Room for a few pairs: most lists get several, one at a time.
    auto* pairs = new TYPVectorCATUnicodeString(8);
    pairs->push_back(key);
    pairs->push_back(value);
    addProperty(VekProperty::TYPE_DYNAMIC, name, pairs);
    return;
  }
  TYPVectorCATUnicodeString& pairs = *static_cast<TYPVectorCATUnicodeString*>(property->get_Value());
  bool matched = false;
  for (int i = 0; i < pairs.size(); i += 2) {
    if (pairs[i] != key) continue;
    matched = true;
    if (overwrite && i + 1 < pairs.size()) pairs[i + 1] = value;
  }
  if (matched) return;
  // A list left with a name and no value gets one first, so that pairs stay aligned.
  if (pairs.size() % 2) pairs.push_back(CATUnicodeString());
  pairs.push_back(key);
  pairs.push_back(value);
}

CATUnicodeString VekPropertySet::getStringPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_STRING);
  return property && property->get_Value() ? *static_cast<CATUnicodeString*>(property->get_Value())
                                           : CATUnicodeString();
}

int VekPropertySet::getIntegerPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_INTEGER);
  return property && property->get_Value() ? *static_cast<int*>(property->get_Value()) : -1;
}

unsigned char VekPropertySet::getBooleanPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_BOOLEAN);
  return property && property->get_Value() ? *static_cast<unsigned char*>(property->get_Value()) : 0;
}

double* VekPropertySet::getMatrixPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_MATRIX);
  return property ? static_cast<double*>(property->get_Value()) : nullptr;
}

TYPVectorCATUnicodeString* VekPropertySet::getDynamicPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_DYNAMIC);
  return property ? static_cast<TYPVectorCATUnicodeString*>(property->get_Value()) : nullptr;
}

TYPVectorCATUnicodeString* VekPropertySet::getStringArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_STRING_ARRAY);
  return property ? static_cast<TYPVectorCATUnicodeString*>(property->get_Value()) : nullptr;
}

TYPVectorInt* VekPropertySet::getIntegerArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_INTEGER_ARRAY);
  return property ? static_cast<TYPVectorInt*>(property->get_Value()) : nullptr;
}

TYPVectorInt* VekPropertySet::getBooleanArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_BOOLEAN_ARRAY);
  return property ? static_cast<TYPVectorInt*>(property->get_Value()) : nullptr;
}

CATBaseUnknown* VekPropertySet::getCATIProductPropertyValue(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_CATIPRODUCT);
  return property ? static_cast<CATBaseUnknown*>(property->get_Value()) : nullptr;
}

CATListValCATUnicodeString* VekPropertySet::getStringListProperty(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_STRING_LIST);
  return property ? static_cast<CATListValCATUnicodeString*>(property->get_Value()) : nullptr;
}

CATUnicodeString VekPropertySet::getPropertyNameByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? property->get_Name() : CATUnicodeString();
}

int VekPropertySet::getPropertyTypeByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? property->get_Type() : -1;
}

CATUnicodeString VekPropertySet::getStringPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getStringPropertyValue(property->get_Name()) : CATUnicodeString();
}

int VekPropertySet::getIntegerPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getIntegerPropertyValue(property->get_Name()) : -1;
}

unsigned char VekPropertySet::getBooleanPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getBooleanPropertyValue(property->get_Name()) : 0;
}

double* VekPropertySet::getMatrixPropertyByIndex(int index) {
  VekProperty* property = getProperty(index);
  return property ? getMatrixPropertyValue(property->get_Name()) : nullptr;
}

const CATUnicodeString* VekPropertySet::findString(const VekPropertyName* name) const {
  return static_cast<const CATUnicodeString*>(
      VekPropertySetLookup::valueOf(*this, name, VekProperty::TYPE_STRING));
}

int VekPropertySet::findInteger(const VekPropertyName* name) const {
  const void* value = VekPropertySetLookup::valueOf(*this, name, VekProperty::TYPE_INTEGER);
  return value ? *static_cast<const int*>(value) : -1;
}

unsigned char VekPropertySet::findBoolean(const VekPropertyName* name) const {
  const void* value = VekPropertySetLookup::valueOf(*this, name, VekProperty::TYPE_BOOLEAN);
  return value ? *static_cast<const unsigned char*>(value) : 0;
}

void VekPropertySet::prefetch(int stage) const {
  if (stage == 0) {
    __builtin_prefetch(this);
  } else if (stage == 1) {
    const char* begin = reinterpret_cast<const char*>(_entries.data());
    const char* end = reinterpret_cast<const char*>(_entries.data() + _entries.size());
    for (const char* line = begin; line < end; line += 64) __builtin_prefetch(line);
  } else if (stage == 2) {
    for (const Entry& entry : _entries) __builtin_prefetch(entry.property);
  } else if (stage == 3) {
    // The texts' blocks (their counts, then their bytes): a reader reads them,
    // a new value lets the old go. Fetched by the address a text holds, not
    // through it: reading the block to find its bytes would wait for it here.
    static_assert(sizeof(CATUnicodeString) == sizeof(const void*), "a text is the address of its block");
    for (const Entry& entry : _entries)
      if (entry.property->_type == VekProperty::TYPE_STRING && entry.property->_p_value) {
        const void* block;
        std::memcpy(&block, entry.property->_p_value, sizeof block);
        if (block) __builtin_prefetch(block);
      }
  }
}

unsigned char VekPropertySet::clearStringArrayProperty(const CATUnicodeString& name) {
  VekProperty* property = VekPropertySetLookup::typed(*this, name, VekProperty::TYPE_STRING_ARRAY);
  if (!property || !property->get_Value()) return 0;
  static_cast<TYPVectorCATUnicodeString*>(property->get_Value())->clear();
  return 1;
}

TYPVectorPVekProperty* VekPropertySet::getProperties(int type) {
  auto* properties = new TYPVectorPVekProperty();
  for (const Entry& entry : _entries)
    if (entry.property->get_Type() == type) properties->push_back(entry.property);
  return properties;
}

CATUnicodeString VekPropertySet::print(int style) {
  CATUnicodeString text;
  for (const Entry& entry : _entries) {
    VekProperty* property = entry.property;
    if (style == 0) {
      text += "\t" + fixedWidth(property->get_Name()) + "\t|\t" + valueText(property) + "\n";
    } else if (style == 1) {
      text += "\t\t\t\t<Attribute Id=\"" + UTILString::genUuid() + "\" InitialValue=\"" +
              valueText(property) + "\" Name=\"" + property->get_Name() + "\"/>\n";
    } else {
      text += "unknown style";
    }
  }
  return text;
}
