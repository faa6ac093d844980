// UTILFile::getResolvedPath: the entry a path names, as the file system
// reaches it. Windows folds the text first (GetFullPathNameW), then the folders
// on the way are asked for their final path, which follows every link.
#include <string>
#include <vector>

#include "UTILFile.h"
#include "UTILTrace.h"
#include "WinBase.h"

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool hasDrive(const std::u16string& text, size_t at) {
  return text.size() >= at + 2 &&
         ((text[at] >= u'A' && text[at] <= u'Z') || (text[at] >= u'a' && text[at] <= u'z')) &&
         text[at + 1] == u':';
}

bool beginsWithIgnoringCase(const std::u16string& text, size_t at, const std::u16string& word) {
  if (text.size() < at + word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    char16_t c = text[at + i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != word[i]) return false;
  }
  return true;
}

// "\\?\C:\x", "\\.\C:\x" and "\\?\UNC\server\share" name what "C:\x" and
// "\\server\share" name (and "\\?\\x", the final path of the stand-in's "\x").
// Other device names stay as they are.
std::u16string withoutLongPrefix(const std::u16string& path) {
  if (path.size() < 4 || !isSeparator(path[0]) || !isSeparator(path[1]) ||
      (path[2] != u'?' && path[2] != u'.') || !isSeparator(path[3]))
    return path;
  if (path[2] == u'?' && beginsWithIgnoringCase(path, 4, u"UNC") && path.size() > 7 && isSeparator(path[7]))
    return u"\\\\" + path.substr(8);
  if (hasDrive(path, 4) || (path[2] == u'?' && path.size() > 4 && isSeparator(path[4])))
    return path.substr(4);
  return path;
}

bool fullPathOf(const std::u16string& path, std::u16string& full) {
  std::u16string buffer(MAX_PATH, u'\0');
  DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), &buffer[0], nullptr);
  if (length >= buffer.size()) {
    buffer.assign(length, u'\0');
    length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), &buffer[0], nullptr);
  }
  if (length == 0 || length >= buffer.size()) return false;
  full = buffer.substr(0, length);
  return true;
}

// A full path as its root ("X:\", "\\server\share", "\") and the names below it.
struct Parts {
  std::u16string root;
  std::vector<std::u16string> names;
};

Parts partsOf(const std::u16string& full) {
  Parts parts;
  size_t at = 0;
  if (full.size() >= 2 && isSeparator(full[0]) && isSeparator(full[1])) {
    at = 2;
    for (int part = 0; part < 2; ++part) {
      while (at < full.size() && !isSeparator(full[at])) ++at;
      if (part == 0 && at < full.size()) ++at;
    }
    parts.root = full.substr(0, at);
  } else if (hasDrive(full, 0)) {
    at = full.size() > 2 ? 3 : 2;
    parts.root = full.substr(0, 2) + u"\\";
  } else {
    at = full.empty() ? 0 : 1;
    parts.root = u"\\";
  }
  std::u16string name;
  for (size_t i = at; i <= full.size(); ++i) {
    if (i < full.size() && !isSeparator(full[i])) {
      name += full[i];
    } else if (!name.empty()) {
      parts.names.push_back(name);
      name.clear();
    }
  }
  return parts;
}

void append(std::u16string& path, const std::u16string& name) {
  if (!path.empty() && !isSeparator(path.back())) path += u'\\';
  path += name;
}

std::u16string pathOf(const Parts& parts, size_t count) {
  std::u16string path = parts.root;
  for (size_t i = 0; i < count; ++i) append(path, parts.names[i]);
  return path;
}

bool finalPathOf(HANDLE entry, std::u16string& out) {
  std::u16string buffer(MAX_PATH, u'\0');
  DWORD length = GetFinalPathNameByHandleW(entry, &buffer[0], static_cast<DWORD>(buffer.size()), 0);
  if (length >= buffer.size()) {
    buffer.assign(length, u'\0');
    length = GetFinalPathNameByHandleW(entry, &buffer[0], static_cast<DWORD>(buffer.size()), 0);
  }
  if (length == 0 || length >= buffer.size()) return false;
  out = withoutLongPrefix(buffer.substr(0, length));
  return true;
}

// The first `count` names below the root as the file system reaches them: the
// longest part that exists by its final path, the missing rest as written. A
// root stays as written: a drive or a share is no folder to delete.
bool resolveExisting(const Parts& parts, size_t count, std::u16string& out) {
  for (size_t known = count; known > 0; --known) {
    const std::u16string path = pathOf(parts, known);
    HANDLE entry = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (entry != INVALID_HANDLE_VALUE) {
      const bool found = finalPathOf(entry, out);
      CloseHandle(entry);
      for (size_t i = known; found && i < count; ++i) append(out, parts.names[i]);
      return found;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return false;
  }
  out = pathOf(parts, count);
  return true;
}

}  // namespace

HRESULT UTILFile::getResolvedPath(const CATUnicodeString& path, CATUnicodeString& resolved,
                                  bool followLastLink) {
  resolved = CATUnicodeString();
  if (path.IsNull()) return E_FAIL;
  std::u16string full;
  if (!fullPathOf(withoutLongPrefix(path.GetText16()), full)) return E_FAIL;
  const Parts parts = partsOf(withoutLongPrefix(full));
  // The last name is what a deletion removes: a link there goes itself, unfollowed.
  const size_t followed = followLastLink || parts.names.empty() ? parts.names.size() : parts.names.size() - 1;
  std::u16string out;
  if (!resolveExisting(parts, followed, out)) {
    utiltrace::trace("UTILFile::getResolvedPath", "ERROR : Path %s cannot be resolved.\n",
                     path.CastToCharPtr());
    return E_FAIL;
  }
  if (followed < parts.names.size()) append(out, parts.names.back());
  resolved.SetText16(out);
  return S_OK;
}
