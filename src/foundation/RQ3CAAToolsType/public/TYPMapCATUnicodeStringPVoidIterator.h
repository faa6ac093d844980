// An independent walk over a TYPMapCATUnicodeStringPVoid, in the table's order. It does
// not own the table; inserting into or erasing from the map invalidates it.
#pragma once

#include "CATHashTabTYPPairCATUnicodeStringPVoid.h"
#include "CATUnicodeString.h"

class TYPMapCATUnicodeStringPVoidIterator {
 public:
  static const CATUnicodeString _CteCLASS_NAME;

  // No table and no pair: the walk is over.
  TYPMapCATUnicodeStringPVoidIterator();
  TYPMapCATUnicodeStringPVoidIterator(const TYPMapCATUnicodeStringPVoidIterator& other) = default;
  TYPMapCATUnicodeStringPVoidIterator& operator=(const TYPMapCATUnicodeStringPVoidIterator& other) = default;
  ~TYPMapCATUnicodeStringPVoidIterator();

  // True once the walk is over.
  unsigned char end() const;
  void next();
  // At the current pair; the empty text, null, the empty text when there is none.
  CATUnicodeString getKey();
  void* getObject();
  CATUnicodeString getObjectClassName();

 private:
  friend class TYPMapCATUnicodeStringPVoid;
  explicit TYPMapCATUnicodeStringPVoidIterator(CATHashTabTYPPairCATUnicodeStringPVoid* table);
  void begin();

  CATHashTabTYPPairCATUnicodeStringPVoid* _p_hash_map;
  TYPPairCATUnicodeStringPVoid* _p_current_pair;
  int _bucket;
  int _position;
  unsigned char _end;
};
