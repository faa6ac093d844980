// Loads, once per process, the host's electrical library and then the optional
// electrical wrapper, and looks up the wrapper's entry point by name. Nothing
// is retried or unloaded: each outcome, null or not, is kept for the process.
// The host's library is loaded by name, where the host installs it; the
// wrapper, one of the add-in's own libraries, only from the folder of the
// library that holds this loader, by its full path.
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
  // "RQ3CAAAPIOptGetElectricalparameters" of "RQ3CAAAPIOptElectricalInterfaces.dll"
  // beside the add-in's libraries, looked up only when the host's electrical
  // library is there; null when unavailable.
  static RQ3CAAElectricalParametersFuncPtr getElectricalParametersFuncPtr();

 private:
  RQ3CAAToolsLibraryLoader();
  static bool _electricalModuleTried;
  static HINSTANCE _electricalModule;
  static bool _parametersFuncTried;
  static RQ3CAAElectricalParametersFuncPtr _parametersFunc;
};
