#include "RQ3CAACATScriptFolderGuard.h"

#include <cctype>
#include <string>
#include <vector>

#include "CATLib.h"
#include "UTILFile.h"

namespace {

// A resolved path taken apart: its root ("C:", "\\SERVER\SHARE" or "\") and
// its folders, in upper case and without trailing dots and blanks, as Windows
// compares names.
struct Folder {
  std::string root;
  std::vector<std::string> parts;
};

Folder parse(const CATUnicodeString& resolved) {
  std::string text = resolved.CastToCharPtr();
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Folder folder;
  size_t at = 0;
  if (text.rfind("\\\\", 0) == 0) {
    // A share: its server and share name are its root.
    at = 2;
    for (int part = 0; part < 2; ++part) {
      while (at < text.size() && text[at] != '\\') ++at;
      if (part == 0 && at < text.size()) ++at;
    }
  } else if (text.size() >= 2 && text[1] == ':') {
    at = 2;
  }
  folder.root = at ? text.substr(0, at) : "\\";
  std::string part;
  for (size_t i = at; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\\') {
      part += text[i];
      continue;
    }
    while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.pop_back();
    if (!part.empty()) folder.parts.push_back(part);
    part.clear();
  }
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

void addResolved(const CATUnicodeString& name, bool followLastLink, std::vector<Folder>& out) {
  CATUnicodeString resolved;
  if (SUCCEEDED(UTILFile::getResolvedPath(name, resolved, followLastLink))) out.push_back(parse(resolved));
}

// Each folder and link on the way to the name as it is written, and the name.
std::vector<CATUnicodeString> writtenWay(const CATUnicodeString& name) {
  const std::string text = name.CastToCharPtr();
  std::vector<CATUnicodeString> way;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == '\\' || text[i] == '/') way.emplace_back(text.substr(0, i).c_str());
  way.push_back(name);
  return way;
}

// Every name under which a deletion reaches the folder or loses the way to it:
// each folder and link on the way as written, and the folder it finally is.
void addWaysTo(const CATUnicodeString& name, std::vector<Folder>& out) {
  for (const CATUnicodeString& step : writtenWay(name)) addResolved(step, false, out);
  addResolved(name, true, out);
}

// The folders whose loss would take the user's, the installation's or the
// process's own files: the homes, the installation and the working folder.
std::vector<CATUnicodeString> guardedNames() {
  std::vector<CATUnicodeString> names = {variable("USERPROFILE"), variable("HOME"), variable("KLIXV5_DIR"),
                                         CATUnicodeString(".")};
  const CATUnicodeString drive = variable("HOMEDRIVE");
  const CATUnicodeString path = variable("HOMEPATH");
  if (!drive.IsNull() && !path.IsNull()) names.push_back(drive + path);
  std::vector<CATUnicodeString> out;
  for (const CATUnicodeString& name : names)
    if (!name.IsNull()) out.push_back(name);
  return out;
}

std::vector<Folder> guardedFolders() {
  std::vector<Folder> out;
  for (const CATUnicodeString& name : guardedNames()) addWaysTo(name, out);
  return out;
}

void addIdentity(const CATUnicodeString& name, std::vector<UTILFile::Identity>& out) {
  UTILFile::Identity identity;
  if (SUCCEEDED(UTILFile::getFileIdentity(name, identity, false))) out.push_back(identity);
}

// Each entry on the way as the name is written (a link as itself), then the
// folder it finally is and every folder holding it, the root among them.
void addIdentitiesOfWaysTo(const CATUnicodeString& name, std::vector<UTILFile::Identity>& out) {
  for (const CATUnicodeString& step : writtenWay(name)) addIdentity(step, out);
  CATUnicodeString resolved;
  if (FAILED(UTILFile::getResolvedPath(name, resolved, true))) return;
  const std::string real = resolved.CastToCharPtr();
  const bool share = real.rfind("\\\\", 0) == 0;
  if (!share && real.rfind("\\", 0) == 0) addIdentity("\\", out);
  for (size_t i = share ? 2 : 1; i < real.size(); ++i)
    if (real[i] == '\\') addIdentity(real.substr(0, i).c_str(), out);
  addIdentity(resolved, out);
}

// Refused by its name as the deletion reaches it, or by what it is.
bool isProtected(const CATUnicodeString& name, const std::vector<UTILFile::Identity>& identities) {
  // A name that cannot be resolved is not deleted.
  CATUnicodeString resolved;
  if (FAILED(UTILFile::getResolvedPath(name, resolved))) return true;
  const Folder folder = parse(resolved);
  if (folder.parts.empty()) return true;
  for (const Folder& guarded : guardedFolders())
    if (holds(folder, guarded)) return true;
  UTILFile::Identity identity;
  if (FAILED(UTILFile::getFileIdentity(name, identity, false))) return false;
  for (const UTILFile::Identity& one : identities)
    if (one == identity) return true;
  return false;
}

}  // namespace

namespace rq3script {

std::vector<UTILFile::Identity> protectedIdentities() {
  std::vector<UTILFile::Identity> out;
  for (const CATUnicodeString& name : guardedNames()) addIdentitiesOfWaysTo(name, out);
  return out;
}

bool isProtectedFolder(const CATUnicodeString& name) { return isProtected(name, protectedIdentities()); }

HRESULT deleteUnlessProtected(const CATUnicodeString& folder) {
  const std::vector<UTILFile::Identity> identities = protectedIdentities();
  if (isProtected(folder, identities)) return E_ACCESSDENIED;
  return UTILFile::deleteDirectoryAndContents(folder, identities);
}

}  // namespace rq3script
