// An independent walk over a TYPMapIntPVoid, in the table's order. It does
// not own the table; inserting into or erasing from the map invalidates it.
#pragma once

#include "CATHashTabTYPPairIntPVoid.h"
#include "CATUnicodeString.h"

class TYPMapIntPVoidIterator {
 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // No table and no pair: the walk is over.
  TYPMapIntPVoidIterator();
  TYPMapIntPVoidIterator(const TYPMapIntPVoidIterator& other) = default;
  TYPMapIntPVoidIterator& operator=(const TYPMapIntPVoidIterator& other) = default;
  ~TYPMapIntPVoidIterator();

  // True once the walk is over.
  unsigned char end() const;
  void next();
  // At the current pair; 0, null, the empty text when there is none.
  int getKey();
  void* getObject();
  CATUnicodeString getObjectClassName();

 private:
  friend class TYPMapIntPVoid;
  explicit TYPMapIntPVoidIterator(CATHashTabTYPPairIntPVoid* table);
  void begin();

  CATHashTabTYPPairIntPVoid* _p_hash_map;
  TYPPairIntPVoid* _p_current_pair;
  int _bucket;
  int _position;
  unsigned char _end;
};
