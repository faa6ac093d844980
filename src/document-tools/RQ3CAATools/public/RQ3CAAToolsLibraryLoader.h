// Loads, once per process, the host's electrical library and then the optional
// electrical wrapper, and looks up the wrapper's entry point by name. Nothing
// is retried or unloaded: each outcome, null or not, is kept for the process.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "WinTypes.h"

class CATIProduct;

// The wrapper's entry point: the product's electrical attributes as name and
// value pairs.
typedef LONG (*RQ3CAAElectricalParametersFuncPtr)(CATIProduct*, CATListValCATUnicodeString*);

class RQ3CAAToolsLibraryLoader {
 public:
  ~RQ3CAAToolsLibraryLoader();

  // The host's electrical library "CATElectricalInterfaces.dll"; null when it
  // cannot be loaded.
  static HINSTANCE getElectricalInterfacesModule();
  // "RQ3CAAAPIOptGetElectricalparameters" of "RQ3CAAAPIOptElectricalInterfaces.dll",
  // looked up only when the host's electrical library is there; null when unavailable.
  static RQ3CAAElectricalParametersFuncPtr getElectricalParametersFuncPtr();

 private:
  RQ3CAAToolsLibraryLoader();
  static bool _electricalModuleTried;
  static HINSTANCE _electricalModule;
  static bool _parametersFuncTried;
  static RQ3CAAElectricalParametersFuncPtr _parametersFunc;
};
