/*
 * Offers the Windows conversion calls on top of the win:: converters. Each call checks its
 * arguments, converts the whole text into a temporary string, then either reports the size needed
 * or copies the result out. Failure returns 0 with the last error set, and a buffer that is too
 * small receives nothing.
 */
#include <cstring>
#include <string>

#include "WinBase.h"
#include "WinCodePage.h"

namespace {

bool knownCodePage(UINT cp) {
  return cp == CP_ACP || cp == CP_OEMCP || cp == CP_WINDOWS_1252 || cp == CP_UTF8;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR text, int byteCount, LPWSTR out, int outChars) {
  if (!knownCodePage(codePage) || !text || byteCount < -1 || byteCount == 0 || outChars < 0 ||
      (outChars > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A count of -1 takes in the terminator, so "abc" needs 4 units; an explicit count adds none.
  std::string bytes = byteCount == -1 ? std::string(text, std::strlen(text) + 1)
                                      : std::string(text, static_cast<size_t>(byteCount));
  std::u16string wide = codePage == CP_UTF8 ? win::utf8ToUtf16(bytes) : win::cp1252ToUtf16(bytes);
  int needed = static_cast<int>(wide.size());
  if (outChars == 0) return needed;
  if (outChars < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, wide.data(), wide.size() * sizeof(WCHAR));
  return needed;
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int charCount, LPSTR out, int outBytes, LPCSTR,
                        BOOL* usedDefaultChar) {
  if (!knownCodePage(codePage) || !text || charCount < -1 || charCount == 0 || outBytes < 0 ||
      (outBytes > 0 && !out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string wide =
      charCount == -1 ? std::u16string(text) + u'\0' : std::u16string(text, static_cast<size_t>(charCount));
  std::string bytes;
  if (codePage == CP_UTF8) {
    bytes = win::utf16ToUtf8(wide);
  } else {
    bytes = win::utf16ToCp1252(wide);
    // Converting back finds a replaced character, while a "?" already in the text compares equal
    // and is not reported. The flag is set on a size query too, but left alone for UTF-8.
    if (usedDefaultChar) *usedDefaultChar = win::cp1252ToUtf16(bytes) != wide ? TRUE : FALSE;
  }
  int needed = static_cast<int>(bytes.size());
  if (outBytes == 0) return needed;
  if (outBytes < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, bytes.data(), bytes.size());
  return needed;
}
