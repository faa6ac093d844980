/*
 * Keeps a process-wide table that maps names to a path and a type, searched in order of entry.
 * Names are unique because Set overwrites an existing entry, and each function holds the table's
 * mutex while it works on the entries.
 */
#include "CATDLName.h"

#include <mutex>
#include <string>
#include <vector>

#include "WinBase.h"

namespace {

struct Entry {
  CATUnicodeString name;
  CATUnicodeString path;
  std::string type;
};

struct Table {
  std::mutex mutex;
  std::vector<Entry> entries;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

// The path is emptied first, so an unknown name leaves it empty, with the last error set to
// ERROR_PATH_NOT_FOUND.
CATLibStatus CATGetDLName(const CATUnicodeString& name, CATUnicodeString& path) {
  path = CATUnicodeString();
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (const Entry& e : t.entries) {
    if (e.name == name) {
      path = e.path;
      return CATLibSuccess;
    }
  }
  SetLastError(ERROR_PATH_NOT_FOUND);
  return CATLibError;
}

// Appends to the list without clearing it; a null type selects all entries.
CATLibStatus CATGetDLNameList(CATListValCATUnicodeString& names, const char* type) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (const Entry& e : t.entries)
    if (!type || e.type == type) names.Append(e.name);
  return CATLibSuccess;
}

void CATDLNameTable::Set(const CATUnicodeString& name, const CATUnicodeString& path, const char* type) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (Entry& e : t.entries) {
    if (e.name == name) {
      e.path = path;
      e.type = type ? type : "";
      return;
    }
  }
  t.entries.push_back(Entry{name, path, type ? type : ""});
}

// Names are unique, so the first match is the only one.
void CATDLNameTable::Remove(const CATUnicodeString& name) {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (auto it = t.entries.begin(); it != t.entries.end(); ++it) {
    if (it->name == name) {
      t.entries.erase(it);
      return;
    }
  }
}

void CATDLNameTable::Clear() {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.entries.clear();
}
