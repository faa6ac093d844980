// The "current code page" of the stand-in is Windows-1252, as the exchange files'
// ISO-8859-1 declarations assume. These helpers convert between it, UTF-8 (what
// Linux hands us) and UTF-16 (the wide-character APIs).
#pragma once

#include <string>

namespace win {

// The character of one Windows-1252 byte.
char16_t cp1252ToChar(unsigned char byte);
// The Windows-1252 byte of a character; false when the code page has none.
bool charToCp1252(char16_t c, unsigned char& byte);

// Windows-1252 bytes to UTF-16; the five undefined bytes map to the same code point.
std::u16string cp1252ToUtf16(const std::string& bytes);
// UTF-16 to Windows-1252; characters outside the code page become '?'.
std::string utf16ToCp1252(const std::u16string& text);

std::string utf16ToUtf8(const std::u16string& text);
// Invalid UTF-8 decodes to U+FFFD, one for each byte that begins no character:
// a cut or stray byte, an overlong form, an encoded surrogate, a number above U+10FFFF.
std::u16string utf8ToUtf16(const std::string& text);

std::string cp1252ToUtf8(const std::string& bytes);
std::string utf8ToCp1252(const std::string& text);

}  // namespace win
