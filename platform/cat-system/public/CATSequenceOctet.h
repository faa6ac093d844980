// SEQUENCE(octet): a counted byte sequence.
#pragma once

#include <vector>

class _SEQUENCE_octet {
 public:
  _SEQUENCE_octet() = default;
  // Copies the bytes, so data must point to at least length readable ones.
  _SEQUENCE_octet(const unsigned char* data, unsigned long length) : _b(data, data + length) {}
  unsigned long length() const { return static_cast<unsigned long>(_b.size()); }
  // Growing appends zero bytes; shrinking drops bytes from the end.
  void length(unsigned long n) { _b.resize(n); }
  // Positions are 0-based; one at or past length() throws std::out_of_range.
  unsigned char& operator[](unsigned long i) { return _b.at(i); }
  const unsigned char& operator[](unsigned long i) const { return _b.at(i); }
  const unsigned char* data() const { return _b.data(); }
  void append(unsigned char c) { _b.push_back(c); }

 private:
  std::vector<unsigned char> _b;
};

#define SEQUENCE(type) _SEQUENCE_##type
