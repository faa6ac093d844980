/*
 * Maps text keys to untyped object pointers, each pair also carrying a class name; a copied map
 * shares the objects. Inserts and look-ups hash the key with TYPHashText and go through TYPMapCore
 * to the hash table, which calls back hashComponent and compareComponent. Pairs are built in
 * chunks of raw memory: makePair takes a room, dropPair puts it on a free list, and the destructor
 * releases the chunks. One cursor per map serves beginObject, nextObject and the getCurrent
 * methods, while beginIterator gives a separate walk.
 */
#include "TYPMapCATUnicodeStringPVoid.h"

#include <algorithm>
#include <new>

#include "TYPErrorLog.h"
#include "TYPHash.h"
#include "TYPMapCore.h"
#include "TYPPVoid.h"
#include "TYPPairCATUnicodeStringPVoid.h"

CATImplementClass(TYPMapCATUnicodeStringPVoid, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString TYPMapCATUnicodeStringPVoid::_CteCLASS_NAME("TYPMapCATUnicodeStringPVoid::");

namespace {
const int kDefaultBucketCount = 1000;

// Pairs share chunks, unless AddressSanitizer watches each one.
#if defined(__SANITIZE_ADDRESS__)
#define TYP_PAIRS_IN_CHUNKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TYP_PAIRS_IN_CHUNKS 0
#endif
#endif
#ifndef TYP_PAIRS_IN_CHUNKS
#define TYP_PAIRS_IN_CHUNKS 1
#endif

// Room for one pair; a free one holds the next free one.
union PairRoom {
  PairRoom* next;
  alignas(TYPPairCATUnicodeStringPVoid) unsigned char bytes[sizeof(TYPPairCATUnicodeStringPVoid)];
};

// The most pairs a chunk takes unless reserved.
const uint32_t kLargestChunk = 256;
}  // namespace

// The header, then the rooms.
struct TYPMapCATUnicodeStringPVoid::PairChunk {
  PairChunk* next;
  uint32_t rooms;
  // Rooms handed out so far, counted from the front. It does not go down when a pair is dropped;
  // that room goes to the free list instead.
  uint32_t used;
  PairRoom* room() {
    // The rooms start right behind the header, so the header's size must keep them aligned.
    static_assert(sizeof(PairChunk) % alignof(PairRoom) == 0, "the rooms follow the chunk's header");
    return reinterpret_cast<PairRoom*>(this + 1);
  }
};

// Takes a room from the free list first, then from the newest chunk, and allocates a new chunk
// only when both are used up.
TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::makePair(const CATUnicodeString& key,
                                                                    const CATUnicodeString& className,
                                                                    void* object) {
  if (!TYP_PAIRS_IN_CHUNKS) return new TYPPairCATUnicodeStringPVoid(key, className, object);
  auto* room = static_cast<PairRoom*>(_p_free_pair);
  if (room) {
    _p_free_pair = room->next;
  } else {
    PairChunk* chunk = _p_pair_chunks;
    if (!chunk || chunk->used == chunk->rooms) {
      // Chunks double from 1 room up to 256: the first pair fills a chunk of 1, pairs 2 and 3 a
      // chunk of 2, and pair 4 opens a chunk of 4. A reservation replaces this size for one chunk.
      uint32_t rooms = chunk ? std::min(2 * chunk->rooms, kLargestChunk) : 1;
      if (_reserved_pairs) rooms = _reserved_pairs;
      _reserved_pairs = 0;
      void* bytes = ::operator new(sizeof(PairChunk) + rooms * sizeof(PairRoom));
      chunk = new (bytes) PairChunk{_p_pair_chunks, rooms, 0};
      _p_pair_chunks = chunk;
    }
    room = chunk->room() + chunk->used++;
  }
  return new (room->bytes) TYPPairCATUnicodeStringPVoid(key, className, object);
}

// Ends the pair's life but keeps its memory for the next makePair. The pair must come from this
// map's makePair and must already be out of the table, or about to be, as in dropAllPairs.
void TYPMapCATUnicodeStringPVoid::dropPair(TYPPairCATUnicodeStringPVoid* pair) {
  if (!TYP_PAIRS_IN_CHUNKS) {
    delete pair;
    return;
  }
  // The destructor has to run before the link is written, because next occupies the same bytes as
  // the pair.
  pair->~TYPPairCATUnicodeStringPVoid();
  auto* room = reinterpret_cast<PairRoom*>(pair);
  room->next = static_cast<PairRoom*>(_p_free_pair);
  _p_free_pair = room;
}

void TYPMapCATUnicodeStringPVoid::dropAllPairs() {
  TYPMapCore::clear(_p_hash_map, _CteCLASS_NAME, _p_current_pair,
                    [this](TYPPairCATUnicodeStringPVoid* pair) { dropPair(pair); });
}

// Sets the size of the next chunk so that count more pairs need at most one allocation. With 1
// room left in the newest chunk and 2 on the free list, reserving 10 asks for a chunk of 7.
void TYPMapCATUnicodeStringPVoid::reservePairs(int count) {
  if (!TYP_PAIRS_IN_CHUNKS || count <= 0) return;
  // What the newest chunk and the free rooms still hold is used first.
  uint32_t left = _p_pair_chunks ? _p_pair_chunks->rooms - _p_pair_chunks->used : 0;
  // Stops counting once enough rooms are found, so a long free list is not walked to its end.
  for (auto* room = static_cast<PairRoom*>(_p_free_pair); room && left < static_cast<uint32_t>(count);
       room = room->next)
    ++left;
  if (left < static_cast<uint32_t>(count)) _reserved_pairs = static_cast<uint32_t>(count) - left;
}

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid() : TYPMapCATUnicodeStringPVoid("DEFAULT_MAP") {}

TYPMapCATUnicodeStringPVoid::TYPMapCATUnicodeStringPVoid(CATUnicodeString name)
    : TYPMapCATUnicodeStringPVoid(name, kDefaultBucketCount) {}

// The table gets the two static callbacks here, and the other constructors that take no source map
// end up here too.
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
  // Copies of the source's pairs in its table order (the objects themselves are shared).
  reservePairs(source.size());
  int bucket = 1, position = 0;
  while (TYPPairCATUnicodeStringPVoid* pair = source._p_hash_map->Next(&bucket, &position)) {
    TYPPairCATUnicodeStringPVoid* copy =
        makePair(pair->get_key(), pair->objectClassName(), pair->get_object());
    // A refused copy is in no table, so it has to be given back here.
    if (!insertPair(copy)) dropPair(copy);
  }
}

void TYPMapCATUnicodeStringPVoid::init() {
  _hash_key = TYPHashText(_key);
  // Points to the map's own member, so it must not be deleted or taken over from another map; the
  // copy constructor calls init for this reason.
  _p_hash_map = &_table;
  _p_current_pair = nullptr;
}

TYPMapCATUnicodeStringPVoid::~TYPMapCATUnicodeStringPVoid() {
  // The pairs' destructors must run while their chunks still exist; the loop below then releases
  // plain memory.
  clear();
  while (PairChunk* chunk = _p_pair_chunks) {
    _p_pair_chunks = chunk->next;
    ::operator delete(chunk);
  }
  _p_free_pair = nullptr;
  _p_hash_map = nullptr;
  _key = TYPReleasedText();
  _p_current_pair = nullptr;
}

// The table's hash callback. The class name plays no part, so pairs with the same key share a hash
// whatever their class.
unsigned int TYPMapCATUnicodeStringPVoid::hashComponent(TYPPairCATUnicodeStringPVoid* pair) {
  if (!pair) {
    TYPWriteError(_CteCLASS_NAME, "hashComponent", "Error - Item is null");
    return 0;
  }
  uint32_t given;
  // A given hash counts only during insertHashed, which withdraws it afterwards: a reused room can
  // give a later pair the same address.
  if (TYPMapCore::givenHashOf(pair, given)) return given;
  return TYPHashText(pair->get_key());
}

// The table's comparison callback: 0 for two pairs that cannot stand side by side, 1 otherwise.
// Only the keys are compared, not the class names, and a null pair is logged and answers 0.
int TYPMapCATUnicodeStringPVoid::compareComponent(TYPPairCATUnicodeStringPVoid* a,
                                                  TYPPairCATUnicodeStringPVoid* b) {
  if (!a || !b) {
    TYPWriteError(_CteCLASS_NAME, "compareComponent", "Error - Compare null");
    return 0;
  }
  return refusesBeside(a->get_key(), b->get_key()) ? 0 : 1;
}

// Needs both a Compare result of 1 or more and equal hashes, so the order of the two arguments can
// matter.
bool TYPMapCATUnicodeStringPVoid::refusesBeside(const CATUnicodeString& held, const CATUnicodeString& key) {
  // The comparison first: it tells most texts apart by their length alone.
  return held.Compare(key) >= 1 && TYPHashText(held) == TYPHashText(key);
}

TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(const CATUnicodeString& key,
                                                                    const CATUnicodeString& className) {
  return findPair(key, TYPHashText(key), className);
}

// The caller must pass the hash of this very key, since the search covers only the bucket where
// that hash is found.
TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(const CATUnicodeString& key,
                                                                    uint32_t hash,
                                                                    const CATUnicodeString& className) {
  return TYPMapCore::findPair<TYPPairCATUnicodeStringPVoid>(
      _p_hash_map, _CteCLASS_NAME, hash, [&](TYPPairCATUnicodeStringPVoid* pair) {
        // Equal hashes do not mean equal keys: "Ab" and "BA" collide, as 65 * 33 + 98 and 66 * 33
        // + 65 are both 2243. An empty class name accepts a pair of any class.
        return pair->get_key() == key && (className.IsNull() || pair->objectClassName() == className);
      });
}

// Answers the first pair with this hash without checking a key, so colliding keys cannot be told
// apart here.
TYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::findPair(uint32_t hashKey) {
  return TYPMapCore::findPair<TYPPairCATUnicodeStringPVoid>(_p_hash_map, _CteCLASS_NAME, hashKey);
}

int TYPMapCATUnicodeStringPVoid::insertPair(TYPPairCATUnicodeStringPVoid* pair) {
  return TYPMapCore::insertPair(_p_hash_map, _CteCLASS_NAME, pair);
}

// Answers 0 without inserting when the object is null and force is not set, or when the key and
// class name already hold an object. Otherwise it answers what the table's Insert returns.
int TYPMapCATUnicodeStringPVoid::insert(const CATUnicodeString& key, void* object,
                                        const CATUnicodeString& className, unsigned char force) {
  if (!object && !force) return 0;
  // Hashed once, for the look-up and the insert.
  const uint32_t hash = TYPHashText(key);
  TYPPairCATUnicodeStringPVoid* existing = findPair(key, hash, className);
  if (existing && existing->get_object()) return 0;
  return insertAbsent(key, hash, object, className);
}

// Makes no look-up of its own; the table calls hashComponent, which computes the key's hash.
int TYPMapCATUnicodeStringPVoid::insertAbsent(const CATUnicodeString& key, void* object,
                                              const CATUnicodeString& className) {
  TYPPairCATUnicodeStringPVoid* pair = makePair(key, className, object);
  int rc = insertPair(pair);
  if (!rc) dropPair(pair);
  return rc;
}

int TYPMapCATUnicodeStringPVoid::insertAbsent(const CATUnicodeString& key, uint32_t hash, void* object,
                                              const CATUnicodeString& className) {
  TYPPairCATUnicodeStringPVoid* pair = makePair(key, className, object);
  // Hands over the hash already computed for the look-up, so hashComponent does not compute it
  // again.
  int rc = TYPMapCore::insertHashed(_p_hash_map, _CteCLASS_NAME, pair, hash);
  if (!rc) dropPair(pair);
  return rc;
}

// Null means either that no pair matches or that the pair was forced in with a null object.
void* TYPMapCATUnicodeStringPVoid::find(const CATUnicodeString& key, const CATUnicodeString& className) {
  TYPPairCATUnicodeStringPVoid* pair = findPair(key, className);
  return pair ? pair->get_object() : nullptr;
}

void* TYPMapCATUnicodeStringPVoid::operator[](CATUnicodeString key) { return find(key, CATUnicodeString()); }

// Takes a key's hash, not a position. The cast brings back hashes above the int range: -1 stands
// for 4294967295.
void* TYPMapCATUnicodeStringPVoid::operator[](int hashKey) {
  TYPPairCATUnicodeStringPVoid* pair = findPair(static_cast<uint32_t>(hashKey));
  return pair ? pair->get_object() : nullptr;
}

// An absent key is logged and nothing changes. Erasing the pair under the cursor resets the
// cursor, so a following nextObject answers null.
void TYPMapCATUnicodeStringPVoid::erase(CATUnicodeString key) {
  TYPMapCore::eraseFound(_p_hash_map, _CteCLASS_NAME, _p_current_pair, findPair(key, CATUnicodeString()),
                         [this](TYPPairCATUnicodeStringPVoid* pair) { dropPair(pair); });
}

void TYPMapCATUnicodeStringPVoid::erase(int hashKey) {
  TYPMapCore::eraseFound(_p_hash_map, _CteCLASS_NAME, _p_current_pair,
                         findPair(static_cast<uint32_t>(hashKey)),
                         [this](TYPPairCATUnicodeStringPVoid* pair) { dropPair(pair); });
}

// The rooms stay with the map for later inserts; their memory is released only by the destructor.
void TYPMapCATUnicodeStringPVoid::clear() { dropAllPairs(); }

int TYPMapCATUnicodeStringPVoid::size() const { return _p_hash_map ? _p_hash_map->Size() : 0; }

// Puts the map's only cursor on the first pair, so starting a second walk disturbs one in
// progress.
void* TYPMapCATUnicodeStringPVoid::beginObject() {
  return TYPMapCore::beginObject(_p_hash_map, _CteCLASS_NAME, _p_current_pair);
}

// Answers null at the end, but also for a pair holding a null object, so null alone does not prove
// that the walk is over.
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

// Last in table order, not in order of insertion. An absent key is logged and answers 1.
int TYPMapCATUnicodeStringPVoid::isLastItem(CATUnicodeString key) {
  return TYPMapCore::isLastFound(_p_hash_map, _CteCLASS_NAME, findPair(key, CATUnicodeString()));
}

int TYPMapCATUnicodeStringPVoid::isLastItem(int hashKey) {
  return TYPMapCore::isLastFound(_p_hash_map, _CteCLASS_NAME, findPair(static_cast<uint32_t>(hashKey)));
}

// The iterator keeps a plain pointer to this map's table, so it must not outlive the map, and it
// is not told when its current pair is erased.
TYPMapCATUnicodeStringPVoidIterator TYPMapCATUnicodeStringPVoid::beginIterator() {
  TYPMapCATUnicodeStringPVoidIterator iterator(_p_hash_map);
  iterator.begin();
  return iterator;
}

CATUnicodeString TYPMapCATUnicodeStringPVoid::get_key() { return _key; }

// The hash of the map's own name, not of a pair's key.
uint32_t TYPMapCATUnicodeStringPVoid::get_hash_key() { return _hash_key; }

CATHashTabTYPPairCATUnicodeStringPVoid* TYPMapCATUnicodeStringPVoid::get_map() { return _p_hash_map; }

// The collision figure is the pairs beyond one per occupied bucket: 1000 buckets, 998 of them
// empty, and 5 pairs give 998 - 1000 + 5 = 3.
void TYPMapCATUnicodeStringPVoid::displayInfos() const {
  TYPMapCore::displayInfos("TYPMapCATUnicodeStringPVoid::displayInfos....\n",
                           "TYPMapCATUnicodeStringPVoid is NULL\n", _p_hash_map);
}

HRESULT TYPMapCATUnicodeStringPVoid::printDebugInfo() {
  TYPMapCore::printMap(IsA(), get_identifier(), this, _key, _hash_key, size(), _p_hash_map,
                       "%s : _p_hash_map[%d] -> %p");
  return 0;
}
