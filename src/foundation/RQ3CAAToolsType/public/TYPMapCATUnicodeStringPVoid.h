// Hash map from a text key to an object pointer plus the class-name tag that
// the inserter recorded with it. The map never owns the objects: whoever
// inserts one keeps the duty to delete it.
//
// Keys are compared exactly (case-sensitive); insertion keeps an existing
// entry. Walks (the map's own cursor or an iterator) visit the pairs in the
// table's order; inserting or erasing pairs invalidates iterators.
#pragma once

#include <cstdint>

#include "CATHashTabTYPPairCATUnicodeStringPVoid.h"
#include "TYPBaseUnknown.h"
#include "TYPMapCATUnicodeStringPVoidIterator.h"

class TYPMapCATUnicodeStringPVoid : public TYPBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // 1000 buckets.
  explicit TYPMapCATUnicodeStringPVoid(CATUnicodeString name);
  TYPMapCATUnicodeStringPVoid(CATUnicodeString name, int bucketCount);
  // A deep copy: same name, a table of its own holding the same entries in the
  // same order (the objects themselves are shared, as always); cursor cleared.
  TYPMapCATUnicodeStringPVoid(TYPMapCATUnicodeStringPVoid& source);
  TYPMapCATUnicodeStringPVoid& operator=(const TYPMapCATUnicodeStringPVoid&) = delete;
  // Deletes the pairs and the table; the objects stay.
  ~TYPMapCATUnicodeStringPVoid() override;

  // Stores the object under (key, className). Returns 0 (nothing stored) for a
  // null object unless force is set, when (key, className) already holds a
  // non-null object, or when the table refuses the pair (it refuses a key that
  // it already holds, whatever the tag, and one that differs only in case and
  // hashes alike); non-zero when stored.
  int insert(const CATUnicodeString& key, void* object, const CATUnicodeString& className,
             unsigned char force = 0);
  // insert with force set, for a caller that has just found no object under
  // the key: the same answer, without looking the key up again (the table
  // refuses a key that it holds, whatever the tag).
  int insertAbsent(const CATUnicodeString& key, void* object, const CATUnicodeString& className);
  // The same, for a caller that has the key's hash (TYPHashText) at hand.
  int insertAbsent(const CATUnicodeString& key, uint32_t hash, void* object,
                   const CATUnicodeString& className);
  // Room for that many pairs more, taken at once: for a caller that knows
  // how many it inserts (the pairs are otherwise taken a few at a time).
  void reservePairs(int count);
  // Whether the table refuses `key` beside a `held` one: the same key, or one
  // that differs only in case and hashes alike.
  static bool refusesBeside(const CATUnicodeString& held, const CATUnicodeString& key);
  // The object stored under the key with this tag (any tag when className is
  // empty); null when absent.
  void* find(const CATUnicodeString& key, const CATUnicodeString& className);
  // The object under the key, any tag.
  void* operator[](CATUnicodeString key);
  // The object of the first pair whose key hashes to hashKey.
  void* operator[](int hashKey);

  // Removes one pair (the objects stay); an absent key is reported.
  void erase(CATUnicodeString key);
  void erase(int hashKey);
  void clear();
  int size() const;

  // The cursor walk: the first object, then the following ones; null at the
  // end (and for a stored null object). After the end nextObject keeps
  // answering null.
  void* beginObject();
  void* nextObject();
  // At the cursor; the empty text, null, the empty text when there is none.
  CATUnicodeString getCurrentKey();
  void* getCurrentObject();
  CATUnicodeString getCurrentObjectClassName();

  // 1 when no pair follows the key's pair in table order (and for an absent
  // key, which is reported), 0 otherwise.
  int isLastItem(CATUnicodeString key);
  int isLastItem(int hashKey);

  // An independent walk, positioned on the first pair.
  TYPMapCATUnicodeStringPVoidIterator beginIterator();

  CATUnicodeString get_key();
  uint32_t get_hash_key();
  CATHashTabTYPPairCATUnicodeStringPVoid* get_map();

  // Bucket statistics on standard output.
  void displayInfos() const;

 protected:
  HRESULT printDebugInfo() override;

 private:
  TYPMapCATUnicodeStringPVoid();

  CATUnicodeString _key;
  uint32_t _hash_key;
  CATHashTabTYPPairCATUnicodeStringPVoid* _p_hash_map;  // _table, for the map's whole life
  TYPPairCATUnicodeStringPVoid* _p_current_pair;
  CATHashTabTYPPairCATUnicodeStringPVoid _table;

  // The pairs' room: chunks of several pairs each (twice as many as the
  // last, or as reserved), a dropped pair's room serving the next; the
  // chunks go with the map.
  struct PairChunk;
  PairChunk* _p_pair_chunks = nullptr;
  void* _p_free_pair = nullptr;
  uint32_t _reserved_pairs = 0;

  void init();
  TYPPairCATUnicodeStringPVoid* makePair(const CATUnicodeString& key, const CATUnicodeString& className,
                                         void* object);
  void dropPair(TYPPairCATUnicodeStringPVoid* pair);
  void dropAllPairs();
  TYPPairCATUnicodeStringPVoid* findPair(const CATUnicodeString& key, const CATUnicodeString& className);
  TYPPairCATUnicodeStringPVoid* findPair(const CATUnicodeString& key, uint32_t hash,
                                         const CATUnicodeString& className);
  TYPPairCATUnicodeStringPVoid* findPair(uint32_t hashKey);
  int insertPair(TYPPairCATUnicodeStringPVoid* pair);

  static unsigned int hashComponent(TYPPairCATUnicodeStringPVoid* pair);
  static int compareComponent(TYPPairCATUnicodeStringPVoid* a, TYPPairCATUnicodeStringPVoid* b);
};
