// A run of arbitrary bytes with an explicit size: a whole document file read
// into memory, a search pattern, or a piece cut out of either. Zero bytes may
// stand anywhere; every operation goes by the size, never by a terminator.
//
// The searches are the link scanner's tools. Each takes a stride s and then
// compares pattern byte j with text byte p + j * (s + 1), so stride 2 finds a
// word stored with three bytes per character (the character's byte first).
// Positions are 0-based byte offsets; a search that finds nothing returns -1,
// and a forward search started from -1 returns -1 at once, so a chain of
// searches that starts from an earlier result stops by itself.
//
// Reads never leave the data: a position at or past the size reads as 0 and a
// search never looks beyond the size, whatever positions, strides or tables it
// is given. Strings built by copying hold one more byte, a 0 that is not
// counted. Results handed out as new strings or arrays belong to the caller.
#pragma once

#include <cstdint>

#include "CATBaseUnknown.h"

class RQ3CAAToolsString : public CATBaseUnknown {
 public:
  RQ3CAAToolsString();
  // Copies `length` bytes (none for a null pointer or a length below 1).
  RQ3CAAToolsString(const char* bytes, int length);
  RQ3CAAToolsString(char* bytes, int length);
  // Takes the buffer over without copying (allocated with new[]) and deletes it
  // when destroyed; for a file read into memory in one piece.
  RQ3CAAToolsString(int length, char* buffer);
  RQ3CAAToolsString(const RQ3CAAToolsString& other);
  virtual ~RQ3CAAToolsString();

  RQ3CAAToolsString& operator=(const RQ3CAAToolsString& other);
  // 1 when the sizes and all bytes are equal; compare gives no ordering.
  unsigned char operator==(const RQ3CAAToolsString& other) const;
  int compare(const RQ3CAAToolsString& other) const;
  // The byte at i; 0 at and past the size.
  char operator[](unsigned int i) const;
  unsigned int size() const;
  // A new array (new[]) of size + 1 bytes: the contents and a 0 byte.
  char* get_string() const;

  // The bytes at from, from + step, ... up to `to` (inclusive; clamped to the
  // size), step = stride + 1; a last partial step takes nothing.
  RQ3CAAToolsString* subString(unsigned int from, unsigned int to, unsigned int stride) const;
  // Every occurrence of the pattern, left to right and never overlapping,
  // becomes the replacement; an empty pattern changes nothing.
  void replaceAll(const RQ3CAAToolsString& pattern, const RQ3CAAToolsString& replacement);

  // The first match starting at or after `from` whose last byte is at or
  // before `to` (to past the end: to the end), on the step grid from `from`.
  int indexOf(const RQ3CAAToolsString& pattern, unsigned int from, unsigned int to,
              unsigned int stride) const;
  // The same with the pattern's Boyer-Moore tables built in advance (64-bit
  // entries of which the low 32 bits are read as a signed shift: good-suffix,
  // one per pattern byte; bad-character, 256); the plain search's positions.
  // Without a stride both are the C library's search (memmem).
  int indexOf(const RQ3CAAToolsString& pattern, const uint64_t* goodSuffix, const uint64_t* badCharacter,
              unsigned int from, unsigned int to, unsigned int stride) const;
  // The right-most match that ends at or before `from` (-1: the whole text), without stride.
  int lastIndexOf(const RQ3CAAToolsString& pattern, unsigned int from) const;
  // The right-most match that ends at or before `from` and starts at or after
  // `lowest`, on the step grid anchored at its end; tables of the reversed pattern.
  int lastIndexOf(const RQ3CAAToolsString& pattern, const uint64_t* goodSuffix, const uint64_t* badCharacter,
                  unsigned int from, unsigned int lowest, unsigned int stride) const;
  // How many leading bytes the two strings share; 0 when this one is empty.
  int indexOfFirstDifferentChar(const RQ3CAAToolsString& other) const;

  // The bytes read as UTF-8, given back in the host string's 8-bit form.
  RQ3CAAToolsString* fromUTF8toUCS2() const;
  // Deletes `first` and makes it a new string of its bytes followed by
  // `second`'s (a null first counts as empty).
  static void concat(RQ3CAAToolsString*& first, const RQ3CAAToolsString& second);

 private:
  uint32_t _size;
  char* _buffer;

  void copyFrom(const char* bytes, uint32_t length);
  int find(const RQ3CAAToolsString& pattern, uint64_t from, uint64_t last) const;
  // The byte at a 64-bit position, 0 past the size.
  unsigned char at(uint64_t position) const {
    return position < _size ? static_cast<unsigned char>(_buffer[position]) : 0;
  }
};
