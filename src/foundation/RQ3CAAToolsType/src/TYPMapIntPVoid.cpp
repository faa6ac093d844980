/*
 * Maps int keys to untyped object pointers, each tagged with a class name, over a host hash table
 * of pairs that insert allocates. Hashing and comparing use the key alone, so a class name only
 * narrows a lookup afterwards, inside the predicate of findPair. beginObject and nextObject move a
 * single cursor held in the map, which the getCurrent methods read; beginIterator instead gives
 * out an iterator with its own place. Methods reach the table through _p_hash_map, which init
 * points at the _table member and the destructor sets back to null.
 */
#include "TYPMapIntPVoid.h"

#include "TYPErrorLog.h"
#include "TYPHash.h"
#include "TYPMapCore.h"
#include "TYPPVoid.h"
#include "TYPPairIntPVoid.h"

CATImplementClass(TYPMapIntPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString TYPMapIntPVoid::_CteCLASS_NAME("TYPMapIntPVoid::");

namespace {
const int kDefaultBucketCount = 1000;
}

TYPMapIntPVoid::TYPMapIntPVoid() : TYPMapIntPVoid("DEFAULT_MAP") {}

TYPMapIntPVoid::TYPMapIntPVoid(CATUnicodeString name) : TYPMapIntPVoid(name, kDefaultBucketCount) {}

TYPMapIntPVoid::TYPMapIntPVoid(CATUnicodeString name, int bucketCount)
    : _key(name), _table(bucketCount, hashComponent, compareComponent) {
  init();
}

// The new table gets as many buckets as the source's, then receives new pairs through insertPair.
// The source's cursor is not taken over: init leaves this map without a current pair.
TYPMapIntPVoid::TYPMapIntPVoid(const TYPMapIntPVoid& source)
    : TYPBaseUnknown(source),
      _key(source._key),
      _table(source._p_hash_map ? source._p_hash_map->NumberOfBuckets() : kDefaultBucketCount, hashComponent,
             compareComponent) {
  init();
  _hash_key = source._hash_key;
  if (!source._p_hash_map) return;
  TYPMapCore::copyPairs<TYPPairIntPVoid>(*source._p_hash_map,
                                         [this](TYPPairIntPVoid* copy) { return insertPair(copy); });
}

// Must run after _key and _table are constructed, because it hashes the one and keeps the address
// of the other.
void TYPMapIntPVoid::init() {
  _hash_key = TYPHashText(_key);
  _p_hash_map = &_table;
  _p_current_pair = nullptr;
}

TYPMapIntPVoid::~TYPMapIntPVoid() {
  // Has to come before the pointer is set to null, since clear reaches the table through it.
  clear();
  _p_hash_map = nullptr;
  _key = TYPReleasedText();
  _p_current_pair = nullptr;
}

unsigned int TYPMapIntPVoid::hashComponent(TYPPairIntPVoid* pair) {
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "hashComponent", "Error - Item is null");
    return 0;
  }
  // Negative keys wrap around: -1 hashes to 4294967295. findPair casts in the same way, so both
  // sides agree.
  return static_cast<unsigned int>(pair->get_key());
}

int TYPMapIntPVoid::compareComponent(TYPPairIntPVoid* a, TYPPairIntPVoid* b) {
  if (!a || !b) {
    TYPWriteError(_CteCLASS_NAME, "compareComponent", "Error - Compare null");
    return 0;
  }
  // Tells equal from different only, 0 or 1, and gives no order. Two pairs with key 7 compare
  // equal even when their class names differ.
  return a->get_key() == b->get_key() ? 0 : 1;
}

TYPPairIntPVoid* TYPMapIntPVoid::findPair(int key, const CATUnicodeString& className) {
  return TYPMapCore::findPair<TYPPairIntPVoid>(
      _p_hash_map, _CteCLASS_NAME, static_cast<uint32_t>(key), [&](TYPPairIntPVoid* pair) {
        // A null class name accepts a pair with any tag; otherwise key and tag must both match.
        return pair->get_key() == key && (className.IsNull() || pair->objectClassName() == className);
      });
}

TYPPairIntPVoid* TYPMapIntPVoid::findPair(uint32_t hashKey) {
  // Goes by the hash alone. That is enough here because hashComponent is a plain cast, so two
  // different int keys have different hashes.
  return TYPMapCore::findPair<TYPPairIntPVoid>(_p_hash_map, _CteCLASS_NAME, hashKey);
}

int TYPMapIntPVoid::insertPair(TYPPairIntPVoid* pair) {
  return TYPMapCore::insertPair(_p_hash_map, _CteCLASS_NAME, pair);
}

// Returns 0 for a null object, or when a pair with the same key and a matching tag already holds
// an object; the old entry then stays as it was.
int TYPMapIntPVoid::insert(int key, void* object, const CATUnicodeString& className) {
  if (!object) return 0;
  TYPPairIntPVoid* existing = findPair(key, className);
  if (existing && existing->get_object()) return 0;
  auto* pair = new TYPPairIntPVoid(key, className, object);
  int rc = insertPair(pair);
  // A result of 0 means the table did not take the pair, so it is still owned here and must be
  // freed.
  if (!rc) delete pair;
  return rc;
}

void* TYPMapIntPVoid::find(int key, const CATUnicodeString& className) {
  TYPPairIntPVoid* pair = findPair(key, className);
  return pair ? pair->get_object() : nullptr;
}

void* TYPMapIntPVoid::operator[](int key) { return find(key, CATUnicodeString()); }

// The type of the argument picks the overload: map[7] searches by key with no class name, map[7u]
// searches by hash.
void* TYPMapIntPVoid::operator[](unsigned int key) {
  TYPPairIntPVoid* pair = findPair(static_cast<uint32_t>(key));
  return pair ? pair->get_object() : nullptr;
}

void TYPMapIntPVoid::erase(unsigned int key) {
  TYPMapCore::eraseFound(_p_hash_map, _CteCLASS_NAME, _p_current_pair, findPair(static_cast<uint32_t>(key)));
}

void TYPMapIntPVoid::clear() { TYPMapCore::clear(_p_hash_map, _CteCLASS_NAME, _p_current_pair); }

int TYPMapIntPVoid::size() const { return _p_hash_map ? _p_hash_map->Size() : 0; }

void* TYPMapIntPVoid::beginObject() {
  return TYPMapCore::beginObject(_p_hash_map, _CteCLASS_NAME, _p_current_pair);
}

void* TYPMapIntPVoid::nextObject() {
  return TYPMapCore::nextObject(_p_hash_map, _CteCLASS_NAME, _p_current_pair);
}

// The -1 for no current pair can also be a real key. getCurrentObject tells them apart, as insert
// refuses null objects.
int TYPMapIntPVoid::getCurrentKey() { return _p_current_pair ? _p_current_pair->get_key() : -1; }

void* TYPMapIntPVoid::getCurrentObject() { return _p_current_pair ? _p_current_pair->get_object() : nullptr; }

CATUnicodeString TYPMapIntPVoid::getCurrentObjectClassName() {
  return _p_current_pair ? _p_current_pair->getObjectClassName() : CATUnicodeString();
}

int TYPMapIntPVoid::isLastItem(unsigned int key) {
  return TYPMapCore::isLastFound(_p_hash_map, _CteCLASS_NAME, findPair(static_cast<uint32_t>(key)));
}

TYPMapIntPVoidIterator TYPMapIntPVoid::beginIterator() {
  TYPMapIntPVoidIterator iterator(_p_hash_map);
  // Places the iterator on the first pair before it is returned. It points into this map's table,
  // so it must not outlive the map.
  iterator.begin();
  return iterator;
}

CATUnicodeString TYPMapIntPVoid::get_key() { return _key; }

uint32_t TYPMapIntPVoid::get_hash_key() { return _hash_key; }

CATHashTabTYPPairIntPVoid* TYPMapIntPVoid::get_map() { return _p_hash_map; }

void TYPMapIntPVoid::displayInfos() const {
  TYPMapCore::displayInfos("TYPMapIntPVoid::displayInfos....\n", "TYPMapIntPVoid is NULL\n", _p_hash_map);
}

HRESULT TYPMapIntPVoid::printDebugInfo() {
  TYPMapCore::printMap(IsA(), get_identifier(), this, _key, _hash_key, size(), _p_hash_map,
                       "%s : _p_hash_map[ %d] -> %p");
  return 0;
}
