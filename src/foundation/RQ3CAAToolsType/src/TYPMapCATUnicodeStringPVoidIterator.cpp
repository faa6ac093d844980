/*
 * Walks a map's pair table with a bucket and position of its own, so it leaves the map's cursor
 * alone. begin must come first; then next moves on until end answers 1. The table is only pointed
 * to and must outlive the walk.
 */
#include "TYPMapCATUnicodeStringPVoidIterator.h"

#include "TYPPairCATUnicodeStringPVoid.h"

const CATUnicodeString TYPMapCATUnicodeStringPVoidIterator::_CteCLASS_NAME(
    "TYPMapCATUnicodeStringPVoidIterator::");

TYPMapCATUnicodeStringPVoidIterator::TYPMapCATUnicodeStringPVoidIterator()
    : _p_hash_map(nullptr), _p_current_pair(nullptr), _bucket(0), _position(0), _end(1) {}

TYPMapCATUnicodeStringPVoidIterator::TYPMapCATUnicodeStringPVoidIterator(
    CATHashTabTYPPairCATUnicodeStringPVoid* table)
    : _p_hash_map(table), _p_current_pair(nullptr), _bucket(0), _position(0), _end(1) {}

TYPMapCATUnicodeStringPVoidIterator::~TYPMapCATUnicodeStringPVoidIterator() {
  _p_hash_map = nullptr;
  _p_current_pair = nullptr;
  _bucket = 0;
  _position = 0;
  _end = 1;
}

void TYPMapCATUnicodeStringPVoidIterator::begin() {
  // Next counts buckets from 1; the 0 set by the constructors marks a walk not yet begun.
  _bucket = 1;
  _position = 0;
  next();
}

unsigned char TYPMapCATUnicodeStringPVoidIterator::end() const { return _end; }

void TYPMapCATUnicodeStringPVoidIterator::next() {
  // Without a table _end keeps its initial 1, so a loop stops at once.
  if (!_p_hash_map) return;
  _p_current_pair = _p_hash_map->Next(&_bucket, &_position);
  _end = _p_current_pair ? 0 : 1;
}

CATUnicodeString TYPMapCATUnicodeStringPVoidIterator::getKey() {
  return _p_current_pair ? _p_current_pair->get_key() : CATUnicodeString();
}

// Test end rather than this result, as a pair may hold a null object.
void* TYPMapCATUnicodeStringPVoidIterator::getObject() {
  return _p_current_pair ? _p_current_pair->get_object() : nullptr;
}

CATUnicodeString TYPMapCATUnicodeStringPVoidIterator::getObjectClassName() {
  return _p_current_pair ? _p_current_pair->getObjectClassName() : CATUnicodeString();
}
