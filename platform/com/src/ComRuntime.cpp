/*
 * Keeps one process-wide list of creatable classes and a per-thread count of apartment entries.
 * CoCreateInstance needs both: the calling thread must have entered its apartment, and the class
 * must be in the list, whose factory then builds the object and answers for the interface.
 */
#include <cstdlib>
#include <utility>
#include <vector>

#include "ComClassRegistry.h"
#include "objbase.h"
#include "ole2.h"

const IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

struct RegisteredClass {
  CLSID clsid;
  DWORD contexts;
  com::ClassFactory factory;
};

// The list is built on the first call, so it already exists for a registration made during static
// initialisation.
std::vector<RegisteredClass>& registry() {
  static std::vector<RegisteredClass> classes;
  return classes;
}

// The pointer points into the vector, so adding or erasing a class can invalidate it.
RegisteredClass* findClass(REFCLSID clsid) {
  for (RegisteredClass& c : registry())
    if (c.clsid == clsid) return &c;
  return nullptr;
}

thread_local int apartmentCalls = 0;

}  // namespace

namespace com {

void registerClass(REFCLSID clsid, DWORD contexts, ClassFactory factory) {
  // Replacing in place keeps each class id in the list at most once, so unregisterClass can stop
  // at its first match.
  if (RegisteredClass* known = findClass(clsid)) {
    known->contexts = contexts;
    known->factory = std::move(factory);
    return;
  }
  registry().push_back({clsid, contexts, std::move(factory)});
}

void unregisterClass(REFCLSID clsid) {
  auto& classes = registry();
  for (auto it = classes.begin(); it != classes.end(); ++it)
    if (it->clsid == clsid) {
      classes.erase(it);
      return;
    }
}

bool isClassRegistered(REFCLSID clsid) { return findClass(clsid) != nullptr; }

int apartmentDepth() { return apartmentCalls; }

}  // namespace com

// The old count decides: 0 gives S_OK, 1 or more gives S_FALSE, and both add a level to undo.
HRESULT CoInitialize(LPVOID) { return apartmentCalls++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (apartmentCalls > 0) --apartmentCalls;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (apartmentCalls == 0) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  RegisteredClass* known = findClass(clsid);
  // One shared context bit is enough: a class registered for 0x4 is found with CLSCTX_ALL (0x17)
  // but not with 0x1.
  if (!known || (known->contexts & context) == 0) return REGDB_E_CLASSNOTREG;
  // Copied: a factory may register or unregister classes itself.
  com::ClassFactory factory = known->factory;
  HRESULT hr = factory(iid, out);
  if (FAILED(hr)) *out = nullptr;
  return hr;
}

HRESULT OleRun(LPUNKNOWN object) { return object ? S_OK : E_INVALIDARG; }

// Zero bytes still allocate one, so a null result means only that memory ran out.
LPVOID CoTaskMemAlloc(size_t size) { return std::malloc(size ? size : 1); }

void CoTaskMemFree(LPVOID memory) { std::free(memory); }
