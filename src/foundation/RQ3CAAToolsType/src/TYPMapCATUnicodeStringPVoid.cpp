#include "TYPMapCATUnicodeStringPVoid.h"

#include "MemoryTypeDebugLogFile.h"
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

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid()
    : _key("DEFAULT_MAP"), _table(kDefaultBucketCount, hashComponent, compareComponent) {
  init();
}

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid(CATUnicodeString name)
    : _key(name), _table(kDefaultBucketCount, hashComponent, compareComponent) {
  init();
}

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
  int bucket = 1, position = 0;
  while (TYPPairCATUnicodeStringPVoid* pair = source._p_hash_map->Next(&bucket, &position)) {
    auto* copy =
        new TYPPairCATUnicodeStringPVoid(pair->get_key(), pair->objectClassName(), pair->get_object());
    if (!insertPair(copy)) delete copy;
  }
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
  return TYPHashText(held) == TYPHashText(key) && held.Compare(key) >= 1;
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(const CATUnicodeString& key,
                                                                    const CATUnicodeString& className) {
  return TYPMapCore::findPair<TYPPairCATUnicodeStringPVoid>(
      _p_hash_map, _CteCLASS_NAME, TYPHashText(key), [&](TYPPairCATUnicodeStringPVoid* pair) {
        return pair->get_key() == key && (className.IsNull() || pair->objectClassName() == className);
      });
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(uint32_t hashKey) {
  return TYPMapCore::findPair<TYPPairCATUnicodeStringPVoid>(_p_hash_map, _CteCLASS_NAME, hashKey);
}

int TYPMapCATUnicodeStringPVoid::insertPair(TYPPairCATUnicodeStringPVoid* pair) {
  return TYPMapCore::insertPair(_p_hash_map, _CteCLASS_NAME, pair);
}

void TYPMapCATUnicodeStringPVoid::erasePair(TYPPairCATUnicodeStringPVoid* pair) {
  _p_hash_map->Remove(pair);
  // The cursor must not be left on a deleted pair.
  if (_p_current_pair == pair) _p_current_pair = nullptr;
  delete pair;
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::beginPair() {
  return TYPMapCore::beginPair<TYPPairCATUnicodeStringPVoid>(_p_hash_map, _CteCLASS_NAME);
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::nextPair(TYPPairCATUnicodeStringPVoid* pair) {
  return TYPMapCore::nextPair(_p_hash_map, _CteCLASS_NAME, pair);
}

int TYPMapCATUnicodeStringPVoid::isLastItemPair(TYPPairCATUnicodeStringPVoid* pair) {
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "isLastItemPair", "Error - Bad argument for next");
    return 1;
  }
  return nextPair(pair) ? 0 : 1;
}

int TYPMapCATUnicodeStringPVoid::insert(const CATUnicodeString& key, void* object,
                                        const CATUnicodeString& className, unsigned char force) {
  if (!object && !force) return 0;
  TYPPairCATUnicodeStringPVoid* existing = findPair(key, className);
  if (existing && existing->get_object()) return 0;
  auto* pair = new TYPPairCATUnicodeStringPVoid(key, className, object);
  int rc = insertPair(pair);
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
  TYPPairCATUnicodeStringPVoid* pair = findPair(key, CATUnicodeString());
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "erase", "Error - Item_not_found");
    return;
  }
  erasePair(pair);
}

void TYPMapCATUnicodeStringPVoid::erase(int hashKey) {
  TYPPairCATUnicodeStringPVoid* pair = findPair(static_cast<uint32_t>(hashKey));
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "erase", "Error - Item_not_found");
    return;
  }
  erasePair(pair);
}

void TYPMapCATUnicodeStringPVoid::clear() {
  if (!_p_hash_map) {
    TYPWriteError(_CteCLASS_NAME, "clear", "Error - Map is null");
    return;
  }
  TYPMapCore::deleteAll(*_p_hash_map);
  _p_current_pair = nullptr;
}

int TYPMapCATUnicodeStringPVoid::size() const { return _p_hash_map ? _p_hash_map->Size() : 0; }

void* TYPMapCATUnicodeStringPVoid::beginObject() {
  _p_current_pair = beginPair();
  return _p_current_pair ? _p_current_pair->get_object() : nullptr;
}

void* TYPMapCATUnicodeStringPVoid::nextObject() {
  if (!_p_current_pair) return nullptr;
  _p_current_pair = nextPair(_p_current_pair);
  return _p_current_pair ? _p_current_pair->get_object() : nullptr;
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
  TYPPairCATUnicodeStringPVoid* pair = findPair(key, CATUnicodeString());
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "isLastItem", "Error - Item_not_found");
    return 1;
  }
  return isLastItemPair(pair);
}

int TYPMapCATUnicodeStringPVoid::isLastItem(int hashKey) {
  TYPPairCATUnicodeStringPVoid* pair = findPair(static_cast<uint32_t>(hashKey));
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "isLastItem", "Error - Item_not_found");
    return 1;
  }
  return isLastItemPair(pair);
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
  MemoryTypeDebugLogFile* log = MemoryTypeDebugLogFile::getInstance();
  const char* name = IsA();
  log->writeMsg("%s : identifier -> %s / address -> %p", name, get_identifier().CastToCharPtr(),
                static_cast<void*>(this));
  log->writeMsg("%s : _key -> %s", name, _key.CastToCharPtr());
  log->writeMsg("%s : _hash_key -> %u", name, static_cast<unsigned int>(_hash_key));
  log->writeMsg("%s : _p_hash_map Size() -> %d", name, size());
  if (_p_hash_map) TYPMapCore::printPairs(log, name, "%s : _p_hash_map[%d] -> %p", _p_hash_map);
  return 0;
}
