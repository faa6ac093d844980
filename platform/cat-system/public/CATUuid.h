// The host's universally unique identifier: 16 bytes.
#pragma once

#include <cstddef>

class CATUuid {
 public:
  // A new identifier: 16 random-looking bytes, never those of another
  // identifier of the process (a generator seeded once per process).
  CATUuid();
  explicit CATUuid(const unsigned char bytes[16]);

  void get_uuid(unsigned char bytes[16]) const;
  const unsigned char* GetBytes() const { return _bytes; }

  // Text form: the four 32-bit words of the identifier (bytes 0-3, 4-7, 8-11,
  // 12-15, most significant byte first) in lower-case hexadecimal without
  // leading zeros, joined by "_"; a null identifier gives "0_0_0_0".
  // `text` receives at most UUID_TEXT_SIZE bytes, terminator included.
  static const size_t UUID_TEXT_SIZE = 36;
  void UUID_to_chaine(char* text) const;

  int IsNull() const;
  friend bool operator==(const CATUuid& a, const CATUuid& b);
  friend bool operator!=(const CATUuid& a, const CATUuid& b) { return !(a == b); }

 private:
  unsigned char _bytes[16];
};
