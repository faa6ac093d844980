/*
 * Converts text between Windows-1252, UTF-16 and UTF-8, with UTF-16 as the middle step whenever
 * Windows-1252 and UTF-8 meet on text beyond ASCII. One table serves both directions of the
 * single-byte mapping, read by index one way and searched the other. Malformed or unmappable input
 * does not stop a conversion: it becomes U+FFFD in Unicode output and "?" in Windows-1252 output.
 * Nothing is remembered between calls, so a character split across two calls is not joined.
 */
#include "WinCodePage.h"

namespace win {
namespace {

// 0x80..0x9F of Windows-1252; 0 marks the five undefined positions.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t byteToChar(unsigned char b) { return cp1252ToChar(b); }
bool charToByte(char16_t c, unsigned char& out) { return charToCp1252(c, out); }

// Does not refuse surrogates itself; utf16ToUtf8 replaces lone ones before calling. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char16_t cp1252ToChar(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) {
    char16_t c = kHigh[b - 0x80];
    // An undefined byte such as 0x81 becomes U+0081, which charToCp1252 turns back into 0x81, so
    // every byte survives the round trip.
    return c ? c : static_cast<char16_t>(b);
  }
  return static_cast<char16_t>(b);
}

bool charToCp1252(char16_t c, unsigned char& out) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    out = static_cast<unsigned char>(c);
    return true;
  }
  if (c < 0x80 + 32) {  // 0x80..0x9F: only the five undefined bytes stand for themselves
    // U+0080 is refused because byte 0x80 already stands for U+20AC. On false, out is left
    // untouched.
    if (kHigh[c - 0x80] != 0) return false;
    out = static_cast<unsigned char>(c);
    return true;
  }
  // Here c is at least 0x100, so the zeros that mark undefined positions cannot match.
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::u16string cp1252ToUtf16(const std::string& bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) out += byteToChar(b);
  return out;
}

std::string utf16ToCp1252(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    unsigned char b;
    out += charToByte(c, b) ? static_cast<char>(b) : '?';
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step of i skips the low
      // half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

std::u16string utf8ToUtf16(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    char32_t cp;
    int extra;
    if (b < 0x80) {
      cp = b;
      extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07;
      extra = 3;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      // The bound is tested before the byte is read, so a sequence cut off by the end of the text
      // counts as malformed.
      if (i + k >= n || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // The shortest form only, and only what UTF-16 can carry: an overlong form
    // (C0 AF for "/"), an encoded surrogate or a number above U+10FFFF is no
    // character.
    static const char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kLeast[extra] || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF)) ok = false;
    if (!ok) {
      out += u'\uFFFD';
      // Only the lead byte is skipped, so a valid character right after a broken sequence is kept.
      // C0 AF therefore gives two U+FFFD, one for each byte.
      ++i;
      continue;
    }
    i += extra + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string cp1252ToUtf8(const std::string& bytes) {
  // Plain ASCII, the common case, is the same in both.
  for (unsigned char b : bytes)
    if (b >= 0x80) return utf16ToUtf8(cp1252ToUtf16(bytes));
  return bytes;
}
std::string utf8ToCp1252(const std::string& text) {
  for (unsigned char b : text)
    if (b >= 0x80) return utf16ToCp1252(utf8ToUtf16(text));
  return text;
}

}  // namespace win
