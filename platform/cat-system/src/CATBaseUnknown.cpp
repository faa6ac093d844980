#include "CATBaseUnknown.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CATDictionary.h"

namespace {

// What an interface's caster (a dynamic_cast) gives depends only on the layout
// of the object it is given, and the object's table of virtual functions names
// that layout (the dynamic type, the base it is seen from, and a class under
// construction or destruction, which has a table of its own). So the distance
// it gives is kept per table: a query costs a lookup here instead of a walk of
// the class hierarchy. One cache per thread, of fixed size; a miss asks the
// caster. (Tables and meta-classes stay where they are while their library is
// loaded, and no library is unloaded while its objects live.)
struct CastEntry {
  const CATMetaClass* iface;
  const void* table;
  ptrdiff_t offset;
  bool found;
};
const size_t kCastEntries = 512;

void* castTo(const CATMetaClass* iface, CATBaseUnknown* object) {
  if (!iface->GetCaster()) return nullptr;
  thread_local CastEntry cache[kCastEntries] = {};
  const void* table = *reinterpret_cast<const void* const*>(object);
  const uintptr_t mix = reinterpret_cast<uintptr_t>(table) ^ (reinterpret_cast<uintptr_t>(iface) >> 4);
  CastEntry& entry = cache[(mix ^ (mix >> 9)) % kCastEntries];
  char* at = reinterpret_cast<char*>(object);
  if (entry.iface != iface || entry.table != table) {
    void* cast = iface->GetCaster()(object);
    entry = CastEntry{iface, table, cast ? static_cast<char*>(cast) - at : 0, cast != nullptr};
    return cast;
  }
  return entry.found ? at + entry.offset : nullptr;
}

}  // namespace

const IID IID_CATBaseUnknown = CATIdentifierFromName("CATBaseUnknown");
const CATBaseUnknown_var NULL_var;

const CATMetaClass* CATBaseUnknown::MetaObject() {
  // Not IID_CATBaseUnknown: another file's static initialisation may come here first.
  static const CATMetaClass meta(
      "CATBaseUnknown", nullptr, Interface, "CATNull", CATIdentifierFromName("CATBaseUnknown"),
      [](CATBaseUnknown* p) -> void* { return p; },
      [](void* p) -> CATBaseUnknown* { return static_cast<CATBaseUnknown*>(p); });
  return &meta;
}
static const CATMetaClass* const rq3BaseRegistration = CATBaseUnknown::MetaObject();

const char* CATBaseUnknown::ClassName() { return "CATBaseUnknown"; }
const IID& CATBaseUnknown::ClassId() { return MetaObject()->GetClassId(); }
CATBaseUnknown* CATBaseUnknown::CreateItself() { return nullptr; }

CATBaseUnknown::CATBaseUnknown() = default;
// A copy is a new object: it has its own count and no extensions.
CATBaseUnknown::CATBaseUnknown(const CATBaseUnknown&) {}
CATBaseUnknown& CATBaseUnknown::operator=(const CATBaseUnknown&) { return *this; }

CATBaseUnknown::~CATBaseUnknown() {
  if (_extensions) {
    std::vector<CATBaseUnknown*>* exts = _extensions;
    _extensions = nullptr;
    for (CATBaseUnknown* e : *exts) {
      e->_impl = nullptr;
      delete e;
    }
    delete exts;
  }
}

ULONG CATBaseUnknown::AddRef() {
  if (_impl) return _impl->AddRef();
  return ++_count;
}

ULONG CATBaseUnknown::Release() {
  if (_impl) return _impl->Release();
  if (_count == 0) return 0;
  ULONG n = --_count;
  if (n == 0) delete this;
  return n;
}

ULONG CATBaseUnknown::GetRefCount() const { return _impl ? _impl->GetRefCount() : _count; }

HRESULT CATQueryThroughDictionary(CATBaseUnknown* object, const CATMetaClass* iface, void** out) {
  // Late type first, then the names of the object's classes.
  const CATDictionaryEntry* entry = CATDictionaryFind(object->IsA(), iface->GetClassName());
  for (const CATMetaClass* m = object->GetMetaObject(); !entry && m; m = m->GetBase()) {
    entry = CATDictionaryFind(m->GetClassName(), iface->GetClassName());
    if (!entry && !CATIsNullLateType(m->GetLateType()))
      entry = CATDictionaryFind(m->GetLateType(), iface->GetClassName());
  }
  if (!entry || !entry->create) return E_NOINTERFACE;
  CATBaseUnknown* ext = nullptr;
  if (object->_extensions) {
    for (CATBaseUnknown* e : *object->_extensions)
      if (std::strcmp(e->GetMetaObject()->GetClassName(), entry->extensionClass.c_str()) == 0) ext = e;
  }
  if (!ext) {
    ext = entry->create();
    if (!ext) return E_NOINTERFACE;
    ext->_impl = object;
    if (!object->_extensions) object->_extensions = new std::vector<CATBaseUnknown*>;
    object->_extensions->push_back(ext);
  }
  void* p = castTo(iface, ext);
  if (!p) return E_NOINTERFACE;
  object->AddRef();
  *out = p;
  return S_OK;
}

HRESULT CATBaseUnknown::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CATBaseUnknown* object = GetImpl();
  const CATMetaClass* iface = CATMetaClass::FindInterface(iid);
  if (!iface || !iface->GetCaster()) return E_NOINTERFACE;
  if (void* p = castTo(iface, object)) {
    object->AddRef();
    *out = p;
    return S_OK;
  }
  if (object->_extensions) {
    for (CATBaseUnknown* e : *object->_extensions) {
      if (void* p = castTo(iface, e)) {
        object->AddRef();
        *out = p;
        return S_OK;
      }
    }
  }
  return CATQueryThroughDictionary(object, iface, out);
}

HRESULT CATBaseUnknown::QueryInterface(const char* interfaceName, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  const CATMetaClass* iface = CATMetaClass::FindInterface(interfaceName);
  if (!iface) return E_NOINTERFACE;
  return QueryInterface(iface->GetClassId(), out);
}

HRESULT CATBaseUnknown::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return E_NOTIMPL;
}
HRESULT CATBaseUnknown::GetTypeInfo(UINT, ULONG, void**) { return E_NOTIMPL; }
HRESULT CATBaseUnknown::GetIDsOfNames(const IID&, WCHAR**, UINT, ULONG, LONG*) { return E_NOTIMPL; }
HRESULT CATBaseUnknown::Invoke(LONG, const IID&, ULONG, WORD, void*, void*, void*, UINT*) {
  return E_NOTIMPL;
}

const CATMetaClass* CATBaseUnknown::GetMetaObject() const { return CATBaseUnknown::MetaObject(); }

const char* CATBaseUnknown::IsA() const { return GetMetaObject()->GetTypeName(); }

int CATBaseUnknown::IsAKindOf(const char* name) const {
  if (!name) return 0;
  if (std::strcmp(IsA(), name) == 0) return 1;
  return GetMetaObject()->IsAKindOf(name);
}

void CATBaseUnknown::SetImpl(CATBaseUnknown* impl) { _impl = impl; }

int CATBaseUnknown::IsEqual(const CATBaseUnknown* other) const {
  return other && other->GetImpl() == GetImpl() ? 1 : 0;
}
