/*
 * Gives model components a UID, named properties and two kinds of link to other components. Typed
 * links are filed by type, name and key; the keys of one name are held as a single inline entry, a
 * list or a full map, and the map is made once a caller asks for it or for a listed entry by
 * position. Relation links are VekLink objects filed by relation name, and a newly made one is
 * registered at both ends. Changes to typed links raise _links_version, and a new UID raises the
 * shared _uids_version. The destructor runs release() before its last call to the path listener.
 */
#include "VekComponent.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "EnumLinkType.h"
#include "TYPHash.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorPVekLink.h"
#include "UTILString.h"
#include "VekConstants.h"
#include "VekLink.h"
#include "VekModelMaps.h"
#include "VekPropertyNames.h"
#include "VekPropertySet.h"
#include "VekUtilities.h"

// Shared by all components: a change of any UID raises it, so it cannot tell whose UID changed.
unsigned long VekComponent::_uids_version = 0;
// Null means nobody listens. The second argument is true only from the destructor; false reports a
// written path or a released property set.
VekComponent::PathListener VekComponent::_p_path_listener = nullptr;

namespace {

const CATUnicodeString kNoTag;
const CATUnicodeString kComponentTag("VekComponent");
const CATUnicodeString kMapTag("TYPMapCATUnicodeStringPVoid");
const CATUnicodeString kLinkVectorTag("TYPVectorPVekLink");
const CATUnicodeString kSubMapName("p_sub_map");
const CATUnicodeString kSubSubMapName("p_sub_sub_map");
const CATUnicodeString kReturnedMapName("p_returned_map");

// The key of an occurrence child: its UID followed by its "Parent_Comp".
CATUnicodeString absoluteKey(VekComponent* child) {
  // Interned once, on the first call, so later calls search the set by the ready-made name.
  static const VekPropertyName* const parentComp = VekPropertyNames::intern(_CteVekPROP_PARENT_COMP);
  const VekPropertySet* properties = child->getPropertySet();
  const CATUnicodeString* parent = properties ? properties->findString(parentComp) : nullptr;
  // Example: UID "A" with parent "B" gives "AB", so one UID under two parents yields two distinct
  // keys. Without the property the UID alone is the key.
  return parent ? child->get_UID() + *parent : child->get_UID();
}

// Walks from the start, so the cost grows with the index. A null map, a negative index and one
// past the end all give null.
void* objectAt(TYPMapCATUnicodeStringPVoid* map, int index) {
  if (!map || index < 0) return nullptr;
  int position = 0;
  for (TYPMapCATUnicodeStringPVoidIterator it = map->beginIterator(); !it.end(); it.next())
    if (position++ == index) return it.getObject();
  return nullptr;
}

bool hasUID(VekComponent* component, const CATUnicodeString& uid) {
  return component && component->get_UID() == uid;
}

// Compare gives 0 for texts that differ, so a nonzero result means a match here. For these
// relations addGRMLink makes a new link without looking for an existing one.
bool isAlwaysNewRelation(const CATUnicodeString& relation) {
  return relation.Compare(_CteCATIA_alternateShapeRep_Link_type) != 0 ||
         relation.Compare(_CteCATIA_componentShapeRep_Link_type) != 0 ||
         relation.Compare(_CteREF_CATDESIGNTABLE) != 0;
}

// The property sets' room by kind of component, found by the address of the
// class name's bytes (the names are constants: the few texts of one name take
// a few slots). Full, it gives no hint: only the sets' first blocks differ.
const uint32_t kKindSlots = 64;
// A slot belongs to the first name stored in it and is not given back, so a hint's address can be
// handed out for good.
struct KindRooms {
  std::atomic<const char*> name{nullptr};
  VekPropertySet::RoomsHint hint;
};
KindRooms g_kind_rooms[kKindSlots];

VekPropertySet::RoomsHint* roomsHintOf(const char* name) {
  const auto address = reinterpret_cast<uintptr_t>(name);
  // The mask works because the slot count is a power of two. Example: address 0x1230 gives 0x123 ^
  // 0x1 = 0x122, and its low six bits give slot 34.
  uint32_t i = static_cast<uint32_t>((address >> 4) ^ (address >> 12)) & (kKindSlots - 1);
  for (uint32_t probe = 0; probe < kKindSlots; ++probe, i = (i + 1) & (kKindSlots - 1)) {
    const char* held = g_kind_rooms[i].name.load(std::memory_order_acquire);
    // When another thread takes the slot first, the failed exchange loads that thread's name into
    // held. The test below then still finds the slot if both threads brought the same name.
    if (!held && g_kind_rooms[i].name.compare_exchange_strong(held, name, std::memory_order_acq_rel))
      return &g_kind_rooms[i].hint;
    if (held == name) return &g_kind_rooms[i].hint;
  }
  // All slots hold other names, so the caller has to accept a null hint.
  return nullptr;
}

}  // namespace

// Hands out the set that lives inside the component, after giving it the room hint for this kind.
// The hint is found by the address of the class name's characters and not by their text.
VekPropertySet* VekComponent::firstPropertySet() {
  _properties.set_RoomsHint(roomsHintOf(className().CastToCharPtr()));
  return &_properties;
}

VekComponent::VekComponent()
    : _p_property_set(nullptr), _p_grm_names(nullptr), _type_buckets(0), _links_version(0) {}

VekComponent::~VekComponent() {
  release();
  // Comes after release(), which may itself have reported false. A component that had a property
  // set thus gives two calls, false and then true, and the listener must drop the pointer at the
  // second.
  if (_p_path_listener) _p_path_listener(this, true);
}

// The cached hash must be dropped with the old UID, or keyHash would file new links under a stale
// hash. Links already made keep the key they were made with, as nothing here files them again.
void VekComponent::set_UID(CATUnicodeString uid) {
  _uid = uid;
  _uid_hashed = false;
  ++_uids_version;
}

// isAKindOf's answers for these two names, without its walk of the other
// kinds first: the base class or its CATIA-side counterpart.
unsigned char VekComponent::isAbsolute() const {
  return instanceOf(_CteVekABSOLUTEOCCURRENCE_CLASSNAME) ||
         instanceOf(_CteRQ3CAAVekABSOLUTEOCCURRENCE_CLASSNAME);
}

unsigned char VekComponent::isWorkSpace() const {
  return instanceOf(_CteVekWORKSPACE_CLASSNAME) || instanceOf(_CteRQ3CAAVekWORKSPACE_CLASSNAME);
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void VekComponent::pathPropertyWritten(const CATUnicodeString& name) {
  // Built once, so the comparison on each write makes no new string. The listener is called
  // without a null test, so the caller must know that one is set.
  static const CATUnicodeString path(kListenedPathName);
  if (name == path) _p_path_listener(this, false);
}

// The value is stored before propertyWritten runs, so a listener that reads the property back sees
// the new value. The other adders keep the same order.
void VekComponent::addStringProperty(const CATUnicodeString& name, const CATUnicodeString& value) {
  propertySet()->addStringProperty(name, value);
  propertyWritten(name);
}
void VekComponent::addIntegerProperty(const CATUnicodeString& name, int value) {
  propertySet()->addIntegerProperty(name, value);
  propertyWritten(name);
}
void VekComponent::addBooleanProperty(const CATUnicodeString& name, unsigned char value) {
  propertySet()->addBooleanProperty(name, value);
  propertyWritten(name);
}
void VekComponent::addMatrixProperty(const CATUnicodeString& name, const double matrix[16]) {
  propertySet()->addMatrixProperty(name, matrix);
  propertyWritten(name);
}
void VekComponent::addDynamicProperty(const CATUnicodeString& name, const CATUnicodeString& key,
                                      const CATUnicodeString& value, unsigned char overwrite) {
  propertySet()->addDynamicProperty(name, key, value, overwrite);
  propertyWritten(name);
}
void VekComponent::addStringArrayProperty(const CATUnicodeString& name, const CATUnicodeString& element) {
  propertySet()->addStringArrayProperty(name, element);
  propertyWritten(name);
}
void VekComponent::addStringListProperty(const CATUnicodeString& name, CATListValCATUnicodeString list) {
  propertySet()->addStringListProperty(name, list);
  propertyWritten(name);
}
void VekComponent::addIntegerArrayProperty(const CATUnicodeString& name, int element) {
  propertySet()->addIntegerArrayProperty(name, element);
  propertyWritten(name);
}
void VekComponent::addBooleanArrayProperty(const CATUnicodeString& name, unsigned char element) {
  propertySet()->addBooleanArrayProperty(name, element);
  propertyWritten(name);
}

// Reading does not create a property set. Without one, the getters answer with an empty string, -1
// for integers and types, 0 for booleans and counts, and null for pointers.
CATUnicodeString VekComponent::getStringProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getStringPropertyValue(name) : CATUnicodeString();
}
// The -1 for a missing set cannot be told from a stored -1.
int VekComponent::getIntegerProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getIntegerPropertyValue(name) : -1;
}
unsigned char VekComponent::getBooleanProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getBooleanPropertyValue(name) : 0;
}
double* VekComponent::getMatrixProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getMatrixPropertyValue(name) : nullptr;
}
TYPVectorCATUnicodeString* VekComponent::getDynamicProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getDynamicPropertyValue(name) : nullptr;
}
TYPVectorCATUnicodeString* VekComponent::getStringArrayProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getStringArrayProperty(name) : nullptr;
}
CATListValCATUnicodeString* VekComponent::getStringListProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getStringListProperty(name) : nullptr;
}
TYPVectorInt* VekComponent::getIntegerArrayProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getIntegerArrayProperty(name) : nullptr;
}
TYPVectorInt* VekComponent::getBooleanArrayProperty(const CATUnicodeString& name) {
  return _p_property_set ? _p_property_set->getBooleanArrayProperty(name) : nullptr;
}
int VekComponent::getPropertiesCount() { return _p_property_set ? _p_property_set->getPropertiesCount() : 0; }
CATUnicodeString VekComponent::getPropertyNameByIndex(int index) {
  return _p_property_set ? _p_property_set->getPropertyNameByIndex(index) : CATUnicodeString();
}
int VekComponent::getPropertyTypeByIndex(int index) {
  return _p_property_set ? _p_property_set->getPropertyTypeByIndex(index) : -1;
}
CATUnicodeString VekComponent::getStringPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getStringPropertyByIndex(index) : CATUnicodeString();
}
int VekComponent::getIntegerPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getIntegerPropertyByIndex(index) : -1;
}
unsigned char VekComponent::getBooleanPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getBooleanPropertyByIndex(index) : 0;
}
double* VekComponent::getMatrixPropertyByIndex(int index) {
  return _p_property_set ? _p_property_set->getMatrixPropertyByIndex(index) : nullptr;
}

// ---------------------------------------------------------------------------
// Typed links
// ---------------------------------------------------------------------------

VekComponent::KeyMap& VekComponent::KeyMaps::push_back(KeyMap map) {
  // The first kInline maps stand inside the object and the rest in _more, while _count covers
  // both. A reference into _more lasts only until the vector grows, so it must not be kept across
  // another insertion.
  if (_count < kInline) {
    _first[_count] = std::move(map);
    return _first[_count++];
  }
  _more.push_back(std::move(map));
  ++_count;
  return _more.back();
}

VekComponent::KeyMap& VekComponent::KeyMaps::add(int type, const CATUnicodeString& name,
                                                 const CATUnicodeString& key, VekComponent* target) {
  // Written where it goes, without a map made and moved there.
  KeyMap& map = _count < kInline ? _first[_count] : _more.emplace_back();
  // Raised only after the slot is chosen, because the choice above reads the old count.
  ++_count;
  map.type = type;
  map.name = name;
  // With both pointers null the entry is in its smallest form: one key and one target, with no
  // allocated container.
  map.keys = nullptr;
  map.key = key;
  map.target = target;
  map.listed = nullptr;
  return map;
}

// Moves the survivors out and puts them back in order, so the inline places fill up first again,
// as find expects. It does not free the containers of the dropped entries: removeComponents does
// that beforehand.
void VekComponent::KeyMaps::eraseType(int type) {
  std::vector<KeyMap> kept;
  for (size_t i = 0; i < _count; ++i)
    if ((*this)[i].type != type) kept.push_back(std::move((*this)[i]));
  clear();
  for (KeyMap& map : kept) push_back(std::move(map));
}

// Forgets the entries without deleting their key containers. eraseType depends on this, since the
// entries it moved away still use the same pointers; other callers must run freeKeys first.
void VekComponent::KeyMaps::clear() {
  for (size_t i = 0; i < _count && i < kInline; ++i) _first[i] = KeyMap{};
  // The swap gives back the vector's memory, which clear() on it would keep.
  std::vector<KeyMap>().swap(_more);
  _count = 0;
}

VekComponent::KeyMap* VekComponent::KeyMaps::find(int type, const CATUnicodeString& name) {
  // Those inside first, then the rest: no test of where each one stands.
  const size_t inside = _count < kInline ? _count : kInline;
  for (size_t i = 0; i < inside; ++i)
    if (_first[i].type == type && _first[i].name == name) return &_first[i];
  for (KeyMap& map : _more)
    if (map.type == type && map.name == name) return &map;
  return nullptr;
}

// Computed on first use and kept until set_UID drops it, so linking one component from many places
// hashes its UID once.
uint32_t VekComponent::uidHash() {
  if (!_uid_hashed) {
    _uid_hash = TYPHashText(_uid);
    _uid_hashed = true;
  }
  return _uid_hash;
}

// The result must equal TYPHashText(key) in either case, because KeyList::targetOf hashes the key
// it looks for that way.
uint32_t VekComponent::keyHash(VekComponent* target, const CATUnicodeString& key) {
  // Most keys share the UID's block (equal at once); an occurrence's is longer.
  return target && key == target->_uid ? target->uidHash() : TYPHashText(key);
}

VekComponent::KeyMap* VekComponent::keyMap(int type, const CATUnicodeString& name) {
  return _key_maps.find(type, name);
}

// The entries of a key map past its first, in the order they came: what a
// map holds, at a fraction of its cost (a pair is an object and a block each).
struct VekComponent::KeyList {
  // The hash is kept beside the key so that a larger slot table can be filled without hashing the
  // texts again.
  struct Keyed {
    CATUnicodeString key;
    uint32_t hash;
    VekComponent* target;
  };
  // Only ever appended to, so the positions stored in slots stay right.
  std::vector<Keyed> entries;
  // Positions + 1 by hash (open addressing, at most half full), once the list
  // is long enough for a walk to cost more; empty before.
  std::vector<uint32_t> slots;
  // Up to 8 entries are searched one by one; the ninth brings in the slot table.
  static const size_t kWalked = 8;

  // Whether the map would refuse the key: one of the same hash that is the
  // same but for letter case, or the same.
  bool refuses(const CATUnicodeString& key, uint32_t hash) const {
    // The hash is compared first, so two keys that differ only in letter case are both accepted
    // when their hashes differ.
    return find(hash, [&](const Keyed& keyed) { return keyed.key.Compare(key) >= 1; }) != nullptr;
  }
  VekComponent* targetOf(const CATUnicodeString& key) const {
    // Unlike refuses, this wants an exact match, so a key turned away for its letter case alone is
    // not found here. A short list compares the texts and needs no hash.
    if (slots.empty()) {
      for (const Keyed& keyed : entries)
        if (keyed.key == key) return keyed.target;
      return nullptr;
    }
    const Keyed* found = find(TYPHashText(key), [&](const Keyed& keyed) { return keyed.key == key; });
    return found ? found->target : nullptr;
  }
  // Does not look for duplicates, so the caller must have asked refuses first.
  void add(const CATUnicodeString& key, uint32_t hash, VekComponent* target) {
    entries.push_back(Keyed{key, hash, target});
    if (entries.size() <= kWalked) return;
    // Example: entry 9 makes a table of 32 slots, entry 16 still fits as 2 * 16 = 32, and entry 17
    // doubles it to 64. Sizes stay powers of two, which the masks below need.
    if (2 * entries.size() > slots.size()) {
      slots.assign(slots.empty() ? 4 * kWalked : 2 * slots.size(), 0);
      // A new size changes the mask and with it each entry's home slot, so all are placed again,
      // the new one included.
      for (size_t i = 0; i < entries.size(); ++i) place(entries[i].hash, static_cast<uint32_t>(i));
    } else {
      place(hash, static_cast<uint32_t>(entries.size() - 1));
    }
  }

 private:
  template <class Test>
  const Keyed* find(uint32_t hash, Test passes) const {
    if (slots.empty()) {
      for (const Keyed& keyed : entries)
        if (keyed.hash == hash && passes(keyed)) return &keyed;
      return nullptr;
    }
    const size_t mask = slots.size() - 1;
    // Slot value 0 means free and ends the search. As the table is at most half full, there is
    // always such a slot and the loop stops.
    for (size_t i = hash & mask; slots[i]; i = (i + 1) & mask) {
      const Keyed& keyed = entries[slots[i] - 1];
      if (keyed.hash == hash && passes(keyed)) return &keyed;
    }
    return nullptr;
  }
  // Steps to the next free slot and wraps round at the end. It relies on add having left room, or
  // the loop would not end.
  void place(uint32_t hash, uint32_t position) {
    const size_t mask = slots.size() - 1;
    size_t i = hash & mask;
    while (slots[i]) i = (i + 1) & mask;
    // Stored one higher, so that position 0 is not taken for a free slot.
    slots[i] = position + 1;
  }
};

// Turns the entry into its full map on first use and returns that same map afterwards. Later links
// go straight into it, so a caller's pointer shows them too, and it stays valid until
// removeComponents or release frees it.
TYPMapCATUnicodeStringPVoid* VekComponent::keysOf(KeyMap& map) {
  if (!map.keys) {
    // A new map holds none of these keys, which are all distinct to it. It
    // takes at once the buckets it would have doubled to as they came (past
    // two keys each): a bucket keeps its keys in the order they came either way.
    int buckets = VekModelMaps::kLinkBuckets;
    // Example: from a start of 4 buckets, 20 entries would double it to 8 and then to 16, where 20
    // is no longer above 32.
    if (map.listed)
      while (map.listed->entries.size() > 2 * static_cast<size_t>(buckets)) buckets *= 2;
    map.keys = new TYPMapCATUnicodeStringPVoid(kSubSubMapName, buckets);
    if (map.listed) {
      map.keys->reservePairs(static_cast<int>(map.listed->entries.size()));
      // The stored hashes are passed on, and the list's order is kept so that each bucket is
      // filled in order of arrival.
      for (const KeyList::Keyed& keyed : map.listed->entries)
        map.keys->insertAbsent(keyed.key, keyed.hash, keyed.target, kComponentTag);
      delete map.listed;
      map.listed = nullptr;
    } else {
      map.keys->insertAbsent(map.key, keyHash(map.target, map.key), map.target, kComponentTag);
    }
    // The inline pair is emptied because the map now holds the entry; from here on keys being set
    // decides how the entry is read.
    map.key = CATUnicodeString();
    map.target = nullptr;
  }
  return map.keys;
}

// Takes an entry without a full map from one key to several. It returns 1 when the key was added
// and 0 when it was refused, so insertTyped can treat it like the map's own insertAbsent.
int VekComponent::addListed(KeyMap& map, const CATUnicodeString& key, VekComponent* target) {
  if (!map.listed) {
    // The single entry goes in first, to keep the order of arrival and to be there when the new
    // key is checked against it.
    map.listed = new KeyList();
    map.listed->entries.reserve(4);
    map.listed->add(map.key, keyHash(map.target, map.key), map.target);
    map.key = CATUnicodeString();
    map.target = nullptr;
  }
  const uint32_t hash = keyHash(target, key);
  // A refusal right after the list was made leaves a list of one entry, which the readers handle
  // like any other.
  if (map.listed->refuses(key, hash)) return 0;
  map.listed->add(key, hash, target);
  return 1;
}

// Both pointers are cleared, so a second call does nothing.
void VekComponent::freeKeys(KeyMap& map) {
  delete map.keys;
  delete map.listed;
  map.keys = nullptr;
  map.listed = nullptr;
}

// Looks in whichever form the entry has, without building the map, so a look-up by key stays
// cheap. A key that is not there gives null in all three forms.
VekComponent* VekComponent::targetOf(const KeyMap& map, const CATUnicodeString& key) {
  if (map.keys) return static_cast<VekComponent*>(map.keys->find(key, kNoTag));
  if (map.listed) return map.listed->targetOf(key);
  return map.key == key ? map.target : nullptr;
}

VekComponent* VekComponent::targetAt(KeyMap& map, int index) {
  // By position the map's order is asked for: the map, made from the list.
  if (map.keys || map.listed) return static_cast<VekComponent*>(objectAt(keysOf(map), index));
  // A single entry has only position 0, so no map is needed to answer.
  return index == 0 ? map.target : nullptr;
}

int VekComponent::countOf(const KeyMap& map) {
  if (map.keys) return map.keys->size();
  // An entry with neither container holds its one inline target, hence 1.
  return map.listed ? static_cast<int>(map.listed->entries.size()) : 1;
}

// Typed links all come in here. A null target is ignored and a key already present keeps its first
// target; neither case raises _links_version. The caller is not told whether the link was added.
void VekComponent::insertTyped(VekComponent* target, int type, const CATUnicodeString& name,
                               const CATUnicodeString& key) {
  if (!target) return;
  // A nonzero value also tells release() that there may be typed links to free.
  if (!_type_buckets) _type_buckets = VekModelMaps::kStoreBuckets;
  if (KeyMap* map = keyMap(type, name)) {
    // Repeating the only link is the cheap case: it ends here, before a list is made for it.
    if (!map->keys && !map->listed && map->key == key) return;
    // A key the map holds is refused by the table itself (its targets are never
    // null): no look-up before.
    if (map->keys ? map->keys->insertAbsent(key, keyHash(target, key), target, kComponentTag)
                  : addListed(*map, key, target))
      ++_links_version;
    return;
  }
  bool newType = true;
  for (size_t i = 0; i < _key_maps.size(); ++i) {
    const KeyMap& map = _key_maps[i];
    if (map.type != type) continue;
    newType = false;
    // The map of names refuses one that differs only in letter case and hashes alike.
    if (TYPMapCATUnicodeStringPVoid::refusesBeside(map.name, name)) return;
  }
  if (newType) {
    // Starts at 1 for the type about to be added, then counts each type already present at its
    // first appearance.
    size_t types = 1;
    for (size_t i = 0; i < _key_maps.size(); ++i) {
      bool seen = false;
      for (size_t j = 0; j < i && !seen; ++j) seen = _key_maps[j].type == _key_maps[i].type;
      if (!seen) ++types;
    }
    // Example: with 4 buckets, eight types are accepted as they are and the ninth doubles the
    // number to 8. print() sorts the types by this number.
    if (types > 2 * static_cast<size_t>(_type_buckets)) _type_buckets *= 2;
  }
  KeyMap& added = _key_maps.add(type, name, key, target);
  ++_links_version;
  // A map of names already built for this type must get the new name, or callers of
  // getComponents(type) would miss it. The reference is still good, as nothing was added since.
  for (const NameMap& names : _name_maps)
    if (names.type == type) names.names->insert(name, keysOf(added), kMapTag);
}

// Maps got earlier from getComponents for this type are deleted here, so callers must not use them
// afterwards. An unknown type changes nothing, not even _links_version.
void VekComponent::removeComponents(int type) {
  bool found = false;
  for (size_t i = 0; i < _key_maps.size(); ++i)
    if (_key_maps[i].type == type) {
      // Must come before eraseType, which drops the pointers without freeing them.
      freeKeys(_key_maps[i]);
      found = true;
    }
  if (!found) return;
  _key_maps.eraseType(type);
  // Deleted before remove_if, which shifts the kept elements and leaves unspecified values at the
  // end.
  for (const NameMap& names : _name_maps)
    if (names.type == type) delete names.names;
  _name_maps.erase(std::remove_if(_name_maps.begin(), _name_maps.end(),
                                  [type](const NameMap& names) { return names.type == type; }),
                   _name_maps.end());
  ++_links_version;
}

// Files the link under the target's UID at the time of the call.
void VekComponent::addComponent(VekComponent* target, int type, const CATUnicodeString& name) {
  if (target) insertTyped(target, type, name, target->_uid);
}

void VekComponent::addChildrenComponent(VekComponent* target, int type) {
  addComponent(target, type, _CteLINKNAME_CHILD);
}

void VekComponent::addParentComponent(VekComponent* target, int type) {
  addComponent(target, type, _CteLINKNAME_PARENT);
}

// The key is read from the child now, so its UID and "Parent_Comp" must already be set.
void VekComponent::addAbsolute(VekComponent* child, int type, const CATUnicodeString& name) {
  if (child) insertTyped(child, type, name, absoluteKey(child));
}

// The key comes from this component and not from the parent. While that key stays the same, a
// second parent under the same type and name is therefore refused.
void VekComponent::addParentAbsolute(VekComponent* parent, int type, const CATUnicodeString& name) {
  if (parent) insertTyped(parent, type, name, absoluteKey(this));
}

// Builds the map from names to key maps on first request and keeps it for the next one;
// insertTyped then keeps it complete. The component owns it, and removeComponents or release
// deletes it. A type without links gives null, and that answer is not stored.
TYPMapCATUnicodeStringPVoid* VekComponent::getComponents(int type) {
  for (const NameMap& names : _name_maps)
    if (names.type == type) return names.names;
  TYPMapCATUnicodeStringPVoid* names = nullptr;
  // Filled in the order the names came, it holds them in the order it would
  // have had from the first.
  for (size_t i = 0; i < _key_maps.size(); ++i) {
    KeyMap& map = _key_maps[i];
    if (map.type != type) continue;
    if (!names) names = new TYPMapCATUnicodeStringPVoid(kSubMapName, VekModelMaps::kLinkBuckets);
    // Puts each entry of the type into its full form, because the map of names needs a map to
    // point to.
    names->insert(map.name, keysOf(map), kMapTag);
  }
  if (names) _name_maps.push_back(NameMap{type, names});
  return names;
}

// Asking for the map makes it, so code that needs one target or a count does better with
// getComponent or the count methods.
TYPMapCATUnicodeStringPVoid* VekComponent::getComponents(int type, const CATUnicodeString& name) {
  KeyMap* map = keyMap(type, name);
  return map ? keysOf(*map) : nullptr;
}

VekComponent* VekComponent::getComponent(int type, CATUnicodeString name, CATUnicodeString key) {
  KeyMap* map = keyMap(type, name);
  return map ? targetOf(*map, key) : nullptr;
}

// Returns the key map of the name at that position, not a component, and builds the type's map of
// names if needed.
TYPMapCATUnicodeStringPVoid* VekComponent::getComponent(int type, CATUnicodeString name, int index) {
  return static_cast<TYPMapCATUnicodeStringPVoid*>(objectAt(getComponents(type), index));
}

TYPMapCATUnicodeStringPVoid* VekComponent::getChildrenComponents(int type) {
  return getComponents(type, _CteLINKNAME_CHILD);
}

TYPMapCATUnicodeStringPVoid* VekComponent::getParentComponents(int type) {
  return getComponents(type, _CteLINKNAME_PARENT);
}

// -1 means that no link was filed under the child name for this type.
int VekComponent::getChildrenCount(int type) {
  KeyMap* map = keyMap(type, _CteLINKNAME_CHILD);
  return map ? countOf(*map) : -1;
}

int VekComponent::getParentsCount(int type) {
  KeyMap* map = keyMap(type, _CteLINKNAME_PARENT);
  return map ? countOf(*map) : -1;
}

// With several links, first means first in the full map's order, which need not be the order they
// were added in.
VekComponent* VekComponent::getFirstComponent(int type, const CATUnicodeString& name) {
  KeyMap* map = keyMap(type, name);
  return map ? targetAt(*map, 0) : nullptr;
}

VekComponent* VekComponent::getChildrenComponent(int type, int index) {
  KeyMap* map = keyMap(type, _CteLINKNAME_CHILD);
  return map ? targetAt(*map, index) : nullptr;
}

VekComponent* VekComponent::getParentComponent(int type, int index) {
  KeyMap* map = keyMap(type, _CteLINKNAME_PARENT);
  return map ? targetAt(*map, index) : nullptr;
}

VekComponent* VekComponent::getChildrenComponent(int type, CATUnicodeString key) {
  return getComponent(type, _CteLINKNAME_CHILD, key);
}

VekComponent* VekComponent::getParentComponent(int type, CATUnicodeString key) {
  return getComponent(type, _CteLINKNAME_PARENT, key);
}

// key1 is only a condition: unless it leads to a child the result is null. key2 is then looked up
// in the same map, among this component's own children.
VekComponent* VekComponent::getChildrenComponent(int type, CATUnicodeString key1, CATUnicodeString key2) {
  KeyMap* map = keyMap(type, _CteLINKNAME_CHILD);
  if (!map || !targetOf(*map, key1)) return nullptr;
  return targetOf(*map, key2);
}

// ---------------------------------------------------------------------------
// Relation links
// ---------------------------------------------------------------------------

TYPMapCATUnicodeStringPVoid* VekComponent::grmNameMap() { return _p_grm_names; }

// Appends without looking for duplicates, and only at this end; the overload taking a secondary
// registers both ends.
void VekComponent::addGRMLink(VekLink* link) {
  if (!link) return;
  if (!_p_grm_names) _p_grm_names = new TYPMapCATUnicodeStringPVoid(kSubMapName, VekModelMaps::kLinkBuckets);
  TYPMapCATUnicodeStringPVoid* names = _p_grm_names;
  CATUnicodeString relation = link->get_Name();
  auto* links = static_cast<TYPVectorPVekLink*>(names->find(relation, kNoTag));
  if (!links) {
    links = new TYPVectorPVekLink();
    names->insert(relation, links, kLinkVectorTag);
  }
  links->push_back(link);
}

// Returns the existing link to the same secondary if there is one, else makes a link with this
// component as primary. Relations for which isAlwaysNewRelation holds skip the search. A null
// secondary gives null.
VekLink* VekComponent::addGRMLink(CATUnicodeString relation, VekComponent* secondary) {
  if (!secondary) return nullptr;
  if (!isAlwaysNewRelation(relation)) {
    if (TYPVectorPVekLink* candidates = getGRMLinksWhereUsedAsPrimary(relation, secondary->get_ClassName())) {
      VekLink* found = nullptr;
      for (int i = 0; i < candidates->size() && !found; ++i)
        if ((*candidates)[i]->get_Secondary() == secondary) found = (*candidates)[i];
      // The candidates vector was made for this call, so it is freed before either way out; the
      // links in it are not touched.
      delete candidates;
      if (found) return found;
    }
  }
  auto* link = new VekLink(GRM_LINK, relation, this, secondary);
  addGRMLink(link);
  // Both ends hold the same VekLink object, so it can be found from either component.
  secondary->addGRMLink(link);
  return link;
}

TYPMapCATUnicodeStringPVoid* VekComponent::getAllGRMLinks() { return grmNameMap(); }

// The vector belongs to this component and must not be deleted by the caller. The overload with
// two classes returns a new vector instead, which the caller has to free.
TYPVectorPVekLink* VekComponent::getGRMLinks(CATUnicodeString relation) {
  TYPMapCATUnicodeStringPVoid* names = grmNameMap();
  return names ? static_cast<TYPVectorPVekLink*>(names->find(relation, kNoTag)) : nullptr;
}

namespace {

// A new vector of the links whose primary is a kind of class1 or whose
// secondary is a kind of class2.
TYPVectorPVekLink* filterByKind(TYPVectorPVekLink& links, const CATUnicodeString& class1,
                                const CATUnicodeString& class2) {
  // One matching end is enough, and a null end does not match.
  auto* result = new TYPVectorPVekLink();
  for (int i = 0; i < links.size(); ++i) {
    VekLink* link = links[i];
    VekComponent* primary = link->get_Primary();
    VekComponent* secondary = link->get_Secondary();
    if ((primary && primary->isAKindOf(class1)) || (secondary && secondary->isAKindOf(class2)))
      result->push_back(link);
  }
  return result;
}

}  // namespace

TYPVectorPVekLink* VekComponent::getGRMLinks(CATUnicodeString relation, CATUnicodeString class1,
                                             CATUnicodeString class2) {
  TYPVectorPVekLink* links = getGRMLinks(relation);
  // Null means the relation is unknown here; a known relation without a match gives an empty
  // vector.
  return links ? filterByKind(*links, class1, class2) : nullptr;
}

// The map and the vectors in it are new and belong to the caller, while the links stay shared. A
// relation with no matching link keeps its name with an empty vector.
TYPMapCATUnicodeStringPVoid* VekComponent::getAllGRMLinks(CATUnicodeString class1, CATUnicodeString class2) {
  TYPMapCATUnicodeStringPVoid* names = grmNameMap();
  if (!names) return nullptr;
  auto* result = new TYPMapCATUnicodeStringPVoid(kReturnedMapName, VekModelMaps::kLinkBuckets);
  for (TYPMapCATUnicodeStringPVoidIterator it = names->beginIterator(); !it.end(); it.next()) {
    auto* links = static_cast<TYPVectorPVekLink*>(it.getObject());
    if (!links) continue;
    TYPVectorPVekLink* filtered = filterByKind(*links, class1, class2);
    // A refused vector has no other holder and would leak.
    if (!result->insert(it.getKey(), filtered, kLinkVectorTag)) delete filtered;
  }
  return result;
}

// The answer is in the argument, which is emptied first; the return value is 0 in every case.
long VekComponent::getAllLinks(TYPVectorPVekLink& links) {
  links.clear();
  TYPMapCATUnicodeStringPVoid* names = grmNameMap();
  if (!names) return 0;
  for (TYPMapCATUnicodeStringPVoidIterator it = names->beginIterator(); !it.end(); it.next()) {
    auto* vector = static_cast<TYPVectorPVekLink*>(it.getObject());
    if (!vector) continue;
    for (int i = 0; i < vector->size(); ++i) links.push_back((*vector)[i]);
  }
  return 0;
}

// Compares both ends by UID rather than by address, so another object with the same UID matches
// too. The first fit in the order of linking is returned.
VekLink* VekComponent::getGRMLinksWhereUsedAsPrimary(CATUnicodeString relation, VekComponent* secondary) {
  TYPVectorPVekLink* links = getGRMLinks(relation);
  if (!links || !secondary) return nullptr;
  CATUnicodeString secondaryUID = secondary->get_UID();
  for (int i = 0; i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    if (hasUID(link->get_Primary(), _uid) && hasUID(link->get_Secondary(), secondaryUID)) return link;
  }
  return nullptr;
}

// Searches all relations. The result is a new vector for the caller to free, and it is empty, not
// null, when nothing fits or the secondary is null.
TYPVectorPVekLink* VekComponent::getGRMLinksWhereUsedAsPrimary(VekComponent* secondary) {
  auto* result = new TYPVectorPVekLink();
  TYPMapCATUnicodeStringPVoid* names = grmNameMap();
  if (!names || !secondary) return result;
  CATUnicodeString secondaryUID = secondary->get_UID();
  for (TYPMapCATUnicodeStringPVoidIterator it = names->beginIterator(); !it.end(); it.next()) {
    auto* links = static_cast<TYPVectorPVekLink*>(it.getObject());
    for (int i = 0; links && i < links->size(); ++i) {
      VekLink* link = (*links)[i];
      if (hasUID(link->get_Primary(), _uid) && hasUID(link->get_Secondary(), secondaryUID))
        result->push_back(link);
    }
  }
  return result;
}

// Null means no links under the relation at all; otherwise the caller gets a new vector to free,
// which may be empty.
TYPVectorPVekLink* VekComponent::getGRMLinksWhereUsedAsPrimary(CATUnicodeString relation,
                                                               CATUnicodeString className) {
  TYPVectorPVekLink* links = getGRMLinks(relation);
  if (!links) return nullptr;
  auto* result = new TYPVectorPVekLink();
  // A nonzero Compare means the names match, as in isAlwaysNewRelation.
  if (relation.Compare(_CteREF_CATDESIGNTABLE) != 0) {
    // Design tables: every link of the name, unfiltered.
    for (int i = 0; i < links->size(); ++i) result->push_back((*links)[i]);
    return result;
  }
  // A link whose secondary object already came with an earlier link is passed
  // over: a short list is searched, a long one hashed (most lists are short,
  // and this is asked of every document of a save for each kind of link).
  const int count = links->size();
  const int kShort = 16;
  const VekComponent* seenShort[kShort];
  int seenCount = 0;
  std::unordered_set<const VekComponent*> seenLong;
  auto firstTime = [&](const VekComponent* secondary) {
    // Only lists of at most 16 links get past this test, and each link adds at most one entry, so
    // the array of 16 cannot overflow.
    if (count > kShort) return seenLong.insert(secondary).second;
    for (int i = 0; i < seenCount; ++i)
      if (seenShort[i] == secondary) return false;
    seenShort[seenCount++] = secondary;
    return true;
  };
  for (int i = 0; i < count; ++i) {
    VekLink* link = (*links)[i];
    VekComponent* secondary = link->get_Secondary();
    // The secondary is marked before the tests below, so a link that then fails them still uses it
    // up for the links that follow.
    if (!firstTime(secondary)) continue;
    if (hasUID(link->get_Primary(), _uid) && secondary && secondary->isAKindOf(className))
      result->push_back(link);
  }
  return result;
}

// Unlike the overload with a class name, this does not give null for an unknown relation but an
// empty vector, and it keeps links with a repeated secondary.
TYPVectorPVekLink* VekComponent::getGRMLinksWhereUsedAsPrimary(CATUnicodeString relation) {
  auto* result = new TYPVectorPVekLink();
  TYPVectorPVekLink* links = getGRMLinks(relation);
  for (int i = 0; links && i < links->size(); ++i)
    if (hasUID((*links)[i]->get_Primary(), _uid)) result->push_back((*links)[i]);
  return result;
}

// The mirror of the primary search: the given component must be the primary and this one the
// secondary, both compared by UID.
VekLink* VekComponent::getGRMLinksWhereUsedAsSecondary(CATUnicodeString relation, VekComponent* primary) {
  TYPVectorPVekLink* links = getGRMLinks(relation);
  if (!links || !primary) return nullptr;
  CATUnicodeString primaryUID = primary->get_UID();
  for (int i = 0; i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    if (hasUID(link->get_Primary(), primaryUID) && hasUID(link->get_Secondary(), _uid)) return link;
  }
  return nullptr;
}

TYPVectorPVekLink* VekComponent::getGRMLinksWhereUsedAsSecondary(VekComponent* primary) {
  auto* result = new TYPVectorPVekLink();
  TYPMapCATUnicodeStringPVoid* names = grmNameMap();
  if (!names || !primary) return result;
  CATUnicodeString primaryUID = primary->get_UID();
  for (TYPMapCATUnicodeStringPVoidIterator it = names->beginIterator(); !it.end(); it.next()) {
    auto* links = static_cast<TYPVectorPVekLink*>(it.getObject());
    for (int i = 0; links && i < links->size(); ++i) {
      VekLink* link = (*links)[i];
      if (hasUID(link->get_Primary(), primaryUID) && hasUID(link->get_Secondary(), _uid))
        result->push_back(link);
    }
  }
  return result;
}

// Keeps each link that fits, even when several come from the same primary, and has no exception
// for design tables.
TYPVectorPVekLink* VekComponent::getGRMLinksWhereUsedAsSecondary(CATUnicodeString relation,
                                                                 CATUnicodeString className) {
  TYPVectorPVekLink* links = getGRMLinks(relation);
  if (!links) return nullptr;
  auto* result = new TYPVectorPVekLink();
  for (int i = 0; i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    VekComponent* primary = link->get_Primary();
    if (hasUID(link->get_Secondary(), _uid) && primary && primary->isAKindOf(className))
      result->push_back(link);
  }
  return result;
}

TYPVectorPVekLink* VekComponent::getGRMLinksWhereUsedAsSecondary(CATUnicodeString relation) {
  auto* result = new TYPVectorPVekLink();
  TYPVectorPVekLink* links = getGRMLinks(relation);
  for (int i = 0; links && i < links->size(); ++i)
    if (hasUID((*links)[i]->get_Secondary(), _uid)) result->push_back((*links)[i]);
  return result;
}

// Stops at the first fit and allocates no result vector, so it is cheaper than fetching the links
// to see whether there are any.
unsigned char VekComponent::hasGRMLinkWhereUsedAsSecondary(CATUnicodeString relation,
                                                           CATUnicodeString className) {
  TYPVectorPVekLink* links = getGRMLinks(relation);
  for (int i = 0; links && i < links->size(); ++i) {
    VekLink* link = (*links)[i];
    VekComponent* primary = link->get_Primary();
    if (hasUID(link->get_Secondary(), _uid) && primary && primary->isAKindOf(className)) return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Release and dumps
// ---------------------------------------------------------------------------

void VekComponent::release() {
  // Zero means no typed link was inserted since the last release, so there is nothing to free and
  // _links_version stays as it is.
  if (_type_buckets) {
    // The key containers go before _key_maps.clear(), which would lose the pointers to them.
    for (size_t i = 0; i < _key_maps.size(); ++i) freeKeys(_key_maps[i]);
    for (const NameMap& names : _name_maps) delete names.names;
    _key_maps.clear();
    std::vector<NameMap>().swap(_name_maps);
    _type_buckets = 0;
    ++_links_version;
  }
  if (_p_grm_names) {
    // Deletes the vectors but not the links in them, since the component at the other end may hold
    // the same objects.
    for (TYPMapCATUnicodeStringPVoidIterator it = _p_grm_names->beginIterator(); !it.end(); it.next())
      delete static_cast<TYPVectorPVekLink*>(it.getObject());
    delete _p_grm_names;
    _p_grm_names = nullptr;
  }
  if (_p_property_set) {
    // Released rather than deleted, because the set may be the member handed out by
    // firstPropertySet.
    _p_property_set->release();
    _p_property_set = nullptr;
    // The pointer is already null here, so a listener that asks for the path gets an empty string.
    if (_p_path_listener) _p_path_listener(this, false);
  }
}

// Example: class "VekItem" with UID "12" gives "VekItem12". In the XML form of print this
// identifies the component in Class and Usage elements.
CATUnicodeString VekComponent::dumpId() { return get_ClassName() + _uid; }

// Style 0 writes plain text and style 1 writes XML elements; any other value yields "unknown
// style" for the component and again for each typed link. Printing goes through getComponents, so
// it builds the full maps of the typed links it visits.
CATUnicodeString VekComponent::print(int style) {
  CATUnicodeString text;
  CATUnicodeString id = dumpId();
  if (style == 0) {
    text += _uid + "\n";
    text += _p_property_set ? _p_property_set->print(0) : CATUnicodeString("_p_property_set is NULL\n");
  } else if (style == 1) {
    text += "\t\t<Class Id=\"" + id + "\" Name=\"" + get_ClassName() + "::" + _uid + "\">\n";
    text += "\t\t\t<ModelChildren>\n";
    text += _p_property_set ? _p_property_set->print(1) : CATUnicodeString("_p_property_set is NULL\n");
    text += "\t\t\t</ModelChildren>\n";
    text += "\t\t</Class>\n";
  } else {
    text += "unknown style";
  }

  if (TYPMapCATUnicodeStringPVoid* names = grmNameMap()) {
    for (TYPMapCATUnicodeStringPVoidIterator it = names->beginIterator(); !it.end(); it.next()) {
      auto* links = static_cast<TYPVectorPVekLink*>(it.getObject());
      // Only the XML style passes on this component's id.
      for (int i = 0; links && i < links->size(); ++i)
        text += (*links)[i]->print(style, style == 1 ? id : CATUnicodeString());
    }
  }

  // The types in the order of the host's table by type: bucket after bucket,
  // each in the order its types came.
  std::vector<int> types;
  for (size_t i = 0; i < _key_maps.size(); ++i)
    if (std::find(types.begin(), types.end(), _key_maps[i].type) == types.end())
      types.push_back(_key_maps[i].type);
  // Avoids a division by zero if no link was ever inserted.
  const unsigned int buckets = _type_buckets ? _type_buckets : 1;
  // Example: with 4 buckets, types that came as 5, 2, 1 have remainders 1, 2, 1 and are printed as
  // 5, 1, 2. The stable sort keeps 5 before 1, and the unsigned cast fixes the remainder of a
  // negative type.
  std::stable_sort(types.begin(), types.end(), [buckets](int a, int b) {
    return static_cast<unsigned int>(a) % buckets < static_cast<unsigned int>(b) % buckets;
  });
  for (int type : types) {
    TYPMapCATUnicodeStringPVoid* names = getComponents(type);
    if (!names) continue;
    CATUnicodeString typeName = VekUtilities::getLinkTypeName(type);
    for (TYPMapCATUnicodeStringPVoidIterator name = names->beginIterator(); !name.end(); name.next()) {
      auto* keys = static_cast<TYPMapCATUnicodeStringPVoid*>(name.getObject());
      if (!keys) continue;
      for (TYPMapCATUnicodeStringPVoidIterator key = keys->beginIterator(); !key.end(); key.next()) {
        if (style == 0) {
          text += "\t---- " + typeName + " / " + name.getKey() + " ---> " + key.getKey() + "\n";
        } else if (style == 1) {
          auto* target = static_cast<VekComponent*>(key.getObject());
          // Equals the target's dumpId when the key is its UID; a link made by addAbsolute carries
          // the longer occurrence key instead.
          CATUnicodeString to = (target ? target->get_ClassName() : CATUnicodeString()) + key.getKey();
          // Each Usage gets a fresh identifier, so two dumps of an unchanged component differ in
          // these values.
          text += "\t\t<Usage From=\"" + id + "\" Id=\"" + UTILString::genUuid() + "\" Name=\"" + typeName +
                  " / " + name.getKey() + "\" To=\"" + to + "\" />\n";
        } else {
          text += "unknown style";
        }
      }
    }
  }
  return text;
}

// At this level saving does nothing, and the restore and size calls answer 0.
void VekComponent::saveProperties() {}
void VekComponent::saveLinks() {}
void VekComponent::saveGRMLinks() {}
int VekComponent::restoreProperties() { return 0; }
int VekComponent::restoreLinks() { return 0; }
int VekComponent::restoreGRMLinks() { return 0; }
int VekComponent::getPropertiesSize() { return 0; }
int VekComponent::getLinkSize() { return 0; }
int VekComponent::getGRMLinkSize() { return 0; }
