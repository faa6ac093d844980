#include "RQ3CAACATScriptFolderGuard.h"

#include <cctype>
#include <string>
#include <vector>

#include "CATLib.h"

namespace {

// A path taken apart: its root ("C:", "\\SERVER\SHARE", "\" or empty for a
// relative path) and its folders, "." and ".." resolved, all in upper case.
// `climbs` marks a relative path that ends at its start or above it.
struct Folder {
  std::string root;
  std::vector<std::string> parts;
  bool climbs = false;
  bool absolute() const { return !root.empty(); }
};

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::string part;
  for (char c : text) {
    if (c == '\\') {
      out.push_back(part);
      part.clear();
    } else {
      part += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  out.push_back(part);
  return out;
}

Folder parse(const CATUnicodeString& name) {
  std::string text = name.CastToCharPtr();
  for (char& c : text)
    if (c == '/') c = '\\';
  // The long-path prefixes name the same folders.
  if (text.rfind("\\\\?\\UNC\\", 0) == 0 || text.rfind("\\\\?\\unc\\", 0) == 0)
    text = "\\\\" + text.substr(8);
  else if (text.rfind("\\\\?\\", 0) == 0 || text.rfind("\\\\.\\", 0) == 0)
    text = text.substr(4);

  Folder folder;
  std::vector<std::string> parts;
  if (text.rfind("\\\\", 0) == 0) {
    // A share: its server and share name are its root.
    parts = split(text.substr(2));
    folder.root = "\\\\";
    size_t taken = 0;
    while (taken < parts.size() && taken < 2) {
      if (!parts[taken].empty()) folder.root += (taken ? "\\" : "") + parts[taken];
      ++taken;
    }
    parts.erase(parts.begin(), parts.begin() + static_cast<long>(taken));
  } else if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
    // "C:rest" is relative to the drive's current folder: as close to the root as "C:\".
    folder.root = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])))) + ":";
    parts = split(text.substr(2));
  } else if (!text.empty() && text[0] == '\\') {
    folder.root = "\\";
    parts = split(text.substr(1));
  } else {
    parts = split(text);
  }

  int above = 0;  // ".." beyond the start of a relative path
  for (const std::string& part : parts) {
    // Windows drops trailing dots and spaces of a name: "x. " is "x".
    std::string p = part;
    if (p != "." && p != "..")
      while (!p.empty() && (p.back() == ' ' || p.back() == '.')) p.pop_back();
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      if (!folder.parts.empty())
        folder.parts.pop_back();
      else if (!folder.absolute())
        ++above;
      continue;
    }
    folder.parts.push_back(p);
  }
  folder.climbs = !folder.absolute() && (above > 0 || folder.parts.empty());
  return folder;
}

// The folder is the other one or holds it.
bool holds(const Folder& folder, const Folder& other) {
  if (folder.root != other.root || folder.parts.size() > other.parts.size()) return false;
  for (size_t i = 0; i < folder.parts.size(); ++i)
    if (folder.parts[i] != other.parts[i]) return false;
  return true;
}

CATUnicodeString variable(const char* name) {
  CATUnicodeString value;
  if (!CATLibSucceeded(CATGetEnvValue(name, value))) return CATUnicodeString();
  return value;
}

// The folders whose loss would take the user's or the installation's files.
std::vector<Folder> guardedFolders() {
  std::vector<CATUnicodeString> names = {variable("USERPROFILE"), variable("HOME"), variable("KLIXV5_DIR")};
  const CATUnicodeString drive = variable("HOMEDRIVE");
  const CATUnicodeString path = variable("HOMEPATH");
  if (!drive.IsNull() && !path.IsNull()) names.push_back(drive + path);
  std::vector<Folder> out;
  for (const CATUnicodeString& name : names) {
    if (name.IsNull()) continue;
    Folder f = parse(name);
    if (f.absolute()) out.push_back(f);
  }
  return out;
}

}  // namespace

namespace rq3script {

bool isProtectedFolder(const CATUnicodeString& name) {
  const Folder folder = parse(name);
  if (folder.climbs) return true;
  if (folder.absolute() && folder.parts.empty()) return true;
  for (const Folder& guarded : guardedFolders())
    if (holds(folder, guarded)) return true;
  return false;
}

}  // namespace rq3script
