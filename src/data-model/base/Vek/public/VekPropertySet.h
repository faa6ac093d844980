// The name-keyed set of properties that a component, a link or the session
// owns. Names are unique and compared exactly; the set owns its properties.
//
// Adding a single value under a name replaces the property of that name,
// whatever its type (one of the same type keeps its place and takes the new
// value). Adding an array element appends to the array of that
// name (a property of another type under the name is replaced by a new array).
// Readers return the type's default when the name is absent or holds another
// type: empty text, -1, 0, null. Pointers returned point into the property and
// stay valid until it is replaced or destroyed; the caller never frees them.
//
// Enumeration by position follows the order of a hash table of the names (the
// maps keyed by text: bucket after bucket, insertion order within a bucket, the
// buckets doubling past two names each), not insertion. The set keeps its
// properties in that order, found by name through the model's name table.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "CATListOfCATUnicodeString.h"
#include "CATUnicodeString.h"
#include "VekObject.h"
#include "VekProperty.h"

class CATBaseUnknown;
class TYPVectorCATUnicodeString;
class TYPVectorInt;
class TYPVectorPVekProperty;
class VekProperty;
struct VekPropertyName;

class VekPropertySet : public VekObject {
  // The readers' look-ups and the puts' steps (defined with them).
  friend struct VekPropertySetLookup;
  friend struct VekPropertySetPut;

 public:
  VekPropertySet();
  ~VekPropertySet();
  VekPropertySet(const VekPropertySet&) = delete;
  VekPropertySet& operator=(const VekPropertySet&) = delete;

  // Destroys every property and the map: the set is as new.
  void release();
  // Destroys every property and keeps the (empty) map.
  void clear();

  // Inline (see the end of this file): most writes are these, straight into the put.
  void addStringProperty(const CATUnicodeString& name, const CATUnicodeString& value);
  void addIntegerProperty(const CATUnicodeString& name, int value);
  void addBooleanProperty(const CATUnicodeString& name, unsigned char value);
  // The 16 values are copied.
  void addMatrixProperty(const CATUnicodeString& name, const double matrix[16]);
  // Holds one reference on the product (when not null) until the property dies.
  void addCATIProductProperty(const CATUnicodeString& name, CATBaseUnknown* product);
  // The list is copied.
  void addStringListProperty(const CATUnicodeString& name, CATListValCATUnicodeString list);

  void addStringArrayProperty(const CATUnicodeString& name, const CATUnicodeString& element);
  void addIntegerArrayProperty(const CATUnicodeString& name, int element);
  void addBooleanArrayProperty(const CATUnicodeString& name, unsigned char element);

  // Name/value list: every pair named key gets the value when overwrite is set
  // (and keeps its value otherwise); without such a pair, (key, value) is appended.
  void addDynamicProperty(const CATUnicodeString& name, const CATUnicodeString& key,
                          const CATUnicodeString& value, unsigned char overwrite);

  CATUnicodeString getStringPropertyValue(const CATUnicodeString& name);
  int getIntegerPropertyValue(const CATUnicodeString& name);
  unsigned char getBooleanPropertyValue(const CATUnicodeString& name);
  double* getMatrixPropertyValue(const CATUnicodeString& name);
  TYPVectorCATUnicodeString* getDynamicPropertyValue(const CATUnicodeString& name);
  TYPVectorCATUnicodeString* getStringArrayProperty(const CATUnicodeString& name);
  TYPVectorInt* getIntegerArrayProperty(const CATUnicodeString& name);
  TYPVectorInt* getBooleanArrayProperty(const CATUnicodeString& name);
  CATBaseUnknown* getCATIProductPropertyValue(const CATUnicodeString& name);
  CATListValCATUnicodeString* getStringListProperty(const CATUnicodeString& name);

  unsigned char isPropertyExist(const CATUnicodeString& name);
  VekProperty* getProperty(const CATUnicodeString& name);
  VekProperty* getProperty(int index);
  int getPropertiesCount();

  // 0-based positions in the map's order; outside 0 .. count - 1 the default.
  CATUnicodeString getPropertyNameByIndex(int index);
  int getPropertyTypeByIndex(int index);
  CATUnicodeString getStringPropertyByIndex(int index);
  int getIntegerPropertyByIndex(int index);
  unsigned char getBooleanPropertyByIndex(int index);
  double* getMatrixPropertyByIndex(int index);

  // Reads by a name resolved once (VekPropertyNames::intern), for a reader of
  // many sets: the answers of the readers by text, a text borrowed from its
  // property (null when absent, of another type or without value).
  const CATUnicodeString* findString(const VekPropertyName* name) const;
  int findInteger(const VekPropertyName* name) const;
  unsigned char findBoolean(const VekPropertyName* name) const;

  // Asks the processor to fetch ahead what reading the set touches, for a
  // reader that knows which set it reads next: stage 0 the set itself, 1 its
  // list of properties, 2 the properties, 3 the bytes of their texts (each
  // stage reads what the one before fetched, so they go some work apart).
  // Changes nothing.
  void prefetch(int stage) const;

  // Empties the text array of that name (the property stays): 1, else 0.
  unsigned char clearStringArrayProperty(const CATUnicodeString& name);

  // Style 0 text lines, style 1 XML-like lines; anything else "unknown style".
  CATUnicodeString print(int style);

  // The room that the first block of the sets of one kind of owner takes
  // (see below): each set that outgrows its first block raises it, so that the
  // next ones take their properties in one block. Changes no answer.
  struct RoomsHint {
    std::atomic<uint32_t> rooms{0};
  };
  // The owner's hint for this set (null for none); kept until the set dies.
  void set_RoomsHint(RoomsHint* hint) { _rooms_hint = hint; }

 private:
  struct Entry {
    const VekPropertyName* name;
    VekProperty* property;
    uint32_t bucket;  // name->hash % _buckets, kept with it
  };
  // The entries in the table's order (see above), kept in the last block of
  // the properties' room (see VekPropertySetPut::make): a set takes one block where it
  // took a list and a block.
  class Entries {
   public:
    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    size_t capacity() const { return _capacity; }
    Entry* data() const { return _data; }
    Entry* begin() const { return _data; }
    Entry* end() const { return _data + _count; }
    Entry& operator[](size_t i) const { return _data[i]; }

   private:
    friend class VekPropertySet;
    friend struct VekPropertySetPut;
    Entry* _data = nullptr;
    uint32_t _count = 0;
    uint32_t _capacity = 0;
  };
  Entries _entries;
  // The table's bucket count: it only grows, until release.
  uint32_t _buckets;
  // A power of two: the bucket is a mask, not a division (on every read).
  uint32_t bucketOf(uint32_t hash) const { return hash & (_buckets - 1); }
  // Where each bucket's entries begin, while the table has no more buckets
  // than this: a lookup then reads only its bucket (entries stay at most twice
  // the buckets, so a byte holds every position).
  static const uint32_t kIndexedBuckets = 64;
  // Room for whole steps of the updates (see VekPropertySetPut::shiftAfter).
  static const uint32_t kIndexLanes = 16;
  uint8_t _bucket_start[kIndexedBuckets + kIndexLanes] = {};
  bool indexed() const { return _buckets <= kIndexedBuckets; }
  // The positions again from the entries.
  void reindex();
  // The properties' room, taken a block at a time (a set makes most of its
  // properties at once and keeps them to its end); a destroyed property's
  // room serves the next one. The blocks go with release. The rooms of all
  // blocks are as many as the entries' room: the entries move to a new block
  // exactly when no room is left.
  struct Block;
  Block* _blocks = nullptr;
  void* _free_room = nullptr;
  RoomsHint* _rooms_hint = nullptr;
  void addBlock();
  // Room for 16 doubles in the newest block, or null when it has too little left.
  double* matrixRoom();
  void destroyProperty(VekProperty* property);
  void releaseBlocks();

  void addProperty(int type, const CATUnicodeString& name, void* value);
  // The property of that name when it has that type and keep is set; else a
  // new one of that type with the value, in place of any of that name (null
  // when the table refuses the name: the value is freed).
  VekProperty* put(int type, const CATUnicodeString& name, void* value, bool keep);
  // Twice the buckets, the entries in the table's order again.
  void doubleBuckets();
  // The position of the property of that name, -1 when none.
  int indexOf(const CATUnicodeString& name) const;
  // A new vector of the properties of that type, in the set's order (caller
  // destroys the vector, never the properties).
  TYPVectorPVekProperty* getProperties(int type);
  void destroyProperties();
};

// Texts, integers and booleans are written where the property keeps them.
inline void VekPropertySet::addStringProperty(const CATUnicodeString& name, const CATUnicodeString& value) {
  VekProperty* property = put(VekProperty::TYPE_STRING, name, nullptr, true);
  if (!property) return;
  if (auto* text = static_cast<CATUnicodeString*>(property->_p_value))
    *text = value;
  else
    property->holdText(value);
}

inline void VekPropertySet::addIntegerProperty(const CATUnicodeString& name, int value) {
  VekProperty* property = put(VekProperty::TYPE_INTEGER, name, nullptr, true);
  if (!property) return;
  if (auto* number = static_cast<int*>(property->_p_value))
    *number = value;
  else
    property->holdInteger(value);
}

inline void VekPropertySet::addBooleanProperty(const CATUnicodeString& name, unsigned char value) {
  VekProperty* property = put(VekProperty::TYPE_BOOLEAN, name, nullptr, true);
  if (!property) return;
  if (auto* flag = static_cast<unsigned char*>(property->_p_value))
    *flag = value;
  else
    property->holdBoolean(value);
}
