// Hash map from an integer key to an object pointer plus the class-name tag
// that the inserter recorded with it. The map never owns the objects: whoever
// inserts one keeps the duty to delete it.
//
// Insertion keeps an existing entry. Walks (the map's own cursor or an
// iterator) visit the pairs in the table's order; inserting or erasing pairs
// invalidates iterators.
#pragma once

#include <cstdint>

#include "CATHashTabTYPPairIntPVoid.h"
#include "TYPBaseUnknown.h"
#include "TYPMapIntPVoidIterator.h"

class TYPMapIntPVoid : public TYPBaseUnknown {
  CATDeclareClass;

 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // 1000 buckets.
  explicit TYPMapIntPVoid(CATUnicodeString name);
  TYPMapIntPVoid(CATUnicodeString name, int bucketCount);
  // A deep copy: same name, a table of its own holding the same entries in the
  // same order (the objects themselves are shared, as always); cursor cleared.
  TYPMapIntPVoid(const TYPMapIntPVoid& source);
  TYPMapIntPVoid& operator=(const TYPMapIntPVoid&) = delete;
  // Deletes the pairs and the table; the objects stay.
  ~TYPMapIntPVoid() override;

  // Stores the object under (key, className). Returns 0 (nothing stored) for a
  // null object, when (key, className) already holds an object, or when the
  // table refuses the pair (it holds the key already, whatever the tag);
  // non-zero when stored.
  int insert(int key, void* object, const CATUnicodeString& className);
  // The object stored under the key with this tag (any tag when className is
  // empty); null when absent.
  void* find(int key, const CATUnicodeString& className);
  // The object under the key, any tag.
  void* operator[](int key);
  void* operator[](unsigned int key);

  // Removes one pair (the objects stay); an absent key is reported.
  void erase(unsigned int key);
  void clear();
  int size() const;

  // The cursor walk: the first object, then the following ones; null at the
  // end (and for a stored null object). After the end nextObject keeps
  // answering null.
  void* beginObject();
  void* nextObject();
  // At the cursor; -1, null, the empty text when there is none.
  int getCurrentKey();
  void* getCurrentObject();
  CATUnicodeString getCurrentObjectClassName();

  // 1 when no pair follows the key's pair in table order (and for an absent
  // key, which is reported), 0 otherwise.
  int isLastItem(unsigned int key);

  // An independent walk, positioned on the first pair.
  TYPMapIntPVoidIterator beginIterator();

  CATUnicodeString get_key();
  uint32_t get_hash_key();
  CATHashTabTYPPairIntPVoid* get_map();

  // Bucket statistics on standard output.
  void displayInfos() const;

 protected:
  HRESULT printDebugInfo() override;

 private:
  TYPMapIntPVoid();

  CATUnicodeString _key;
  uint32_t _hash_key;
  CATHashTabTYPPairIntPVoid* _p_hash_map;  // _table, for the map's whole life
  TYPPairIntPVoid* _p_current_pair;
  CATHashTabTYPPairIntPVoid _table;

  void init();
  TYPPairIntPVoid* findPair(int key, const CATUnicodeString& className);
  TYPPairIntPVoid* findPair(uint32_t hashKey);
  int insertPair(TYPPairIntPVoid* pair);

  static unsigned int hashComponent(TYPPairIntPVoid* pair);
  static int compareComponent(TYPPairIntPVoid* a, TYPPairIntPVoid* b);
};
