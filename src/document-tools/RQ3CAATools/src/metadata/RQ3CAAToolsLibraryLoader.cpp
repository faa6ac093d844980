#include "RQ3CAAToolsLibraryLoader.h"

#include "LibLoaderApi.h"

bool RQ3CAAToolsLibraryLoader::_electricalModuleTried = false;
HINSTANCE RQ3CAAToolsLibraryLoader::_electricalModule = nullptr;
bool RQ3CAAToolsLibraryLoader::_parametersFuncTried = false;
RQ3CAAElectricalParametersFuncPtr RQ3CAAToolsLibraryLoader::_parametersFunc = nullptr;

RQ3CAAToolsLibraryLoader::RQ3CAAToolsLibraryLoader() {}

RQ3CAAToolsLibraryLoader::~RQ3CAAToolsLibraryLoader() {}

HINSTANCE RQ3CAAToolsLibraryLoader::getElectricalInterfacesModule() {
  if (!_electricalModuleTried) {
    _electricalModuleTried = true;
    _electricalModule = LoadLibraryW(u"CATElectricalInterfaces.dll");
  }
  return _electricalModule;
}

RQ3CAAElectricalParametersFuncPtr RQ3CAAToolsLibraryLoader::getElectricalParametersFuncPtr() {
  if (!_parametersFuncTried) {
    _parametersFuncTried = true;
    // The wrapper links the host's electrical framework: without it, it cannot work.
    if (getElectricalInterfacesModule()) {
      if (HMODULE wrapper = LoadLibraryW(u"RQ3CAAAPIOptElectricalInterfaces.dll"))
        _parametersFunc = reinterpret_cast<RQ3CAAElectricalParametersFuncPtr>(
            GetProcAddress(wrapper, "RQ3CAAAPIOptGetElectricalparameters"));
    }
  }
  return _parametersFunc;
}
