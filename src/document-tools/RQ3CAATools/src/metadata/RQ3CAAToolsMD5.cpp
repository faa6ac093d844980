// MD5 as RFC 1321 gives it: 512-bit blocks, four rounds of sixteen steps over
// the little-endian words of the block, the message padded with one bit, zeros
// and its length in bits.
#include <cstdint>
#include <cstring>

#include "RQ3CAAToolsCommon.h"

namespace {

const uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// Each entry lies between 4 and 23, which keeps both shifts in rotateLeft within the width of the
// word.
const int kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                         5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                         4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                         6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must stay between 1 and 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value.
uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void transform(uint32_t state[4], const unsigned char block[64]) {
  uint32_t x[16];
  // The words are built byte by byte, so the result does not depend on the host's byte order. The
  // casts come before the shifts because a byte promoted to a signed int could overflow when
  // shifted by 24.
  for (int i = 0; i < 16; ++i)
    x[i] = static_cast<uint32_t>(block[i * 4]) | (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
           (static_cast<uint32_t>(block[i * 4 + 2]) << 16) | (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int k;
    if (i < 16) {
      f = (b & c) | (~b & d);
      k = i;
    } else if (i < 32) {
      f = (b & d) | (c & ~d);
      // The word order changes with each round: steps 16, 17, 18 read words 1, 6, 11; steps 32, 33
      // read 5, 8; steps 48, 49 read 0, 7.
      k = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      k = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      k = (7 * i) % 16;
    }
    const uint32_t rotated = rotateLeft(a + f + kSines[i] + x[k], kShifts[i]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  // The block's result is added to the incoming state, not put in its place, so each digest
  // depends on all the blocks before; blocks must therefore be passed in message order.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

// The caller owns the returned array and frees it with delete[]. A null text is hashed as an empty
// one, and hashing stops at the first zero byte.
char* computeMD5(const char* text) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text ? text : "");
  const uint64_t length = std::strlen(reinterpret_cast<const char*>(bytes));
  uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

  uint64_t done = 0;
  for (; length - done >= 64; done += 64) transform(state, bytes + done);
  // The tail, the 1 bit, zeros up to 56 bytes of the last block, the bit length.
  unsigned char tail[128] = {0};
  const size_t rest = static_cast<size_t>(length - done);
  std::memcpy(tail, bytes + done, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 8 length bytes must fit behind the rest: 55 bytes left give 64 and one
  // block, 56 give 65 and need a second.
  const size_t blocks = rest + 1 + 8 <= 64 ? 1 : 2;
  const uint64_t bits = length * 8;
  for (int i = 0; i < 8; ++i) tail[blocks * 64 - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
  for (size_t i = 0; i < blocks; ++i) transform(state, tail + i * 64);

  static const char kHex[] = "0123456789abcdef";
  char* digest = new char[33];
  for (int i = 0; i < 16; ++i) {
    // The digest takes the low byte of each state word first: i = 5 takes bits 8 to 15 of
    // state[1].
    const unsigned char byte = static_cast<unsigned char>(state[i / 4] >> (8 * (i % 4)));
    digest[2 * i] = kHex[byte >> 4];
    digest[2 * i + 1] = kHex[byte & 0x0f];
  }
  digest[32] = '\0';
  return digest;
}
