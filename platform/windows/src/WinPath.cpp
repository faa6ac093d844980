#include "WinPath.h"

#include <cstring>

#include "WinCodePage.h"

namespace win {

std::string hostPath(const std::string& path) {
  std::string out = cp1252ToUtf8(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string hostPath(const std::u16string& path) {
  std::string out = utf16ToUtf8(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string hostPath(const char* path) {
  std::string out(path ? path : "");
  // Plain ASCII needs no conversion: the separators are turned in place. Every
  // file access asks this, so the bytes are tested a word at a time and the
  // separators found by search.
  unsigned char high = 0;
  for (char c : out) high |= static_cast<unsigned char>(c);
  if (high & 0x80) return hostPath(std::string(path));
  for (char* c = out.data(); (c = static_cast<char*>(std::memchr(c, '\\', out.data() + out.size() - c)));)
    *c++ = '/';
  return out;
}

}  // namespace win
