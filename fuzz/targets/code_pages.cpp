// The code-page conversions every text crosses: the 8-bit current code page
// (Windows-1252) and UTF-8 to and from the host's strings (UTF-16), and the
// Windows conversion calls with their buffer sizes.
//
// Input: one byte choosing what the rest is (8-bit text, UTF-8, UTF-16 code
// units), then the bytes.
#include <vector>

#include "CATUnicodeString.h"
#include "FuzzWorld.h"
#include "WinBase.h"
#include "WinCodePage.h"

namespace {

// Well-formed UTF-8: what every conversion to UTF-8 must give.
bool wellFormed(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    unsigned int cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    const unsigned int least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

void windowsCalls(const std::u16string& wide, const std::string& bytes, UINT codePage, int room) {
  std::vector<char16_t> wideOut(static_cast<size_t>(room) + 1);
  const int needed =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  RQ3_FUZZ_CHECK(needed >= 0, bytes);
  const int made =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wideOut.data(), room);
  // An output of no room asks for the size; one too small takes nothing.
  RQ3_FUZZ_CHECK(made == (room == 0 || needed <= room ? needed : 0), bytes);
  std::vector<char> bytesOut(static_cast<size_t>(room) + 1);
  const int need8 = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
  RQ3_FUZZ_CHECK(need8 >= 0, bytes);
  const int made8 = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                        bytesOut.data(), room, nullptr, nullptr);
  RQ3_FUZZ_CHECK(made8 == (room == 0 || need8 <= room ? need8 : 0), bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rq3fuzz::Input in(data, size);
  const int kind = in.pick(3);
  const int room = in.pick(64);
  const std::string bytes = in.rest();
  if (kind == 0) {
    // Every byte of the code page stands for one character and comes back as itself.
    const std::u16string wide = win::cp1252ToUtf16(bytes);
    RQ3_FUZZ_CHECK(wide.size() == bytes.size(), bytes);
    RQ3_FUZZ_CHECK(win::utf16ToCp1252(wide) == bytes, bytes);
    RQ3_FUZZ_CHECK(win::utf8ToCp1252(win::cp1252ToUtf8(bytes)) == bytes, bytes);
    const std::string text = rq3fuzz::cString(bytes);
    const CATUnicodeString host(text.c_str());
    RQ3_FUZZ_CHECK(std::string(host.CastToCharPtr()) == text, text);
    RQ3_FUZZ_CHECK(wellFormed(host.ConvertToUTF8()), text);
    windowsCalls(wide, bytes, CP_ACP, room);
  } else if (kind == 1) {
    // Any bytes read as UTF-8 give well-formed text, stable from then on.
    const std::u16string wide = win::utf8ToUtf16(bytes);
    const std::string utf8 = win::utf16ToUtf8(wide);
    RQ3_FUZZ_CHECK(wellFormed(utf8), bytes);
    RQ3_FUZZ_CHECK(win::utf8ToUtf16(utf8) == wide, bytes);
    if (wellFormed(bytes)) RQ3_FUZZ_CHECK(utf8 == bytes, bytes);
    CATUnicodeString host;
    host.BuildFromUTF8(bytes);
    RQ3_FUZZ_CHECK(host.GetText16() == wide, bytes);
    // Characters outside the code page become "?": one byte each (a pair of surrogates is one character).
    const std::string narrow = host.CastToCharPtr();
    RQ3_FUZZ_CHECK(narrow.size() <= wide.size(), bytes);
    windowsCalls(wide, bytes, CP_UTF8, room);
  } else {
    // UTF-16 as the wide calls hand it, lone surrogates included.
    std::u16string wide;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8));
    const std::string utf8 = win::utf16ToUtf8(wide);
    RQ3_FUZZ_CHECK(wellFormed(utf8), bytes);
    CATUnicodeString host;
    host.SetText16(wide);
    RQ3_FUZZ_CHECK(wellFormed(host.ConvertToUTF8()), bytes);
    const std::string narrow = win::utf16ToCp1252(wide);
    RQ3_FUZZ_CHECK(narrow.size() <= wide.size(), bytes);
    windowsCalls(wide, narrow, CP_ACP, room);
    windowsCalls(wide, utf8, CP_UTF8, room);
  }
  return 0;
}
