#include "CATUuid.h"

#include <cstdio>
#include <cstring>
#include <random>

CATUuid::CATUuid() {
  static thread_local std::random_device device;
  for (int i = 0; i < 16; i += 4) {
    unsigned int r = device();
    std::memcpy(_bytes + i, &r, 4);
  }
}

CATUuid::CATUuid(const unsigned char bytes[16]) { std::memcpy(_bytes, bytes, 16); }

void CATUuid::get_uuid(unsigned char bytes[16]) const { std::memcpy(bytes, _bytes, 16); }

void CATUuid::UUID_to_chaine(char* text) const {
  if (!text) return;
  unsigned long words[4];
  for (int w = 0; w < 4; ++w) {
    words[w] = 0;
    for (int b = 0; b < 4; ++b) words[w] = (words[w] << 8) | _bytes[4 * w + b];
  }
  std::snprintf(text, UUID_TEXT_SIZE, "%lx_%lx_%lx_%lx", words[0], words[1], words[2], words[3]);
}

int CATUuid::IsNull() const {
  for (unsigned char b : _bytes)
    if (b) return 0;
  return 1;
}

bool operator==(const CATUuid& a, const CATUuid& b) { return std::memcmp(a._bytes, b._bytes, 16) == 0; }
