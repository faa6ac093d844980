/*
 * Carries out the Windows module calls over dlopen and its relatives. A name given to LoadLibrary
 * is counted and recorded, may be refused by the desktop state and, unless it is Shcore, becomes a
 * host path ending in .so that is opened. The handle then goes into a mutex-guarded map with its
 * normalised name, which GetProcAddress reads to decide whether a function is hidden and
 * GetModuleFileNameW to tell which handles it may ask the linker about. The program and Shcore
 * have handles made from addresses of private bytes.
 */
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <mutex>
#include <string>

#include "LibLoaderApi.h"
#include "WinBase.h"
#include "WinCodePage.h"
#include "WinDesktopState.h"
#include "WinError.h"
#include "WinPath.h"

namespace {

// The handle of the stand-in Shcore: the address of a private object, never a dlopen handle.
char shcoreModule;

HMODULE shcoreHandle() { return reinterpret_cast<HMODULE>(&shcoreModule); }

// Any stable address of this program stands for its module.
const char programModule = 0;

HMODULE programHandle() { return reinterpret_cast<HMODULE>(const_cast<char*>(&programModule)); }

std::string programPath() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the returned length bounds the text; a failure gives an
  // empty path.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n <= 0 ? std::string() : std::string(buf, static_cast<size_t>(n));
}

std::string programDirectory() {
  std::string path = programPath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The modules LoadLibrary gave, by handle: their normalised names.
struct Loaded {
  std::mutex lock;
  std::map<void*, std::string> names;
};

Loaded& loaded() {
  static Loaded* l = new Loaded;
  return *l;
}

HMODULE loadModule(const std::string& name) {
  using win::desktop::detail::normaliseModuleName;
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  std::string normalised = normaliseModuleName(name.substr(name.find_last_of("\\/") + 1));
  win::desktop::detail::countLoadLibrary(normalised);
  win::desktop::detail::recordLoadRequest(name);
  if (win::desktop::detail::moduleRefused(normalised)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (normalised == "shcore") return win::desktop::detail::shcoreAvailable() ? shcoreHandle() : nullptr;

  std::string host = win::hostPath(name);
  // The ending is compared without regard to case, while the rest keeps its case for the host:
  // "Foo.DLL" gives "Foo.so", and "Foo" gives the same.
  if (host.size() >= 4) {
    std::string ext = host.substr(host.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == ".dll") host.resize(host.size() - 4);
  }
  host += ".so";
  void* module = nullptr;
  if (host.find('/') != std::string::npos) {
    module = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  } else {
    // A bare name is tried in the program's own folder first, as dlopen's search does not look
    // there by itself.
    std::string beside = programDirectory();
    if (!beside.empty()) module = ::dlopen((beside + "/" + host).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) module = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> g(loaded().lock);
  loaded().names[module] = normalised;
  return reinterpret_cast<HMODULE>(module);
}

struct AddressSearch {
  uintptr_t address = 0;
  int index = 0;
  int found = -1;
  std::string name;
};

// Which loaded object holds the address: 0 is the running program.
int objectHolding(const void* address, std::string& name) {
  AddressSearch search;
  search.address = reinterpret_cast<uintptr_t>(address);
  // The running program is visited first, which is why index 0 stands for it. Returning 1 stops
  // the walk at the match; without one, found stays -1.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<AddressSearch*>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD) continue;
          // Segment addresses are relative to the object's load base. The size in memory is used,
          // not that in the file, so zero-filled data belongs to the object too.
          const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (s->address >= start && s->address < start + segment.p_memsz) {
            s->found = s->index;
            s->name = info->dlpi_name ? info->dlpi_name : "";
            return 1;
          }
        }
        ++s->index;
        return 0;
      },
      &search);
  name = search.name;
  return search.found;
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR name) {
  if (!name || !*name) return nullptr;
  return loadModule(win::utf16ToCp1252(name));
}

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name || !*name) return nullptr;
  return loadModule(name);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  if (!module || !name) return nullptr;
  std::string moduleName;
  if (module == shcoreHandle()) {
    moduleName = "shcore";
  } else {
    std::lock_guard<std::mutex> g(loaded().lock);
    auto it = loaded().names.find(reinterpret_cast<void*>(module));
    if (it != loaded().names.end()) moduleName = it->second;
  }
  if (win::desktop::detail::functionHidden(moduleName, name)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (module == shcoreHandle()) return win::desktop::detail::shcoreFunction(name);
  return reinterpret_cast<FARPROC>(::dlsym(reinterpret_cast<void*>(module), name));
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  if (module == shcoreHandle()) return TRUE;
  return ::dlclose(reinterpret_cast<void*>(module)) == 0 ? TRUE : FALSE;
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (name) return nullptr;
  return programHandle();
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE* module) {
  if (module) *module = nullptr;
  if (!module || !name || !(flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string file;
  // With the FROM_ADDRESS flag the name argument is an address inside a module, not text.
  const int index = objectHolding(name, file);
  if (index < 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  if (index == 0) {
    *module = programHandle();
    return TRUE;
  }
  // RTLD_NOLOAD only finds an object already loaded, but still adds a reference. Without the
  // UNCHANGED_REFCOUNT flag that reference passes to the caller, to be given back through
  // FreeLibrary.
  void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  // The object stays loaded by whoever loaded it.
  if (flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) ::dlclose(handle);
  {
    std::lock_guard<std::mutex> g(loaded().lock);
    // An object LoadLibrary did not give gets its entry here, so that the other calls recognise
    // the handle; a name already known is kept.
    std::string& known = loaded().names[handle];
    if (known.empty())
      known = win::desktop::detail::normaliseModuleName(file.substr(file.find_last_of('/') + 1));
  }
  *module = reinterpret_cast<HMODULE>(handle);
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR path, DWORD size) {
  std::string file;
  if (!module || module == programHandle()) {
    file = programPath();
  } else if (module != shcoreHandle()) {
    bool known;
    {
      std::lock_guard<std::mutex> g(loaded().lock);
      known = loaded().names.count(reinterpret_cast<void*>(module)) != 0;
    }
    link_map* map = nullptr;
    if (known && ::dlinfo(reinterpret_cast<void*>(module), RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
      file = map->l_name;
  }
  if (file.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  const std::u16string text = win::cp1252ToUtf16(win::utf8ToCp1252(file));
  if (!path || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A short buffer gets a cut, terminated path and the call returns the buffer size: for 20
  // characters and size 10, 9 are copied and 10 is returned.
  if (text.size() + 1 > size) {
    text.copy(path, size - 1);
    path[size - 1] = u'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  text.copy(path, text.size());
  path[text.size()] = u'\0';
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(text.size());
}
