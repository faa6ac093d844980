#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "LibLoaderApi.h"
#include "WinCodePage.h"
#include "WinDesktopState.h"
#include "WinPath.h"

namespace {

// The handle of the stand-in Shcore: the address of a private object, never a dlopen handle.
char shcoreModule;

HMODULE shcoreHandle() { return reinterpret_cast<HMODULE>(&shcoreModule); }

std::string programDirectory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

HMODULE loadModule(const std::string& name) {
  using win::desktop::detail::normaliseModuleName;
  std::string normalised = normaliseModuleName(name.substr(name.find_last_of("\\/") + 1));
  win::desktop::detail::countLoadLibrary(normalised);
  if (normalised == "shcore") return win::desktop::detail::shcoreAvailable() ? shcoreHandle() : nullptr;

  std::string host = win::hostPath(name);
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
    std::string beside = programDirectory();
    if (!beside.empty()) module = ::dlopen((beside + "/" + host).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) module = ::dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  return reinterpret_cast<HMODULE>(module);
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
  if (module == shcoreHandle()) return win::desktop::detail::shcoreFunction(name);
  return reinterpret_cast<FARPROC>(::dlsym(reinterpret_cast<void*>(module), name));
}

BOOL FreeLibrary(HMODULE module) {
  if (!module) return FALSE;
  if (module == shcoreHandle()) return TRUE;
  return ::dlclose(reinterpret_cast<void*>(module)) == 0 ? TRUE : FALSE;
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  // Any stable address of this program stands for its module.
  static const char programModule = 0;
  if (name) return nullptr;
  return reinterpret_cast<HMODULE>(const_cast<char*>(&programModule));
}
