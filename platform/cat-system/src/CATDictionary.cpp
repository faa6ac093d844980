/*
 * Holds the registries by which objects gain interfaces at run time: extensions keyed by late type
 * and interface, creation functions by class, libraries by name and aliases for interfaces.
 * Registration fills the tables and lookups read them; loading a library means running its
 * registration function once. The tables take no lock.
 */
#include "CATDictionary.h"

#include <algorithm>
#include <map>

namespace {

// A local static, here and in the functions below, is built on first use, so static initialisers
// in other files can register before this file's own have run.
std::vector<CATDictionaryEntry>& entries() {
  static std::vector<CATDictionaryEntry> e;
  return e;
}

struct LibraryState {
  CATLibraryRegistration registration = nullptr;
  bool loaded = false;
};

std::map<std::string, CATCreationFunction>& creations() {
  static std::map<std::string, CATCreationFunction> c;
  return c;
}

std::map<std::string, LibraryState>& libraries() {
  static std::map<std::string, LibraryState> l;
  return l;
}

std::map<std::string, std::string>& aliases() {
  static std::map<std::string, std::string> a;
  return a;
}

}  // namespace

// An empty alias is refused, so the lookup of a null alias, done as an empty string, finds
// nothing.
void CATDictionaryAddAlias(const char* alias, const char* interfaceName) {
  if (!alias || !*alias || !interfaceName) return;
  aliases()[alias] = interfaceName;
}

std::string CATDictionaryFindAlias(const char* alias) {
  auto it = aliases().find(alias ? alias : "");
  return it == aliases().end() ? std::string() : it->second;
}

void CATDictionaryAdd(const char* lateType, const char* interfaceName, const char* extensionClass,
                      CATExtensionCreator create) {
  auto& e = entries();
  for (auto& x : e) {
    // The pair of late type and interface is the key: a second registration replaces the extension
    // in place and adds no entry.
    if (x.lateType == lateType && x.interfaceName == interfaceName) {
      x.extensionClass = extensionClass;
      x.create = create;
      return;
    }
  }
  e.push_back({lateType, interfaceName, extensionClass, create});
}

// Drops the class both as an extension and as something that can be created.
void CATDictionaryRemoveClass(const char* extensionClass) {
  auto& e = entries();
  e.erase(std::remove_if(e.begin(), e.end(),
                         [&](const CATDictionaryEntry& x) { return x.extensionClass == extensionClass; }),
          e.end());
  creations().erase(extensionClass ? extensionClass : "");
}

// A null function withdraws the registration.
void CATDictionaryAddCreation(const char* className, CATCreationFunction create) {
  if (!className || !*className) return;
  if (create)
    creations()[className] = create;
  else
    creations().erase(className);
}

CATCreationFunction CATDictionaryFindCreation(const char* className) {
  auto it = creations().find(className ? className : "");
  return it == creations().end() ? nullptr : it->second;
}

// The pointer leads into the table's vector, so it holds only until the next entry is added or
// removed.
const CATDictionaryEntry* CATDictionaryFind(const char* lateType, const char* interfaceName) {
  if (!lateType || !interfaceName) return nullptr;
  for (const auto& x : entries())
    if (x.lateType == lateType && x.interfaceName == interfaceName) return &x;
  return nullptr;
}

// Returns copies, which later changes to the table do not touch.
std::vector<CATDictionaryEntry> CATDictionaryEntriesOf(const char* lateType) {
  std::vector<CATDictionaryEntry> out;
  if (!lateType) return out;
  for (const auto& x : entries())
    if (x.lateType == lateType) out.push_back(x);
  return out;
}

std::vector<CATDictionaryEntry> CATDictionaryEntriesFor(const char* interfaceName) {
  std::vector<CATDictionaryEntry> out;
  if (!interfaceName) return out;
  for (const auto& x : entries())
    if (x.interfaceName == interfaceName) out.push_back(x);
  return out;
}

// Registering again replaces the function but keeps the loaded mark, so a library already loaded
// does not run the new one.
void CATRegisterLibrary(const char* libraryName, CATLibraryRegistration registration) {
  libraries()[libraryName].registration = registration;
}

bool CATLoadRegisteredLibrary(const char* libraryName) {
  auto it = libraries().find(libraryName ? libraryName : "");
  if (it == libraries().end()) return false;
  if (!it->second.loaded) {
    // Set before the call, so a registration function that asks for its own library again does not
    // recurse.
    it->second.loaded = true;
    if (it->second.registration) it->second.registration();
  }
  return true;
}

bool CATIsLibraryRegistered(const char* libraryName) {
  return libraries().count(libraryName ? libraryName : "") > 0;
}

bool CATIsLibraryLoaded(const char* libraryName) {
  auto it = libraries().find(libraryName ? libraryName : "");
  return it != libraries().end() && it->second.loaded;
}
