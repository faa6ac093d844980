// GetFullPathNameW: the Windows rules for making a name a full path, on the
// text alone; only the working folder comes from the system.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "WinBase.h"
#include "WinCodePage.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool isLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool hasDrive(const std::u16string& text) { return text.size() >= 2 && isLetter(text[0]) && text[1] == u':'; }

// The working folder written the Windows way: "\" and its folders (no drive here).
bool workingFolder(std::u16string& out) {
  std::vector<char> buffer(4096);
  while (!::getcwd(buffer.data(), buffer.size())) {
    if (errno != ERANGE) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
  out = win::utf8ToUtf16(buffer.data());
  for (char16_t& c : out)
    if (c == u'/') c = u'\\';
  return true;
}

// The root a full path begins with, without its separator: "X:", "\\server\share"
// (or "\\server"), "\\." for a device, "" for the stand-in's own root "\".
size_t rootLength(const std::u16string& text) {
  if (text.compare(0, 4, u"\\\\.\\") == 0) return 3;
  if (text.size() >= 2 && isSeparator(text[0]) && isSeparator(text[1])) {
    size_t at = 2;
    for (int part = 0; part < 2; ++part) {
      while (at < text.size() && !isSeparator(text[at])) ++at;
      if (part == 0 && at < text.size()) ++at;
    }
    return at;
  }
  if (hasDrive(text)) return 2;
  return 0;
}

// The name below an absolute start: the working folder for a relative name,
// its root for a rooted one, the working folder or the drive's root for "X:name".
std::u16string absolute(const std::u16string& text, const std::u16string& here) {
  if (text.size() >= 2 && isSeparator(text[0]) && isSeparator(text[1])) return text;
  if (hasDrive(text)) {
    if (text.size() >= 3 && isSeparator(text[2])) return text;
    const bool sameDrive = hasDrive(here) && upper(here[0]) == upper(text[0]);
    return (sameDrive ? here : text.substr(0, 2)) + u"\\" + text.substr(2);
  }
  if (!text.empty() && isSeparator(text[0])) return here.substr(0, rootLength(here)) + text;
  return here + u"\\" + text;
}

// The folders below the root, "." and ".." folded, names trimmed as Windows trims them.
std::vector<std::u16string> foldedNames(const std::u16string& rest, bool trailingSeparator) {
  std::vector<std::u16string> names;
  std::u16string name;
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && !isSeparator(rest[i])) {
      name += rest[i];
      continue;
    }
    if (name == u"..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != u".") {
      // "name." is "name"; a name of dots only ("...") is a name of its own.
      if (name.size() >= 2 && name.back() == u'.' && name[name.size() - 2] != u'.') name.pop_back();
      names.push_back(name);
    }
    name.clear();
  }
  if (!trailingSeparator && !names.empty()) {
    std::u16string& last = names.back();
    while (!last.empty() && (last.back() == u'.' || last.back() == u' ')) last.pop_back();
    if (last.empty()) names.pop_back();
  }
  return names;
}

bool fullPath(const std::u16string& name, std::u16string& out) {
  if (name.compare(0, 4, u"\\\\?\\") == 0) {
    out = name;
    return true;
  }
  std::u16string here;
  const bool anchored = hasDrive(name) && name.size() >= 3 && isSeparator(name[2]);
  const bool share = name.size() >= 2 && isSeparator(name[0]) && isSeparator(name[1]);
  if (!anchored && !share && !workingFolder(here)) return false;
  std::u16string text = absolute(name, here);
  for (char16_t& c : text)
    if (c == u'/') c = u'\\';
  const size_t root = rootLength(text);
  const bool trailing = text.size() > root && isSeparator(text.back());
  const std::vector<std::u16string> names = foldedNames(text.substr(root), trailing);
  out = text.substr(0, root);
  for (const std::u16string& folder : names) out += u"\\" + folder;
  // A drive or the stand-in's root keeps its separator; a share only when it was written.
  const bool isShare =
      root >= 2 && text[0] == u'\\' && text[1] == u'\\' && text.compare(0, 4, u"\\\\.\\") != 0;
  if ((names.empty() && (!isShare || trailing)) || (!names.empty() && trailing)) out += u"\\";
  return true;
}

}  // namespace

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
  if (filePart) *filePart = nullptr;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_NAME);
    return 0;
  }
  std::u16string full;
  if (!fullPath(fileName, full)) return 0;
  if (!buffer || bufferLength <= full.size()) return static_cast<DWORD>(full.size() + 1);
  full.copy(buffer, full.size());
  buffer[full.size()] = 0;
  const size_t last = full.find_last_of(u'\\');
  if (filePart && last != std::u16string::npos && last + 1 < full.size()) *filePart = buffer + last + 1;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(full.size());
}
