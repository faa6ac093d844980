#include "RQ3CAAToolsLibraryLoader.h"

#include <vector>

#include "CATUnicodeString.h"
#include "LibLoaderApi.h"
#include "UTILFile.h"
#include "WinError.h"

bool RQ3CAAToolsLibraryLoader::_electricalModuleTried = false;
HINSTANCE RQ3CAAToolsLibraryLoader::_electricalModule = nullptr;
bool RQ3CAAToolsLibraryLoader::_parametersFuncTried = false;
RQ3CAAElectricalParametersFuncPtr RQ3CAAToolsLibraryLoader::_parametersFunc = nullptr;

namespace {

// An address of the library that holds this code.
const char anchor = 0;

// The folder of the add-in's own libraries (the one that holds this code); empty when unknown.
CATUnicodeString ownLibraryFolder() {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&anchor), &self) ||
      !self)
    return CATUnicodeString();
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::vector<WCHAR> path(size);
    const DWORD length = GetModuleFileNameW(self, path.data(), size);
    if (length == 0) return CATUnicodeString();
    if (length < size) {
      CATUnicodeString file, folder, name;
      file.SetText16(std::u16string(path.data(), length));
      if (FAILED(UTILFile::splitPathAndFileName(file, folder, name))) return CATUnicodeString();
      return folder;
    }
  }
  return CATUnicodeString();
}

}  // namespace

RQ3CAAToolsLibraryLoader::RQ3CAAToolsLibraryLoader() {}

RQ3CAAToolsLibraryLoader::~RQ3CAAToolsLibraryLoader() {}

HINSTANCE RQ3CAAToolsLibraryLoader::getElectricalInterfacesModule() {
  if (!_electricalModuleTried) {
    _electricalModuleTried = true;
    // The host's own library, found where the host installs it.
    _electricalModule = LoadLibraryW(u"CATElectricalInterfaces.dll");
  }
  return _electricalModule;
}

RQ3CAAElectricalParametersFuncPtr RQ3CAAToolsLibraryLoader::getElectricalParametersFuncPtr() {
  if (!_parametersFuncTried) {
    _parametersFuncTried = true;
    // The wrapper links the host's electrical framework: without it, it cannot work.
    // It is ours: taken from the folder of our own libraries, never from the search path.
    const CATUnicodeString folder = getElectricalInterfacesModule() ? ownLibraryFolder() : CATUnicodeString();
    if (!folder.IsNull()) {
      const CATUnicodeString wrapper =
          folder + UTILFile::getPathSeparator() + "RQ3CAAAPIOptElectricalInterfaces.dll";
      if (HMODULE module = LoadLibraryW(wrapper.GetText16().c_str()))
        _parametersFunc = reinterpret_cast<RQ3CAAElectricalParametersFuncPtr>(
            GetProcAddress(module, "RQ3CAAAPIOptGetElectricalparameters"));
    }
  }
  return _parametersFunc;
}
