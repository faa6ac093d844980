/*
 * Walks the pairs of a hash table it does not own, keeping its own bucket and position so that
 * several walks can run side by side. A new iterator reports the end until begin is called.
 */
#include "TYPMapIntPVoidIterator.h"

#include "TYPPairIntPVoid.h"

const CATUnicodeString TYPMapIntPVoidIterator::_CteCLASS_NAME("TYPMapIntPVoidIterator::");

TYPMapIntPVoidIterator::TYPMapIntPVoidIterator()
    : _p_hash_map(nullptr), _p_current_pair(nullptr), _bucket(0), _position(0), _end(1) {}

TYPMapIntPVoidIterator::TYPMapIntPVoidIterator(CATHashTabTYPPairIntPVoid* table)
    : _p_hash_map(table), _p_current_pair(nullptr), _bucket(0), _position(0), _end(1) {}

TYPMapIntPVoidIterator::~TYPMapIntPVoidIterator() {
  _p_hash_map = nullptr;
  _p_current_pair = nullptr;
  _bucket = 0;
  _position = 0;
  _end = 1;
}

// Sets the place back to the start and lets next fetch the first pair, so an empty table is at its
// end at once.
void TYPMapIntPVoidIterator::begin() {
  _bucket = 1;
  _position = 0;
  next();
}

unsigned char TYPMapIntPVoidIterator::end() const { return _end; }

void TYPMapIntPVoidIterator::next() {
  if (!_p_hash_map) return;
  _p_current_pair = _p_hash_map->Next(&_bucket, &_position);
  _end = _p_current_pair ? 0 : 1;
}

// The 0 given at the end can also be a real key, so check end() first.
int TYPMapIntPVoidIterator::getKey() { return _p_current_pair ? _p_current_pair->get_key() : int(); }

void* TYPMapIntPVoidIterator::getObject() {
  return _p_current_pair ? _p_current_pair->get_object() : nullptr;
}

CATUnicodeString TYPMapIntPVoidIterator::getObjectClassName() {
  return _p_current_pair ? _p_current_pair->getObjectClassName() : CATUnicodeString();
}
