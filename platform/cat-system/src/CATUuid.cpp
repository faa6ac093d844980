#include "CATUuid.h"

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// The identifiers of a process: a count mixed with two keys drawn from the
// system's entropy once (a draw costs tens of microseconds). The first word is
// a one-to-one mix of the count, so no two identifiers of a process are alike;
// a forked child draws keys of its own.
struct Generator {
  std::atomic<uint64_t> count{0};
  uint64_t keys[2] = {0, 0};

  Generator() {
    seed();
    pthread_atfork(nullptr, nullptr, [] { instance().seed(); });
  }
  static Generator& instance() {
    static Generator generator;
    return generator;
  }
  void seed() {
    std::random_device device;
    for (uint64_t& key : keys) key = (static_cast<uint64_t>(device()) << 32) ^ device();
    count.store(0, std::memory_order_relaxed);
  }
  // splitmix64's finaliser: one-to-one on 64-bit words.
  static uint64_t mix(uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
  }
  void next(unsigned char bytes[16]) {
    const uint64_t n = count.fetch_add(1, std::memory_order_relaxed);
    const uint64_t words[2] = {mix(n + keys[0]), mix(mix(n) ^ keys[1])};
    std::memcpy(bytes, words, 16);
  }
};

}  // namespace

CATUuid::CATUuid() { Generator::instance().next(_bytes); }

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
