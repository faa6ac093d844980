#include "WinPath.h"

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
  // Plain ASCII needs no conversion: the separators are turned in place.
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) return hostPath(std::string(path));
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace win
