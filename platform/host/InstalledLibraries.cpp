// The integration's libraries installed beside the stand-in host, by name: what
// the host can load, at its start (its dictionary file) or when a command
// header names one.
#include "InstalledLibraries.h"

#include "CATDictionary.h"
#include "MSKEMaskManager.h"
#include "QVWorkshopFactory.h"
#include "RQ3CAACmdCATScript.h"
#include "RQ3CAACmdSave.h"
#include "RQ3CAASessionAddIn.h"
#include "RQ3ECAAEntryPoints.h"

// The web client's library registers its root object (QVRootObject.h); it is
// linked with the libraries that import one another, so it is named here.
void RQ3CAAQuillViewRegistration();

namespace rq3host {

void installLibraries() {
  CATRegisterLibrary("RQ3CAASession", RQ3CAASessionRegistration);
  CATRegisterLibrary("RQ3CAAMaskImpl", RQ3CAAMaskImplRegistration);
  CATRegisterLibrary("RQ3CAAEntryPointsImpl", RQ3CAAEntryPointsImplRegistration);
  CATRegisterLibrary("RQ3CAAQVWorkshopImpl", RQ3CAAQVWorkshopImplRegistration);
  CATRegisterLibrary("RQ3CAAQuillView", RQ3CAAQuillViewRegistration);
  CATRegisterLibrary("RQ3CAACmdCATScript", RQ3CAACmdCATScriptRegistration);
  CATRegisterLibrary("RQ3CAACmdSave", RQ3CAACmdSaveRegistration);
}

}  // namespace rq3host
