/*
 * Compares, folds and classifies 8-bit text with AVX2, SSE2 or plain byte loops, chosen by build
 * target, processor and length. Blocks of pure ASCII are handled with bit arithmetic; where a byte
 * of 0x80 or more matters for case, the code falls back to the tables built once from the code
 * page. Lengths that do not fill a block are finished either with a last block that overlaps bytes
 * already seen or byte by byte. The vector paths must therefore give the same answers as the byte
 * loops.
 */
#include "CATStringKernels.h"

#include <cstring>

#include "CATUnicodeString.h"
#include "WinCodePage.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define CATSTRING_SSE2 1
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define CATSTRING_AVX2 1
#define CATSTRING_TARGET_AVX2 __attribute__((target("avx2")))
#endif

namespace catstring {

namespace {

Tables makeTables() {
  Tables t;
  for (int b = 0; b < 256; ++b) {
    t.toChar[b] = win::cp1252ToChar(static_cast<Byte>(b));
    Byte folded = static_cast<Byte>(b);
    // When the folded character has no byte in the code page, the byte stays as it is.
    t.lower[b] = win::charToCp1252(CATUnicodeToLower(t.toChar[b]), folded) ? folded : static_cast<Byte>(b);
    folded = static_cast<Byte>(b);
    t.upper[b] = win::charToCp1252(CATUnicodeToUpper(t.toChar[b]), folded) ? folded : static_cast<Byte>(b);
  }
  return t;
}

// Index of the lowest set bit, which is the first matching byte of a block. The mask must not be
// 0, as the result is then undefined.
inline unsigned lowestBit(unsigned mask) {
#if defined(_MSC_VER)
  unsigned long index;
  _BitScanForward(&index, mask);
  return static_cast<unsigned>(index);
#else
  return static_cast<unsigned>(__builtin_ctz(mask));
#endif
}

#ifdef CATSTRING_AVX2
bool avx2() {
  // The processor is asked once; later calls read the stored answer.
  static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return yes;
}
#endif

// 2, 1 or 0 as foldCompare, over a short run, byte by byte.
int foldCompareBytes(const Byte* a, const Byte* b, size_t n, int sofar) {
  // Returns sofar when the run is identical. The callers pass 1, having found a difference
  // already, so they get 1 or 0.
  const Byte* lower = tables().lower;
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    if (lower[a[i]] != lower[b[i]]) return 0;
    sofar = 1;
  }
  return sofar;
}

void foldRun(Byte* p, size_t n, const Byte* table) {
  for (size_t i = 0; i < n; ++i) p[i] = table[p[i]];
}

#ifdef CATSTRING_SSE2
// Per 16 bytes: the bits in which they differ other than the case bit of a letter.
inline __m128i foldDifference16(__m128i a, __m128i d) {
  // Setting bit 0x20 maps both cases to lower case, and adding 0x1F moves a to z to the bottom of
  // the signed range, so one comparison finds the letters. 'A' is 0x41, then 0x61, then 0x80, or
  // -128; '[' is 0x5B, then 0x7B, then 0x9A, or -102, and just fails. Testing a alone is enough:
  // if only the case bit differs, b is the same letter.
  __m128i shifted = _mm_add_epi8(_mm_or_si128(a, _mm_set1_epi8(0x20)), _mm_set1_epi8(0x1F));
  __m128i letter = _mm_cmpgt_epi8(_mm_set1_epi8(-102), shifted);  // 'a'..'z' land on -128..-103
  return _mm_andnot_si128(_mm_and_si128(letter, _mm_set1_epi8(0x20)), d);
}
#endif

#ifdef CATSTRING_AVX2
CATSTRING_TARGET_AVX2 inline __m256i load32(const Byte* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

CATSTRING_TARGET_AVX2 size_t firstDifferenceAvx2(const Byte* a, const Byte* b, size_t n) {
  size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m256i d = _mm256_or_si256(_mm256_xor_si256(load32(a + i), load32(b + i)),
                                _mm256_xor_si256(load32(a + i + 32), load32(b + i + 32)));
    // Stops without advancing i, so the loop below scans these 64 bytes again to find the exact
    // position.
    if (!_mm256_testz_si256(d, d)) break;
  }
  for (;; i += 32) {
    if (i + 32 > n) {
      if (i >= n) return n;
      // Needs n of at least 32. With n = 70 the first loop covers 0 to 63, then i goes from 64
      // back to 38 and the block ends exactly at 70.
      i = n - 32;  // the last 32 bytes, overlapping what was seen equal
    }
    // Equal bytes give 1 bits, so the mask is inverted to mark the differing ones.
    unsigned m =
        ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(a + i), load32(b + i))));
    if (m) return i + lowestBit(m);
    if (i + 32 == n) return n;
  }
}

// Per 32 bytes: the bits in which they differ other than the case bit of a
// letter (non-zero: not equal even ignoring case, for ASCII).
CATSTRING_TARGET_AVX2 inline __m256i foldDifference32(__m256i a, __m256i d) {
  __m256i shifted = _mm256_add_epi8(_mm256_or_si256(a, _mm256_set1_epi8(0x20)), _mm256_set1_epi8(0x1F));
  __m256i letter = _mm256_cmpgt_epi8(_mm256_set1_epi8(-102), shifted);  // 'a'..'z' land on -128..-103
  return _mm256_andnot_si256(_mm256_and_si256(letter, _mm256_set1_epi8(0x20)), d);
}

// foldCompare over [from, to) in runs of 256 bytes, from a multiple of 32 bytes
// or an overlapping last block; a run holding a byte of 0x80 or more is done again
// through the tables.
CATSTRING_TARGET_AVX2 int foldCompareAvx2(const Byte* a, const Byte* b, size_t n) {
  int result = 2;
  for (size_t run = 0; run < n; run += 256) {
    size_t end = run + 256 < n ? run + 256 : n;
    __m256i any = _mm256_setzero_si256(), bad = any, high = any;
    for (size_t i = run; i < end; i += 32) {
      // The last block is pulled back to end at n, so no load reads past the text.
      size_t at = i + 32 <= n ? i : n - 32;
      __m256i va = load32(a + at), vb = load32(b + at);
      __m256i d = _mm256_xor_si256(va, vb);
      any = _mm256_or_si256(any, d);
      bad = _mm256_or_si256(bad, foldDifference32(va, d));
      high = _mm256_or_si256(high, _mm256_or_si256(va, vb));
    }
    // An identical run needs no case check and leaves the result as it was.
    if (_mm256_testz_si256(any, any)) continue;
    if (_mm256_movemask_epi8(high) != 0) {
      // In a tail shorter than 32 bytes the only block was loaded from n - 32, so the table pass
      // starts there too.
      size_t from = end - run < 32 ? n - 32 : run;
      if (!foldCompareBytes(a + from, b + from, end - from, 1)) return 0;
    } else if (!_mm256_testz_si256(bad, bad)) {
      return 0;
    }
    result = 1;
  }
  return result;
}

CATSTRING_TARGET_AVX2 void foldBytesAvx2(Byte* p, size_t n, bool toUpper, const Byte* table) {
  // Only greater-than is available, so both bounds lie one outside the letter range. The
  // comparison is signed, which is correct because blocks with bytes of 0x80 or more have gone to
  // the tables first.
  const __m256i from = _mm256_set1_epi8(toUpper ? 'a' - 1 : 'A' - 1);
  const __m256i to = _mm256_set1_epi8(toUpper ? 'z' + 1 : 'Z' + 1);
  const __m256i bit = _mm256_set1_epi8(0x20);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    __m256i v = load32(p + i);
    if (_mm256_movemask_epi8(v) != 0) {
      foldRun(p + i, 32, table);
      continue;
    }
    __m256i letters = _mm256_and_si256(_mm256_cmpgt_epi8(v, from), _mm256_cmpgt_epi8(to, v));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i),
                        _mm256_xor_si256(v, _mm256_and_si256(letters, bit)));
  }
  foldRun(p + i, n - i, table);
}

CATSTRING_TARGET_AVX2 unsigned classifyAvx2(const Byte* p, size_t n) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i zeros = zero;
  size_t i = 0;
  for (; i + 256 <= n; i += 256) {
    __m256i high = zero;
    for (size_t k = i; k < i + 256; k += 64) {
      __m256i v0 = load32(p + k), v1 = load32(p + k + 32);
      high = _mm256_or_si256(high, _mm256_or_si256(v0, v1));
      // The smaller of two bytes is 0 exactly when one of them is, so one comparison serves 64
      // bytes.
      zeros = _mm256_or_si256(zeros, _mm256_cmpeq_epi8(_mm256_min_epu8(v0, v1), zero));
    }
    // kHigh outranks kZero, so the scan can stop here; a zero byte is only noted, since a high
    // byte may still follow.
    if (_mm256_movemask_epi8(high) != 0) return kHigh;
  }
  for (; i + 32 <= n; i += 32) {
    __m256i v = load32(p + i);
    if (_mm256_movemask_epi8(v) != 0) return kHigh;
    zeros = _mm256_or_si256(zeros, _mm256_cmpeq_epi8(v, zero));
  }
  unsigned flags = _mm256_movemask_epi8(zeros) ? kZero : 0;
  for (; i < n; ++i) {
    if (p[i] >= 0x80) return kHigh;
    if (!p[i]) flags = kZero;
  }
  return flags;
}
#endif

}  // namespace

const Tables& tables() {
  // Built on first use; the language guarantees a single initialisation even with several threads.
  static const Tables t = makeTables();
  return t;
}

size_t firstDifference(const Byte* a, const Byte* b, size_t n) {
#ifdef CATSTRING_AVX2
  if (n >= 32 && avx2()) return firstDifferenceAvx2(a, b, n);
#endif
  size_t i = 0;
#ifdef CATSTRING_SSE2
  if (n >= 16) {
    for (; i + 16 <= n; i += 16) {
      unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
                       _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))))) ^
                   0xFFFFu;
      if (m) return i + lowestBit(m);
    }
    if (i == n) return n;
    // The last 16 bytes overlap ones already found equal, so the lowest set bit is still the first
    // difference. With n = 40 the loop ends at 32 and this block covers 24 to 39.
    size_t j = n - 16;
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(
                     _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j))))) ^
                 0xFFFFu;
    return m ? j + lowestBit(m) : n;
  }
#endif
  for (; i < n; ++i)
    if (a[i] != b[i]) return i;
  return n;
}

int foldCompare(const Byte* a, const Byte* b, size_t n) {
#ifdef CATSTRING_SSE2
  if (n >= 16 && n <= 32) {
    // A short text: two blocks that may overlap, in one go.
    __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    // From 16 to 32 bytes, the first and last 16 together cover the whole text: with n = 20 they
    // start at 0 and 4.
    __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + n - 16));
    __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + n - 16));
    __m128i d0 = _mm_xor_si128(a0, b0), d1 = _mm_xor_si128(a1, b1);
    __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(d0, d1), zero)) == 0xFFFF) return 2;
    // The case bit trick holds only for ASCII, so a high byte in either text sends the whole text
    // to the tables.
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a0, b0), _mm_or_si128(a1, b1))) != 0)
      return foldCompareBytes(a, b, n, 1);
    __m128i bad = _mm_or_si128(foldDifference16(a0, d0), foldDifference16(a1, d1));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bad, zero)) == 0xFFFF ? 1 : 0;
  }
#endif
  // The identical start goes at the speed of a plain compare.
  size_t same = firstDifference(a, b, n);
  if (same == n) return 2;
  size_t back = n >= 32 ? 32 : 16;
  // Skips the equal start but keeps enough bytes for one full block. With n = 100 and same = 90,
  // from becomes 68 and 32 bytes remain; the equal bytes taken back do not alter the result.
  size_t from = n >= back && same > n - back ? n - back : same;
  a += from;
  b += from;
  n -= from;
#ifdef CATSTRING_AVX2
  // A difference is already known, so 2 is ruled out and only 1 or 0 remains.
  if (n >= 32 && avx2()) return foldCompareAvx2(a, b, n) ? 1 : 0;
#endif
#ifdef CATSTRING_SSE2
  if (n >= 16) {
    int result = 2;
    // The 128-byte form of the loop in foldCompareAvx2, with the same overlapping last block and
    // table fallback.
    for (size_t run = 0; run < n; run += 128) {
      size_t end = run + 128 < n ? run + 128 : n;
      __m128i any = _mm_setzero_si128(), bad = any, high = any;
      for (size_t i = run; i < end; i += 16) {
        size_t at = i + 16 <= n ? i : n - 16;
        __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
        __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
        __m128i d = _mm_xor_si128(va, vb);
        any = _mm_or_si128(any, d);
        bad = _mm_or_si128(bad, foldDifference16(va, d));
        high = _mm_or_si128(high, _mm_or_si128(va, vb));
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF) continue;
      if (_mm_movemask_epi8(high) != 0) {
        size_t from = end - run < 16 ? n - 16 : run;
        if (!foldCompareBytes(a + from, b + from, end - from, 1)) return 0;
      } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) != 0xFFFF) {
        return 0;
      }
      result = 1;
    }
    return result ? 1 : 0;
  }
#endif
  // Reached with fewer than 16 bytes left, or for any length without SSE2; the 1 records the
  // difference already found.
  return foldCompareBytes(a, b, n, 1);
}

void foldBytes(Byte* p, size_t n, bool toUpper) {
  const Byte* table = toUpper ? tables().upper : tables().lower;
#ifdef CATSTRING_AVX2
  if (n >= 32 && avx2()) return foldBytesAvx2(p, n, toUpper, table);
#endif
  size_t i = 0;
#ifdef CATSTRING_SSE2
  const __m128i from = _mm_set1_epi8(toUpper ? 'a' - 1 : 'A' - 1);
  const __m128i to = _mm_set1_epi8(toUpper ? 'z' + 1 : 'Z' + 1);
  const __m128i bit = _mm_set1_epi8(0x20);
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(v) != 0) {
      foldRun(p + i, 16, table);
      continue;
    }
    __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(v, from), _mm_cmplt_epi8(v, to));
    // Upper and lower case differ in bit 0x20 alone, so flipping it folds the selected letters
    // either way: 'a' 0x61 becomes 'A' 0x41.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_xor_si128(v, _mm_and_si128(letters, bit)));
  }
#endif
  // The bytes after the last full block go through the table, which gives the same result for
  // ASCII.
  foldRun(p + i, n - i, table);
}

unsigned classifyAscii(const Byte* p, size_t n) {
#ifdef CATSTRING_AVX2
  if (n >= 32 && avx2()) return classifyAvx2(p, n);
#endif
  unsigned flags = 0;
  size_t i = 0;
#ifdef CATSTRING_SSE2
  __m128i zeros = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(v) != 0) return kHigh;
    zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(v, _mm_setzero_si128()));
  }
  // Looked at only after the loop, because a high byte in a later block would have returned kHigh.
  if (_mm_movemask_epi8(zeros)) flags = kZero;
#endif
  for (; i < n; ++i) {
    if (p[i] >= 0x80) return kHigh;
    if (!p[i]) flags = kZero;
  }
  return flags;
}

}  // namespace catstring
