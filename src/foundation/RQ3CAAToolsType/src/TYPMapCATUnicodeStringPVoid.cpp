#include "TYPMapCATUnicodeStringPVoid.h"

#include "TYPErrorLog.h"
#include "TYPHash.h"
#include "TYPMapCore.h"
#include "TYPPVoid.h"
#include "TYPPairCATUnicodeStringPVoid.h"

CATImplementClass(TYPMapCATUnicodeStringPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString TYPMapCATUnicodeStringPVoid::_CteCLASS_NAME("TYPMapCATUnicodeStringPVoid::");

namespace {
const int kDefaultBucketCount = 1000;
}

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid() : TYPMapCATUnicodeStringPVoid("DEFAULT_MAP") {}

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid(CATUnicodeString name)
    : TYPMapCATUnicodeStringPVoid(name, kDefaultBucketCount) {}

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid(CATUnicodeString name, int bucketCount)
    : _key(name), _table(bucketCount, hashComponent, compareComponent) {
  init();
}

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid(TYPMapCATUnicodeStringPVoid& source)
    : TYPBaseUnknown(source),
      _key(source._key),
      _table(source._p_hash_map ? source._p_hash_map->NumberOfBuckets() : kDefaultBucketCount, hashComponent,
             compareComponent) {
  init();
  _hash_key = source._hash_key;
  if (!source._p_hash_map) return;
  TYPMapCore::copyPairs<TYPPairCATUnicodeStringPVoid>(
      *source._p_hash_map, [this](TYPPairCATUnicodeStringPVoid* copy) { return insertPair(copy); });
}

void TYPMapCATUnicodeStringPVoid::init() {
  _hash_key = TYPHashText(_key);
  _p_hash_map = &_table;
  _p_current_pair = nullptr;
}

TYPMapCATUnicodeStringPVoid::~TYPMapCATUnicodeStringPVoid() {
  clear();
  _p_hash_map = nullptr;
  _key = TYPReleasedText();
  _p_current_pair = nullptr;
}

unsigned int TYPMapCATUnicodeStringPVoid::hashComponent(TYPPairCATUnicodeStringPVoid* pair) {
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "hashComponent", "Error - Item is null");
    return 0;
  }
  uint32_t given;
  if (TYPMapCore::givenHashOf(pair, given)) return given;
  return TYPHashText(pair->get_key());
}

int TYPMapCATUnicodeStringPVoid::compareComponent(TYPPairCATUnicodeStringPVoid* a,
                                                  TYPPairCATUnicodeStringPVoid* b) {
  if (!a || !b) {
    TYPWriteError(_CteCLASS_NAME, "compareComponent", "Error - Compare null");
    return 0;
  }
  return refusesBeside(a->get_key(), b->get_key()) ? 0 : 1;
}

bool TYPMapCATUnicodeStringPVoid::refusesBeside(const CATUnicodeString& held, const CATUnicodeString& key) {
  // The comparison first: it tells most texts apart by their length alone.
  return held.Compare(key) >= 1 && TYPHashText(held) == TYPHashText(key);
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(const CATUnicodeString& key,
                                                                    const CATUnicodeString& className) {
  return findPair(key, TYPHashText(key), className);
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(const CATUnicodeString& key,
                                                                    uint32_t hash,
                                                                    const CATUnicodeString& className) {
  return TYPMapCore::findPair<TYPPairCATUnicodeStringPVoid>(
      _p_hash_map, _CteCLASS_NAME, hash, [&](TYPPairCATUnicodeStringPVoid* pair) {
        return pair->get_key() == key && (className.IsNull() || pair->objectClassName() == className);
      });
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(uint32_t hashKey) {
  return TYPMapCore::findPair<TYPPairCATUnicodeStringPVoid>(_p_hash_map, _CteCLASS_NAME, hashKey);
}

int TYPMapCATUnicodeStringPVoid::insertPair(TYPPairCATUnicodeStringPVoid* pair) {
  return TYPMapCore::insertPair(_p_hash_map, _CteCLASS_NAME, pair);
}

int TYPMapCATUnicodeStringPVoid::insert(const CATUnicodeString& key, void* object,
                                        const CATUnicodeString& className, unsigned char force) {
  if (!object && !force) return 0;
  // Hashed once, for the look-up and the insert.
  const uint32_t hash = TYPHashText(key);
  TYPPairCATUnicodeStringPVoid* existing = findPair(key, hash, className);
  if (existing && existing->get_object()) return 0;
  return insertAbsent(key, hash, object, className);
}

int TYPMapCATUnicodeStringPVoid::insertAbsent(const CATUnicodeString& key, void* object,
                                              const CATUnicodeString& className) {
  auto* pair = new TYPPairCATUnicodeStringPVoid(key, className, object);
  int rc = insertPair(pair);
  if (!rc) delete pair;
  return rc;
}

int TYPMapCATUnicodeStringPVoid::insertAbsent(const CATUnicodeString& key, uint32_t hash, void* object,
                                              const CATUnicodeString& className) {
  auto* pair = new TYPPairCATUnicodeStringPVoid(key, className, object);
  int rc = TYPMapCore::insertHashed(_p_hash_map, _CteCLASS_NAME, pair, hash);
  if (!rc) delete pair;
  return rc;
}

void* TYPMapCATUnicodeStringPVoid::find(const CATUnicodeString& key, const CATUnicodeString& className) {
  TYPPairCATUnicodeStringPVoid* pair = findPair(key, className);
  return pair ? pair->get_object() : nullptr;
}

void* TYPMapCATUnicodeStringPVoid::operator[](CATUnicodeString key) { return find(key, CATUnicodeString()); }

void* TYPMapCATUnicodeStringPVoid::operator[](int hashKey) {
  TYPPairCATUnicodeStringPVoid* pair = findPair(static_cast<uint32_t>(hashKey));
  return pair ? pair->get_object() : nullptr;
}

void TYPMapCATUnicodeStringPVoid::erase(CATUnicodeString key) {
  TYPMapCore::eraseFound(_p_hash_map, _CteCLASS_NAME, _p_current_pair, findPair(key, CATUnicodeString()));
}

void TYPMapCATUnicodeStringPVoid::erase(int hashKey) {
  TYPMapCore::eraseFound(_p_hash_map, _CteCLASS_NAME, _p_current_pair,
                         findPair(static_cast<uint32_t>(hashKey)));
}

void TYPMapCATUnicodeStringPVoid::clear() { TYPMapCore::clear(_p_hash_map, _CteCLASS_NAME, _p_current_pair); }

int TYPMapCATUnicodeStringPVoid::size() const { return _p_hash_map ? _p_hash_map->Size() : 0; }

void* TYPMapCATUnicodeStringPVoid::beginObject() {
  return TYPMapCore::beginObject(_p_hash_map, _CteCLASS_NAME, _p_current_pair);
}

void* TYPMapCATUnicodeStringPVoid::nextObject() {
  return TYPMapCore::nextObject(_p_hash_map, _CteCLASS_NAME, _p_current_pair);
}

CATUnicodeString TYPMapCATUnicodeStringPVoid::getCurrentKey() {
  return _p_current_pair ? _p_current_pair->get_key() : CATUnicodeString();
}

void* TYPMapCATUnicodeStringPVoid::getCurrentObject() {
  return _p_current_pair ? _p_current_pair->get_object() : nullptr;
}

CATUnicodeString TYPMapCATUnicodeStringPVoid::getCurrentObjectClassName() {
  return _p_current_pair ? _p_current_pair->getObjectClassName() : CATUnicodeString();
}

int TYPMapCATUnicodeStringPVoid::isLastItem(CATUnicodeString key) {
  return TYPMapCore::isLastFound(_p_hash_map, _CteCLASS_NAME, findPair(key, CATUnicodeString()));
}

int TYPMapCATUnicodeStringPVoid::isLastItem(int hashKey) {
  return TYPMapCore::isLastFound(_p_hash_map, _CteCLASS_NAME, findPair(static_cast<uint32_t>(hashKey)));
}

TYPMapCATUnicodeStringPVoidIterator TYPMapCATUnicodeStringPVoid::beginIterator() {
  TYPMapCATUnicodeStringPVoidIterator iterator(_p_hash_map);
  iterator.begin();
  return iterator;
}

CATUnicodeString TYPMapCATUnicodeStringPVoid::get_key() { return _key; }

uint32_t TYPMapCATUnicodeStringPVoid::get_hash_key() { return _hash_key; }

CATHashTabTYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::get_map() { return _p_hash_map; }

void TYPMapCATUnicodeStringPVoid::displayInfos() const {
  TYPMapCore::displayInfos("TYPMapCATUnicodeStringPVoid::displayInfos....\n",
                           "TYPMapCATUnicodeStringPVoid is NULL\n", _p_hash_map);
}

HRESULT TYPMapCATUnicodeStringPVoid::printDebugInfo() {
  TYPMapCore::printMap(IsA(), get_identifier(), this, _key, _hash_key, size(), _p_hash_map,
                       "%s : _p_hash_map[%d] -> %p");
  return 0;
}
