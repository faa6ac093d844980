/*
 * Describes classes at run time: each CATMetaClass points to its base, and IsAKindOf walks that
 * chain by name. Descriptions of kind Interface also enter themselves in two tables, by identifier
 * and by name, which the FindInterface overloads search. The tables hold plain pointers, so a
 * registered object must live as long as lookups can return it.
 */
#include "CATMetaClass.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace {

// Every query of an interface looks its identifier up: a hash of its first
// bytes (identifiers are hashes of names themselves) answers in one step.
struct IidHash {
  size_t operator()(const IID& iid) const {
    uint64_t h;
    // Copied rather than read through a cast, since an IID need not be aligned for eight bytes.
    // IidEqual still compares the whole identifier.
    std::memcpy(&h, &iid, sizeof h);
    return static_cast<size_t>(h);
  }
};
struct IidEqual {
  bool operator()(const IID& a, const IID& b) const { return std::memcmp(&a, &b, sizeof(IID)) == 0; }
};

std::unordered_map<IID, const CATMetaClass*, IidHash, IidEqual>& interfacesById() {
  // Built on first use, so descriptions constructed during static initialisation find the table
  // ready.
  static std::unordered_map<IID, const CATMetaClass*, IidHash, IidEqual> m;
  return m;
}

std::map<std::string, const CATMetaClass*>& interfacesByName() {
  static std::map<std::string, const CATMetaClass*> m;
  return m;
}

}  // namespace

CATMetaClass::CATMetaClass(const char* className, const CATMetaClass* base, CATMetaKind kind,
                           const char* lateType, const IID& classId, Caster caster, Upcaster upcaster)
    : _name(className),
      _base(base),
      _kind(kind),
      _lateType(lateType),
      _id(classId),
      _caster(caster),
      _upcaster(upcaster) {
  // A later interface with the same identifier or name replaces the earlier one in that table.
  if (kind == Interface) {
    interfacesById()[classId] = this;
    interfacesByName()[className] = this;
  }
}

const char* CATMetaClass::GetTypeName() const { return CATIsNullLateType(_lateType) ? _name : _lateType; }

// At each level either the class name or a late type that is not null may match.
int CATMetaClass::IsAKindOf(const char* name) const {
  if (!name) return 0;
  for (const CATMetaClass* m = this; m; m = m->_base) {
    if (std::strcmp(m->_name, name) == 0) return 1;
    if (!CATIsNullLateType(m->_lateType) && std::strcmp(m->_lateType, name) == 0) return 1;
  }
  return 0;
}

const CATMetaClass* CATMetaClass::FindInterface(const IID& iid) {
  auto it = interfacesById().find(iid);
  return it == interfacesById().end() ? nullptr : it->second;
}

const CATMetaClass* CATMetaClass::FindInterface(const char* name) {
  if (!name) return nullptr;
  auto it = interfacesByName().find(name);
  return it == interfacesByName().end() ? nullptr : it->second;
}

IID CATIdentifierFromName(const char* name) {
  // Two FNV-1a passes with different seeds fill the 16 bytes.
  uint64_t h1 = 1469598103934665603ULL, h2 = 1099511628211ULL * 7919ULL;
  for (const char* p = name ? name : ""; *p; ++p) {
    h1 = (h1 ^ static_cast<unsigned char>(*p)) * 1099511628211ULL;
    h2 = (h2 ^ static_cast<unsigned char>(*p)) * 0x100000001B3ULL + 0x9E3779B97F4A7C15ULL;
  }
  IID id;
  // An h1 of 0x1122334455667788 gives 0x11223344, 0x5566 and 0x7788; h2 fills Data4 from its
  // lowest byte up.
  id.Data1 = static_cast<uint32_t>(h1 >> 32);
  id.Data2 = static_cast<uint16_t>(h1 >> 16);
  id.Data3 = static_cast<uint16_t>(h1);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<uint8_t>(h2 >> (8 * i));
  return id;
}

// True for null, empty and "catnull" in any mix of ASCII case. A short text such as "cat" stops at
// its terminator, so nothing past it is read, and "catnullx" fails the last test.
bool CATIsNullLateType(const char* lateType) {
  if (!lateType || !*lateType) return true;
  const char* n = "catnull";
  for (int i = 0; i < 7; ++i) {
    if (!lateType[i]) return false;
    char c = lateType[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != n[i]) return false;
  }
  return lateType[7] == '\0';
}
